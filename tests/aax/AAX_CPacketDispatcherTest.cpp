/*
 * Exercises the packet dispatcher against a scripted host whose controller records every packet
 * posted to it. Tests register handlers that fill a packet for a parameter identifier on a port,
 * then dispatch and compare the posts, written as "port:bytes". PostingHost supplies the
 * controller and its scripted post results, Worker and NamedWorker fill packets, and Fixture joins
 * one of each to a dispatcher set up without an effect. Later tests cover the standard handler
 * that writes an attached effect's parameter values, the recursive OwnerMutex, a handler that
 * calls back into its dispatcher, and marking and dispatching on two threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <AAX_CPacketDispatcher.h>
#include <AAX_Errors.h>
#include <AAX_VController.h>

#include "ScriptedEffect.h"
#include "support/ScriptedAaxHost.h"
#include "ScriptedEffect.h"

namespace
{
// Interface identifier that PostingHost grants on its scripted controller object.
const auto controllerV1 = AAX::GuidFromText ("9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E");

/** A host controller that keeps every packet posted to it (entry 12: port, data, size). */
struct PostingHost
{
    struct Post
    {
        int32_t port;
        std::string bytes;
    };

    // Grants the controller interface with a handler for entry 12, then wraps the scripted object
    // in an AAX_VController, so posts through the controller land in posts.
    PostingHost()
    {
        object.Grant (controllerV1, "controller v1")
              .On<12> ([this] (int32_t port, const void* data, uint32_t size)
                       {
                           // Copies the bytes into a string at once, so the record does not depend
                           // on the packet's buffer after the post returns.
                           posts.push_back ({ port, std::string (static_cast<const char*> (data), size) });

                           // With no queued answers left, every further post gets the fixed
                           // postResult.
                           if (postResults.empty())
                               return postResult;

                           const auto result = postResults.front();
                           postResults.pop_front();
                           return result;
                       });

        controller = std::make_unique<AAX_VController> (object.Unknown());
    }

    ScriptedAax::Host host;
    // Initialised from host, which is declared first and so already exists when AddObject runs.
    ScriptedAax::Object& object = host.AddObject ("controller");
    std::vector<Post> posts;
    std::deque<AAX_Result> postResults;   ///< answered one per post, in order; then postResult
    AAX_Result postResult = AAX_SUCCESS;
    std::unique_ptr<AAX_VController> controller;
};

/** Fills a packet with the identifier it is asked for, and counts the calls. */
struct Worker
{
    // Copies the identifier's characters without its terminator, so "Gain" gives a 4-byte packet
    // that the fixture formats as "3:Gain".
    AAX_Result FillWithIdentifier (AAX_CParamID parameterId, AAX_CDataPacket& packet)
    {
        ++calls;
        const auto length = static_cast<uint32_t> (std::strlen (parameterId));
        std::memcpy (packet.GetData (length), parameterId, length);
        packet.SetSize (length);
        // The configured result is returned after the packet is filled, so a failing handler still
        // leaves bytes in the packet.
        return result;
    }

    // Writes the single byte '*' and ignores the identifier, so a test can tell it apart from
    // FillWithIdentifier.
    AAX_Result FillWithMarker (AAX_CDataPacket& packet)
    {
        ++calls;
        *static_cast<char*> (packet.GetData (1)) = '*';
        packet.SetSize (1);
        return result;
    }

    int calls = 0;
    AAX_Result result = AAX_SUCCESS;
};

using Handler = AAX_CPacketHandler<Worker>;

struct Fixture
{
    // No effect is attached, so only handlers registered explicitly produce posts.
    Fixture()    { dispatcher.Initialize (host.controller.get(), nullptr); }

    void Register (AAX_CParamID parameterId, AAX_CFieldIndex port)
    {
        // The handler is a local destroyed on return, yet later dispatches still call the worker,
        // so the dispatcher must keep its own copy.
        const Handler handler (&worker, &Worker::FillWithIdentifier);
        EXPECT_EQ (dispatcher.RegisterPacket (parameterId, port, &handler), AAX_SUCCESS);
    }

    // Clears earlier posts first, so the returned list holds only what this dispatch posted, in
    // posting order.
    std::vector<std::string> Dispatch (AAX_Result expected = AAX_SUCCESS)
    {
        host.posts.clear();
        EXPECT_EQ (dispatcher.DispatchDirtyPackets(), expected);

        std::vector<std::string> texts;

        for (const auto& post : host.posts)
            texts.push_back (std::to_string (post.port) + ":" + post.bytes);

        return texts;
    }

    using Texts = std::vector<std::string>;

    PostingHost host;
    Worker worker;
    AAX_CPacketDispatcher dispatcher;
};

//==============================================================================
TEST (AAX_CPacketDispatcher, NewPacketsArePostedOnceAndThenOnlyWhenMarked)
{
    // Fresh registrations start dirty, so the first dispatch posts both; the second posts nothing,
    // and marking "Mix" brings back only port 4.
    Fixture f;
    f.Register ("Gain", 3);
    f.Register ("Mix", 4);

    EXPECT_EQ (f.Dispatch(), (Fixture::Texts { "3:Gain", "4:Mix" }));
    EXPECT_EQ (f.Dispatch(), Fixture::Texts {});

    EXPECT_EQ (f.dispatcher.MarkPacketsDirty ("Mix"), AAX_SUCCESS);
    EXPECT_EQ (f.Dispatch(), Fixture::Texts { "4:Mix" });
}

// Both identifiers share port 3: one post is made, filled by "A" although "B" was registered
// first.
TEST (AAX_CPacketDispatcher, OnePortSharesOnePacketFilledByItsFirstEntryInIdentifierOrder)
{
    Fixture f;
    f.Register ("B", 3);
    f.Register ("A", 3);
    EXPECT_EQ (f.Dispatch(), Fixture::Texts { "3:A" });

    f.worker.calls = 0;
    // Marking "B" dirties the shared port's packet, but it is still filled once, by "A".
    f.dispatcher.MarkPacketsDirty ("B");
    EXPECT_EQ (f.Dispatch(), Fixture::Texts { "3:A" });
    EXPECT_EQ (f.worker.calls, 1);
}

// Marking needs an exact, case-sensitive match: a prefix, a longer name, another case and an empty
// string mark nothing here.
TEST (AAX_CPacketDispatcher, OnlyTheWholeIdentifierMarksItsPacket)
{
    Fixture f;
    f.Register ("Gain2", 3);
    f.Dispatch();

    for (const auto* other : { "Gain", "Gain23", "gain2", "" })
        f.dispatcher.MarkPacketsDirty (other);

    EXPECT_EQ (f.Dispatch(), Fixture::Texts {});
}

// A failing handler posts nothing and the dispatch still succeeds; a failing post is made once and
// its error returned. Either way the packet is clean afterwards, so the second dispatch posts
// nothing.
TEST (AAX_CPacketDispatcher, AFailedHandlerOrPostLeavesThePacketClean)
{
    struct Row { const char* name; AAX_Result handlerResult; AAX_Result postResult; AAX_Result dispatchResult; size_t posts; };
    const Row rows[] = {
        { "handler fails", AAX_ERROR_INVALID_PARAMETER_ID, AAX_SUCCESS, AAX_SUCCESS, 0 },
        { "post fails", AAX_SUCCESS, AAX_ERROR_POST_PACKET_FAILED, AAX_ERROR_POST_PACKET_FAILED, 1 },
    };

    for (const auto& row : rows)
    {
        Fixture f;
        f.worker.result = row.handlerResult;
        f.host.postResult = row.postResult;
        f.Register ("Gain", 3);

        EXPECT_EQ (f.Dispatch (row.dispatchResult).size(), row.posts) << row.name;
        EXPECT_EQ (f.Dispatch(), Fixture::Texts {}) << row.name;
    }
}

// The dispatch result is the result of the last post, so an earlier failure is hidden by a later
// success, and of two failures the later code wins.
TEST (AAX_CPacketDispatcher, ADispatchAnswersTheResultOfItsLastPost)
{
    struct Row { const char* name; AAX_Result gainPost; AAX_Result mixPost; AAX_Result dispatchResult; };
    const Row rows[] = {
        { "first post fails", AAX_ERROR_POST_PACKET_FAILED, AAX_SUCCESS, AAX_SUCCESS },
        { "last post fails", AAX_SUCCESS, AAX_ERROR_POST_PACKET_FAILED, AAX_ERROR_POST_PACKET_FAILED },
        { "each fails its own way", AAX_ERROR_NULL_OBJECT, AAX_ERROR_POST_PACKET_FAILED, AAX_ERROR_POST_PACKET_FAILED },
    };

    for (const auto& row : rows)
    {
        Fixture f;
        f.Register ("Gain", 3);
        f.Register ("Mix", 4);
        // Port 3 ("Gain") is posted before port 4 ("Mix"), so the first queued answer goes to
        // Gain.
        f.host.postResults = { row.gainPost, row.mixPost };

        EXPECT_EQ (f.Dispatch (row.dispatchResult), (Fixture::Texts { "3:Gain", "4:Mix" })) << row.name;
    }
}

/** Fills a packet with its own name, to tell apart handlers registered for one identifier. */
struct NamedWorker
{
    // Writes the worker's name as the packet bytes, without a terminator.
    AAX_Result Fill (AAX_CDataPacket& packet)
    {
        std::memcpy (packet.GetData (static_cast<uint32_t> (name.size())), name.data(), name.size());
        packet.SetSize (static_cast<uint32_t> (name.size()));
        return AAX_SUCCESS;
    }

    std::string name;
};

TEST (AAX_CPacketDispatcher, AnIdentifierRegisteredAgainKeepsEveryEntryInRegistrationOrder)
{
    Fixture f;
    NamedWorker first { "first" }, second { "second" }, third { "third" };
    using NamedHandler = AAX_CPacketHandler<NamedWorker>;

    const NamedHandler fillsFirst (&first, &NamedWorker::Fill), fillsSecond (&second, &NamedWorker::Fill),
                       fillsThird (&third, &NamedWorker::Fill);

    f.dispatcher.RegisterPacket ("Gain", 3, &fillsFirst);
    f.dispatcher.RegisterPacket ("Gain", 4, &fillsSecond);
    f.dispatcher.RegisterPacket ("Gain", 3, &fillsThird);

    // Each port's packet is filled by the earliest of its entries; the third shares port 3
    // with the first, so its packet is clean by the time the walk reaches it.
    EXPECT_EQ (f.Dispatch(), (Fixture::Texts { "3:first", "4:second" }));

    // Marking "Gain" dirties both of its ports, and each is again filled by its earliest entry.
    f.dispatcher.MarkPacketsDirty ("Gain");
    EXPECT_EQ (f.Dispatch(), (Fixture::Texts { "3:first", "4:second" }));
}

// A handler calls its member function on its worker with the given identifier and packet; a
// duplicate calls the same worker, which brings the count to 3.
TEST (AAX_CPacketDispatcher, AHandlerRunsTheOperationItWasGiven)
{
    Worker worker;
    AAX_CDataPacket packet (3);

    EXPECT_EQ (Handler (&worker, &Worker::FillWithMarker).RunHandler ("Gain", packet), AAX_SUCCESS);
    EXPECT_EQ (std::string (static_cast<const char*> (packet.Data()), packet.GetSize()), "*");

    // The same packet is reused: this fill replaces "*" with "Gain" and its size becomes 4.
    EXPECT_EQ (Handler (&worker, &Worker::FillWithIdentifier).RunHandler ("Gain", packet), AAX_SUCCESS);
    EXPECT_EQ (std::string (static_cast<const char*> (packet.Data()), packet.GetSize()), "Gain");

    // The unique_ptr owns the duplicate, which outlives the temporary handler it was made from.
    std::unique_ptr<AAX_IPacketHandler> copy (Handler (&worker, &Worker::FillWithMarker).Duplicate());
    EXPECT_EQ (copy->RunHandler ("Gain", packet), AAX_SUCCESS);
    EXPECT_EQ (worker.calls, 3);
}

// A handler built with an empty operation answers AAX_ERROR_NULL_OBJECT without calling its
// worker; registered, its packet is never posted, and a null handler pointer is refused with
// AAX_ERROR_NULL_ARGUMENT.
TEST (AAX_CPacketDispatcher, AHandlerWithoutAnOperationFailsAndItsPacketIsNotPosted)
{
    Fixture f;
    const Handler empty (&f.worker, Handler::PacketProc {});
    AAX_CDataPacket packet (3);
    EXPECT_EQ (empty.RunHandler ("Gain", packet), AAX_ERROR_NULL_OBJECT);

    f.dispatcher.RegisterPacket ("Gain", 3, &empty);
    EXPECT_EQ (f.Dispatch(), Fixture::Texts {});
    EXPECT_EQ (f.worker.calls, 0);

    EXPECT_EQ (f.dispatcher.RegisterPacket ("Gain", 3, nullptr), AAX_ERROR_NULL_ARGUMENT);
}

// Without a controller (before the host attaches, or after it let go) nothing can be posted.
TEST (AAX_CPacketDispatcher, WithoutAControllerADispatchReportsTheMissingObject)
{
    // After detaching, the handler still runs once (calls is 1) but nothing is posted and the
    // dispatch reports AAX_ERROR_NULL_OBJECT.
    Fixture f;
    f.Register ("Gain", 3);
    f.dispatcher.DetachController();

    EXPECT_EQ (f.Dispatch (AAX_ERROR_NULL_OBJECT), Fixture::Texts {});
    EXPECT_EQ (f.worker.calls, 1);

    // A dispatcher never initialised fails its first dispatch the same way; the second succeeds
    // because that failure still left the packet clean.
    AAX_CPacketDispatcher unattached;
    const Handler handler (&f.worker, &Worker::FillWithIdentifier);
    unattached.RegisterPacket ("Gain", 3, &handler);
    EXPECT_EQ (unattached.DispatchDirtyPackets(), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (unattached.DispatchDirtyPackets(), AAX_SUCCESS);
}

// With no effect, the standard handler answers AAX_ERROR_NULL_OBJECT and leaves the packet at size
// 0; the two-argument registration uses it, so the dispatch posts nothing.
TEST (AAX_CPacketDispatcher, TheStandardHandlerWithoutAnEffectFailsAndLeavesThePacket)
{
    Fixture f;
    AAX_CDataPacket packet (3);
    EXPECT_EQ (f.dispatcher.WriteParameterPacket ("Gain", packet), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (packet.GetSize(), 0u);

    f.dispatcher.RegisterPacket ("MasterBypassID", 3);
    EXPECT_EQ (f.Dispatch(), Fixture::Texts {});
}

// The standard handler posts what the algorithm reads from its port, in the processor's own
// byte order: a bool as an int32 0 or 1, a float or int32 in 4 bytes, a double in 8.
TEST (AAX_CPacketDispatcher, TheStandardHandlerPostsEachValueKindInItsNativeWidth)
{
    using Kind = ScriptedEffect::Parameter::Kind;
    // Takes an object's bytes in memory order, so each expected string matches the processor's own
    // byte order.
    const auto bytes = [] (const auto& value) { return std::string (reinterpret_cast<const char*> (&value), sizeof (value)); };

    struct Row { Kind kind; std::function<void (ScriptedEffect::Parameter&)> set; std::string expected; };
    const Row rows[] {
        { Kind::Bool,   [] (auto& p) { p.boolValue = true; },    bytes (int32_t { 1 }) },
        { Kind::Bool,   [] (auto& p) { p.boolValue = false; },   bytes (int32_t { 0 }) },
        { Kind::Float,  [] (auto&) {},                           bytes (0.25f) },
        { Kind::Int32,  [] (auto& p) { p.int32Value = -7; },     bytes (int32_t { -7 }) },
        { Kind::Double, [] (auto& p) { p.doubleValue = 0.125; }, bytes (0.125) },
    };

    for (const auto& row : rows)
    {
        PostingHost host;
        // The effect holds one reference for the whole row, which is released at the row's end.
        auto* const effect = new ScriptedEffect::Effect();
        effect->AddRef();
        // Add returns the new parameter, and the row's setter writes the field for its kind.
        row.set (effect->Add ("Gain", row.kind, 0.25f));

        AAX_CPacketDispatcher dispatcher;
        dispatcher.Initialize (host.controller.get(), effect);
        dispatcher.RegisterPacket ("Gain", 3);
        EXPECT_EQ (dispatcher.DispatchDirtyPackets(), AAX_SUCCESS);

        ASSERT_EQ (host.posts.size(), 1u);
        EXPECT_EQ (host.posts[0].port, 3);
        EXPECT_EQ (host.posts[0].bytes, row.expected);
        effect->Release();
    }
}

//==============================================================================
// The standard handler, on the parameters of an attached effect.
TEST (AAX_CPacketDispatcher, TheStandardHandlerWritesTheFirstTypedReadInNativeByteOrder)
{
    using Kind = ScriptedEffect::Parameter::Kind;

    ScriptedEffect::Instance instance;
    auto& e = *instance.effect;
    e.Add ("Float").SetValueWithFloat (0.75f);
    e.Add ("Bool", Kind::Bool).boolValue = true;
    e.Add ("Int32", Kind::Int32).int32Value = -7;
    e.Add ("Double", Kind::Double).doubleValue = 0.1;
    // A Text parameter answers none of the four typed reads, so, like an unknown identifier, it
    // yields AAX_ERROR_NULL_OBJECT and an empty packet.
    e.Add ("Text", Kind::Text).textValue = "abc";
    ASSERT_EQ (instance.Attach(), AAX_SUCCESS);

    const auto bytesOf = [] (const auto& value) { return std::string (reinterpret_cast<const char*> (&value), sizeof (value)); };

    struct Row { const char* identifier; AAX_Result result; std::string bytes; };
    const Row rows[] = {
        { "Float", AAX_SUCCESS, bytesOf (0.75f) },
        { "Bool", AAX_SUCCESS, bytesOf (int32_t { 1 }) },
        { "Int32", AAX_SUCCESS, bytesOf (int32_t { -7 }) },
        { "Double", AAX_SUCCESS, bytesOf (0.1) },
        { "Text", AAX_ERROR_NULL_OBJECT, "" },
        { "Unknown", AAX_ERROR_NULL_OBJECT, "" },
    };

    for (const auto& row : rows)
    {
        AAX_CDataPacket packet (3);
        EXPECT_EQ (e.Dispatcher().WriteParameterPacket (row.identifier, packet), row.result) << row.identifier;
        EXPECT_EQ (std::string (static_cast<const char*> (packet.Data()), packet.GetSize()), row.bytes) << row.identifier;
    }

    // The wrapper's two-argument registration posts through the same handler.
    e.Dispatcher().RegisterPacket ("Double", 3);
    // The second Calls() below returns only the flush's call, so this read takes the earlier calls
    // out of the log.
    instance.Calls();
    EXPECT_EQ (e.FlushPackets(), AAX_SUCCESS);
    // The size 8 is the width of the double written for "Double".
    EXPECT_EQ (instance.Calls(), std::vector<std::string> { "controller #12(3, ptr, 8)" });
}

/** A parameter that offers the typed reads a test chooses, each with its own value: true,
    0.25f, -7 and 0.125.
*/
class OffersReads  : public ScriptedEffect::Parameter
{
public:
    using Kind = ScriptedEffect::Parameter::Kind;

    // Only the kinds in offeredReads answer their reads; the rest report false.
    OffersReads (const char* identifier, std::set<Kind> offeredReads)
        : ScriptedEffect::Parameter (identifier), offered (std::move (offeredReads)) {}

    bool ReadAsBool (bool* out) const override       { return Offer (Kind::Bool, out, true); }
    bool ReadAsFloat (float* out) const override     { return Offer (Kind::Float, out, 0.25f); }
    bool ReadAsInt32 (int32_t* out) const override   { return Offer (Kind::Int32, out, int32_t { -7 }); }
    bool ReadAsDouble (double* out) const override   { return Offer (Kind::Double, out, 0.125); }

private:
    // Returns false for a read not offered and leaves *out untouched; otherwise writes the fixed
    // value and returns true.
    template <typename T>
    bool Offer (Kind read, T* out, T value) const
    {
        if (offered.count (read) == 0)
            return false;

        *out = value;
        return true;
    }

    std::set<Kind> offered;
};

// A parameter may answer more than one typed read; the packet carries the first of bool,
// float, int32 and double that it answers.
TEST (AAX_CPacketDispatcher, TheStandardHandlerTakesTheFirstReadOfBoolFloatInt32Double)
{
    using Kind = OffersReads::Kind;
    const auto bytes = [] (const auto& value) { return std::string (reinterpret_cast<const char*> (&value), sizeof (value)); };

    struct Row { const char* name; std::set<Kind> offered; std::string expected; };
    // Reads are tried in the order bool, float, int32, double, so the first offered kind decides
    // the bytes: 1 as int32, then 0.25f, then -7.
    const Row rows[] {
        { "all four", { Kind::Bool, Kind::Float, Kind::Int32, Kind::Double }, bytes (int32_t { 1 }) },
        { "float on", { Kind::Float, Kind::Int32, Kind::Double }, bytes (0.25f) },
        { "int32 on", { Kind::Int32, Kind::Double }, bytes (int32_t { -7 }) },
    };

    for (const auto& row : rows)
    {
        ScriptedEffect::Instance instance;
        auto& e = *instance.effect;
        e.Registry().AddParameter (new OffersReads ("Gain", row.offered));
        ASSERT_EQ (instance.Attach(), AAX_SUCCESS) << row.name;

        AAX_CDataPacket packet (3);
        EXPECT_EQ (e.Dispatcher().WriteParameterPacket ("Gain", packet), AAX_SUCCESS) << row.name;
        EXPECT_EQ (std::string (static_cast<const char*> (packet.Data()), packet.GetSize()), row.expected) << row.name;
    }
}

//==============================================================================
TEST (OwnerMutex, OnlyTheOutermostLockOfTheOwningThreadReleases)
{
    // Create returns a new mutex owned by the unique_ptr; the test stops at once if it is null.
    std::unique_ptr<OwnerMutex> mutex (OwnerMutex::Create());
    ASSERT_NE (mutex, nullptr);
    const auto self = OwnerMutex::CurrentThreadId();

    {
        const OwnerMutexLock outer (mutex.get());
        EXPECT_TRUE (outer.Acquired());

        {
            // A second lock on the owning thread reports that it did not acquire, and its
            // destruction leaves the owner unchanged.
            const OwnerMutexLock inner (mutex.get());
            EXPECT_FALSE (inner.Acquired());
        }

        EXPECT_EQ (mutex->mOwnerThreadId.load(), self);
    }

    // Only the outer lock's destruction clears the owner, back to 0.
    EXPECT_EQ (mutex->mOwnerThreadId.load(), 0u);

    uint32_t otherId = 0, ownerSeenByOther = 0;
    std::thread other ([&]
    {
        const OwnerMutexLock lock (mutex.get());
        otherId = OwnerMutex::CurrentThreadId();
        ownerSeenByOther = mutex->mOwnerThreadId.load();
    });
    // Joining before reading otherId and ownerSeenByOther orders the other thread's writes before
    // these plain reads.
    other.join();

    EXPECT_NE (otherId, self);
    EXPECT_EQ (ownerSeenByOther, otherId);
    EXPECT_EQ (mutex->mOwnerThreadId.load(), 0u);
}

// While one thread holds the mutex another one waits, and it enters once the owner lets go.
// A mutex that does not exclude lets the other thread in during the pause.
TEST (OwnerMutex, AnotherThreadWaitsUntilTheOwnerReleases)
{
    std::unique_ptr<OwnerMutex> mutex (OwnerMutex::Create());
    ASSERT_NE (mutex, nullptr);
    std::atomic<bool> entered { false };

    auto held = std::make_unique<OwnerMutexLock> (mutex.get());
    ASSERT_TRUE (held->Acquired());

    std::thread other ([&]
    {
        const OwnerMutexLock lock (mutex.get());
        entered = true;
    });

    // During the 100 ms pause the other thread must still be blocked, so entered stays false.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_FALSE (entered.load());

    // Destroying the held lock releases the mutex; joining then waits for the other thread to
    // enter and set entered.
    held.reset();
    other.join();
    EXPECT_TRUE (entered.load());
}

/** A worker that calls back into its dispatcher from inside a dispatch. */
struct ReenteringWorker
{
    // Marks its own identifier dirty while the dispatcher is running it, and leaves the packet
    // empty.
    AAX_Result Fill (AAX_CParamID parameterId, AAX_CDataPacket& packet)
    {
        dispatcher->MarkPacketsDirty (parameterId);
        packet.SetSize (0);
        return AAX_SUCCESS;
    }

    AAX_CPacketDispatcher* dispatcher;
};

TEST (AAX_CPacketDispatcher, AHandlerMayCallBackIntoItsDispatcher)
{
    PostingHost host;
    AAX_CPacketDispatcher dispatcher;
    dispatcher.Initialize (host.controller.get(), nullptr);

    ReenteringWorker worker { &dispatcher };
    const AAX_CPacketHandler<ReenteringWorker> handler (&worker, &ReenteringWorker::Fill);
    dispatcher.RegisterPacket ("Gain", 3, &handler);

    // Returning at all shows the nested mark did not block the dispatch, which still makes exactly
    // one post.
    EXPECT_EQ (dispatcher.DispatchDirtyPackets(), AAX_SUCCESS);
    EXPECT_EQ (host.posts.size(), 1u);
}

// Parameter changes marked on one thread while another flushes: every mark is followed by a
// dispatch that posts it, and no post is torn. Run under ThreadSanitizer to see the locking.
TEST (AAX_CPacketDispatcher, MarkingAndDispatchingOnTwoThreadsAreSerialised)
{
    // Marks alternate between "Gain" and "Mix" on the marker thread while the main thread keeps
    // dispatching.
    constexpr int rounds = 20000;
    Fixture f;
    f.Register ("Gain", 3);
    f.Register ("Mix", 4);

    std::atomic<bool> marking { true };
    std::thread marker ([&]
    {
        for (int i = 0; i < rounds; ++i)
            f.dispatcher.MarkPacketsDirty (i % 2 == 0 ? "Gain" : "Mix");

        marking = false;
    });

    while (marking)
        f.dispatcher.DispatchDirtyPackets();

    marker.join();
    // A last dispatch after the join posts any mark made after the loop's final dispatch.
    f.dispatcher.DispatchDirtyPackets();

    // Every post pairs its port with its own identifier's bytes, so no post mixes the two packets.
    for (const auto& post : f.host.posts)
        EXPECT_TRUE ((post.port == 3 && post.bytes == "Gain") || (post.port == 4 && post.bytes == "Mix"));

    // The dispatcher still works after the race: one mark gives exactly one post.
    f.dispatcher.MarkPacketsDirty ("Mix");
    EXPECT_EQ (f.Dispatch(), Fixture::Texts { "4:Mix" });
}
} // namespace
