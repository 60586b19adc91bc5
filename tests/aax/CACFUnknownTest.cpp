/*
 * Tests the reference counting and interface queries of the CACFObject base through a small object
 * that logs its release hook and its destructor. The last Release runs the hook, then destroys the
 * object and lowers AAX::liveObjectCount. An identity query answers a separate private unknown
 * that shares the count, and a refused or null-out query answers 0x80000004. Concurrent AddRef and
 * Release pairs leave the count exact. AAX::ReleaseInterface releases once and nulls the slot.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <AAX_UIDs.h>
#include <CACFUnknown.h>

namespace
{
constexpr AAX_GUID testInterfaceId = AAX::GuidFromText ("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
constexpr AAX_GUID refusedId = AAX::GuidFromText ("FFFFFFFF-0000-0000-0000-000000000000");

/** An ACF interface with one operation of its own, as the host-created objects have. */
class TestInterface  : public IACFUnknown
{
public:
    virtual int32_t Answer() = 0;

protected:
    ~TestInterface() = default;
};

/** Records its destruction and the order of the release hooks into a shared log. */
class TestObject  : public CACFObject<TestInterface>
{
public:
    explicit TestObject (std::string& logToUse) : log (logToUse) {}
    ~TestObject() override   { log += "destroyed;"; }

    int32_t Answer() override   { return 42; }

    // Answers its own interface with one added reference, as a successful query must, and passes
    // every other identifier, the identity one included, to the base.
    int32_t PrivateQueryInterface (const AAX_GUID& iid, void** out) override
    {
        if (iid == testInterfaceId)
        {
            *out = static_cast<TestInterface*> (this);
            static_cast<TestInterface*> (this)->AddRef();
            return 0;
        }

        return CACFUnknown::PrivateQueryInterface (iid, out);
    }

    void BeforeDestroyHook() override   { log += "hook;"; }

private:
    std::string& log;
};

/** Counts the Release calls it receives. */
class CountingUnknown  : public IACFUnknown
{
public:
    // Release counts down from 1, so a second release through an emptied slot would show as -1.
    int32_t QueryInterface (const AAX_GUID&, void** out) override   { *out = nullptr; return AAX::resultNoInterface; }
    uint32_t AddRef() override    { return 1; }
    uint32_t Release() override   { return static_cast<uint32_t> (--references); }

    int references = 1;
};

/** A new object with the one reference a host holds after creating it. */
TestInterface* createHeldObject (std::string& log)
{
    TestInterface* object = new TestObject (log);
    // A new object starts at count 0, so this AddRef gives the one reference each test later
    // releases to destroy it.
    object->AddRef();
    return object;
}

//==============================================================================
TEST (CACFUnknown, LastReleaseDestroysTheObjectAndLowersTheLiveCount)
{
    // The live count is compared with its value before, so objects left by other tests do not
    // matter.
    const auto liveBefore = AAX::liveObjectCount.load();
    std::string log;

    TestInterface* object = new TestObject (log);
    EXPECT_EQ (AAX::liveObjectCount.load(), liveBefore + 1);

    EXPECT_EQ (object->AddRef(), 1u);
    EXPECT_EQ (object->Answer(), 42);
    EXPECT_EQ (object->Release(), 0u);

    EXPECT_EQ (log, "hook;destroyed;");
    EXPECT_EQ (AAX::liveObjectCount.load(), liveBefore);
}

TEST (CACFUnknown, IdentityQueryAnswersThePrivateUnknownOnTheSameCount)
{
    std::string log;
    auto* object = createHeldObject (log);

    void* identity = nullptr;
    ASSERT_EQ (object->QueryInterface (IID_IACFUnknown, &identity), 0);
    ASSERT_NE (identity, nullptr);
    // The identity pointer differs from the interface pointer but shares its count: the query
    // raised it from 1 to 2, so AddRef now returns 3.
    EXPECT_NE (identity, static_cast<void*> (object));

    EXPECT_EQ (object->AddRef(), 3u);
    EXPECT_EQ (object->Release(), 2u);

    EXPECT_EQ (static_cast<IACFUnknown*> (identity)->Release(), 1u);
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (object->Release(), 0u);
    EXPECT_EQ (log, "hook;destroyed;");
}

TEST (CACFUnknown, OwnInterfaceQueryAnswersTheInterfacePointer)
{
    std::string log;
    auto* object = createHeldObject (log);

    void* found = nullptr;
    ASSERT_EQ (object->QueryInterface (testInterfaceId, &found), 0);
    EXPECT_EQ (found, static_cast<void*> (object));
    EXPECT_EQ (static_cast<TestInterface*> (found)->Release(), 1u);

    object->Release();
    EXPECT_EQ (log, "hook;destroyed;");
}

TEST (CACFUnknown, RefusedQueryWritesNullAndLeavesTheCount)
{
    std::string log;
    auto* object = createHeldObject (log);

    int placeholder = 0;
    void* found = &placeholder;
    // found starts non-null so that the test can see the refusal write null.
    EXPECT_EQ (object->QueryInterface (refusedId, &found), static_cast<int32_t> (0x80000004));
    EXPECT_EQ (found, nullptr);

    EXPECT_EQ (object->Release(), 0u);
    EXPECT_EQ (log, "hook;destroyed;");
}

TEST (CACFUnknown, ANullOutIsAnsweredNotSupportedWithoutAWriteOrAReference)
{
    std::string log;
    auto* object = createHeldObject (log);

    struct Row { const char* query; AAX_GUID iid; };

    for (const auto& row : { Row { "identity", IID_IACFUnknown }, Row { "refused", refusedId } })
        EXPECT_EQ (object->QueryInterface (row.iid, nullptr), static_cast<int32_t> (0x80000004)) << row.query;

    EXPECT_EQ (object->Release(), 0u);
    EXPECT_EQ (log, "hook;destroyed;");
}

TEST (CACFUnknown, ConcurrentReferencesAreCountedExactly)
{
    std::string log;
    auto* object = createHeldObject (log);

    std::vector<std::thread> threads;

    // Eight threads each make 10000 AddRef and Release pairs. A lost update would make the final
    // Release miss 0 or destroy the object early, which the empty log rules out.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back ([object]
        {
            for (int i = 0; i < 10000; ++i)
            {
                object->AddRef();
                object->Release();
            }
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_TRUE (log.empty());
    EXPECT_EQ (object->Release(), 0u);
    EXPECT_EQ (log, "hook;destroyed;");
}

TEST (CACFUnknown, ReleaseInterfaceReleasesOnceAndEmptiesTheSlot)
{
    CountingUnknown host;
    IACFUnknown* slot = &host;

    AAX::ReleaseInterface (&slot);
    EXPECT_EQ (slot, nullptr);
    EXPECT_EQ (host.references, 0);

    // The slot is null after the first call, so the second releases nothing; a null slot address
    // is accepted too.
    AAX::ReleaseInterface (&slot);
    EXPECT_EQ (host.references, 0);

    AAX::ReleaseInterface (nullptr);
}
} // namespace
