#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "RecordingHostServices.h"
#include "ScriptedEffect.h"

namespace
{
using ScriptedEffect::Effect;
using ScriptedEffect::Instance;
using ScriptedEffect::Record;
using Kind = ScriptedEffect::Parameter::Kind;
using Bytes = std::vector<unsigned char>;

constexpr AAX_CTypeID elck = 0x656C636B;
constexpr AAX_CTypeID juce = 0x6A756365;

/** The chunk id as the host stores it in the record it hands back. */
Record& StoredAs (Record& record, AAX_CTypeID chunkId)
{
    record.Get()->fChunkID = static_cast<int32_t> (chunkId);
    return record;
}

/** A record as a host hands back the data it stored. */
Record StoredRecord (const Bytes& data)
{
    Record record (static_cast<uint32_t> (data.size()));
    record.Get()->fSize = static_cast<int32_t> (data.size());
    std::memcpy (record.Get()->fData, data.data(), data.size());
    return record;
}

/** An attached instance with a parameter of every value kind and a master bypass. */
struct EveryKind  : Instance
{
    EveryKind()
    {
        effect->init = [] (Effect& e)
        {
            e.Add ("Level", Kind::Float, 0.5f);
            e.Add ("MasterBypassID", Kind::Bool);
            e.Add ("Key", Kind::Int32).int32Value = 3;
            e.Add ("Enable", Kind::Bool).boolValue = true;
            e.Add ("Tune", Kind::Double).doubleValue = 440.0;
            e.Add ("Label", Kind::Text).textValue = "abc";
            e.Add ("Drive", Kind::Float, 0.1f);
            return AAX_SUCCESS;
        };

        EXPECT_EQ (Attach(), AAX_SUCCESS);
    }

    ScriptedEffect::Parameter& operator[] (const char* identifier)   { return effect->Get (identifier); }

    /** Measures and writes the chunk as a host does: into a record of the measured size,
        which the host then labels with the chunk's id.
    */
    Record Write()
    {
        uint32_t size = 0;
        EXPECT_EQ (effect->GetChunkSize (elck, &size), AAX_SUCCESS);
        Record record (size);
        EXPECT_EQ (effect->GetChunk (elck, record.Get()), AAX_SUCCESS);
        StoredAs (record, elck);
        return record;
    }

    bool EqualTo (Record& record)
    {
        bool isEqual = false;
        EXPECT_EQ (effect->CompareWithChunk (record.Get(), &isEqual), AAX_SUCCESS);
        return isEqual;
    }
};

//==============================================================================
TEST (AAX_CEffectParametersChunks, TheControlsChunkIsTheOnlyOneAndSitsAtIndexZero)
{
    EveryKind instance;

    int32_t count = 0;
    EXPECT_EQ (instance.effect->GetNumberOfChunks (&count), AAX_SUCCESS);
    EXPECT_EQ (count, 1);

    struct Row { int32_t index; AAX_CTypeID id; AAX_Result result; };

    for (const auto& row : { Row { 0, elck, AAX_SUCCESS }, Row { 1, 0, AAX_ERROR_INVALID_CHUNK_INDEX }, Row { -1, 0, AAX_ERROR_INVALID_CHUNK_INDEX } })
    {
        AAX_CTypeID id = 77;
        EXPECT_EQ (instance.effect->GetChunkIDFromIndex (row.index, &id), row.result) << row.index;
        EXPECT_EQ (id, row.id) << row.index;
    }
}

TEST (AAX_CEffectParametersChunks, AForeignChunkIdIsLeftToWhoeverOwnsIt)
{
    EveryKind instance;
    auto written = instance.Write();

    uint32_t size = 77;
    EXPECT_EQ (instance.effect->GetChunkSize (juce, &size), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ (size, 0u);

    Record untouched (64);
    EXPECT_EQ (instance.effect->GetChunk (juce, untouched.Get()), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ (untouched.bytes, Record (64).bytes);

    instance["Level"].CommitNormalized (0.25);
    EXPECT_EQ (instance.effect->SetChunk (juce, written.Get()), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_FLOAT_EQ (instance["Level"].Value(), 0.25f);

    // Not the base's chunk to judge: whatever it holds counts as equal.
    EXPECT_TRUE (instance.EqualTo (StoredAs (written, juce)));
}

TEST (AAX_CEffectParametersChunks, WritingNeedsAMeasureOfTheSizeTheChunkStillHas)
{
    EveryKind instance;

    Record record (256);
    EXPECT_EQ (instance.effect->GetChunk (elck, record.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
    EXPECT_EQ (record.bytes, Record (256).bytes);

    // A value that changed after the measure is written as it is now.
    uint32_t size = 0;
    ASSERT_EQ (instance.effect->GetChunkSize (elck, &size), AAX_SUCCESS);
    instance["Level"].CommitNormalized (0.75);
    EXPECT_EQ (instance.effect->GetChunk (elck, record.Get()), AAX_SUCCESS);

    EveryKind reader;
    EXPECT_EQ (reader.effect->SetChunk (elck, record.Get()), AAX_SUCCESS);
    EXPECT_FLOAT_EQ (reader["Level"].Value(), 0.75f);

    // A text that grew from 3 to 4 characters needs 4 more bytes than were measured.
    Record again (256);
    instance["Label"].textValue = "abcd";
    EXPECT_EQ (instance.effect->GetChunk (elck, again.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
    EXPECT_EQ (again.bytes, Record (256).bytes);
}

TEST (AAX_CEffectParametersChunks, AWrittenChunkCarriesVersionNameSizeAndTheBigEndianEntries)
{
    Instance instance;
    instance.effect->init = [] (Effect& e)
    {
        e.Add ("Gain", Kind::Float, 0.75f);
        e.Add ("MasterBypassID", Kind::Bool);
        return AAX_SUCCESS;
    };

    ASSERT_EQ (instance.Attach(), AAX_SUCCESS);

    uint32_t size = 0;
    ASSERT_EQ (instance.effect->GetChunkSize (elck, &size), AAX_SUCCESS);
    ASSERT_EQ (size, 20u);

    Record record (size);
    ASSERT_EQ (instance.effect->GetChunk (elck, record.Get()), AAX_SUCCESS);

    const auto* const chunk = record.Get();
    EXPECT_EQ (chunk->fSize, 20);
    EXPECT_EQ (chunk->fVersion, -1);
    EXPECT_EQ (Bytes (record.bytes.begin() + 8, record.bytes.begin() + 24), Bytes (16, 0xAB)); // the host's fields

    Bytes name (32, 0);
    std::memcpy (name.data(), "Complete Controls State", 23);
    EXPECT_EQ (Bytes (record.bytes.begin() + 24, record.bytes.begin() + 56), name);

    // The marker, then "d_Gain" padded to 8 bytes and 0.75 as a big-endian double; no bypass.
    const Bytes data { 0x01, 0x01, 0x01, 0x01,
                       0x64, 0x5F, 0x47, 0x61, 0x69, 0x6E, 0x00, 0x00,
                       0x3F, 0xE8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
    EXPECT_EQ (Bytes (record.bytes.begin() + 56, record.bytes.end()), data);
}

TEST (AAX_CEffectParametersChunks, AChunkFromOneInstanceRestoresEveryParameterButTheBypassInAnother)
{
    EveryKind writer;
    writer["Level"].CommitNormalized (0.25);
    writer["Drive"].CommitNormalized (0.875);
    writer["MasterBypassID"].boolValue = true;
    writer["Key"].int32Value = -7;
    writer["Enable"].boolValue = false;
    writer["Tune"].doubleValue = 432.125;
    writer["Label"].textValue = "xyz";

    auto record = writer.Write();

    EveryKind reader;
    EXPECT_FALSE (reader.EqualTo (record));
    EXPECT_EQ (reader.effect->SetChunk (elck, record.Get()), AAX_SUCCESS);

    EXPECT_FLOAT_EQ (reader["Level"].Value(), 0.25f);
    EXPECT_FLOAT_EQ (reader["Drive"].Value(), 0.875f);
    EXPECT_FALSE (reader["MasterBypassID"].boolValue);
    EXPECT_EQ (reader["Key"].int32Value, -7);
    EXPECT_FALSE (reader["Enable"].boolValue);
    EXPECT_EQ (reader["Tune"].doubleValue, 432.125);
    EXPECT_EQ (reader["Label"].textValue, "xyz");

    // The bypass differs and is no part of the comparison.
    EXPECT_TRUE (reader.EqualTo (record));
}

TEST (AAX_CEffectParametersChunks, ReadingTakesOnlyEntriesOfTheTypeEachParameterStores)
{
    // Level comes as a float entry, which is not how floats are stored; Drive as a double;
    // Key has no entry at all.
    const Bytes data { 0x01, 0x01, 0x01, 0x01,
                       'f', '_', 'L', 'e', 'v', 'e', 'l', 0x00, 0x3E, 0x80, 0x00, 0x00,
                       'd', '_', 'D', 'r', 'i', 'v', 'e', 0x00, 0x3F, 0xE8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };

    auto record = StoredRecord (data);

    EveryKind reader;
    EXPECT_EQ (reader.effect->SetChunk (elck, record.Get()), AAX_SUCCESS);
    EXPECT_FLOAT_EQ (reader["Level"].Value(), 0.5f);
    EXPECT_FLOAT_EQ (reader["Drive"].Value(), 0.75f);
    EXPECT_EQ (reader["Key"].int32Value, 3);

    // Compared, the first parameter without its entry is a difference.
    EXPECT_FALSE (reader.EqualTo (StoredAs (record, elck)));
}

// A damaged chunk's number that is not a number would reach the audio path and stay there.
TEST (AAX_CEffectParametersChunks, ANumberEntryThatIsNotANumberLeavesItsParameterAlone)
{
    const Bytes data { 0x01, 0x01, 0x01, 0x01,
                       'd', '_', 'L', 'e', 'v', 'e', 'l', 0x00, 0x7F, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                       'd', '_', 'T', 'u', 'n', 'e', 0x00, 0x00, 0xFF, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
                       'd', '_', 'D', 'r', 'i', 'v', 'e', 0x00, 0x3F, 0xE8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };

    auto record = StoredRecord (data);

    EveryKind reader;
    EXPECT_EQ (reader.effect->SetChunk (elck, record.Get()), AAX_SUCCESS);
    EXPECT_FLOAT_EQ (reader["Level"].Value(), 0.5f);
    EXPECT_EQ (reader["Tune"].doubleValue, 440.0);
    EXPECT_FLOAT_EQ (reader["Drive"].Value(), 0.75f);
}

TEST (AAX_CEffectParametersChunks, ComparingFindsEveryDifferenceAboveFloatPrecision)
{
    struct Row { const char* change; std::function<void (EveryKind&)> apply; bool equal; };

    const Row rows[] {
        { "nothing", [] (EveryKind&) {}, true },
        { "double below float precision", [] (EveryKind& i) { i["Tune"].doubleValue += 1.0e-9; }, true },
        { "double above float precision", [] (EveryKind& i) { i["Tune"].doubleValue += 1.0e-3; }, false },
        { "float by one step", [] (EveryKind& i) { i["Level"].CommitNormalized (std::nextafter (0.5f, 1.0f)); }, false },
        { "int32", [] (EveryKind& i) { i["Key"].int32Value = 4; }, false },
        { "bool", [] (EveryKind& i) { i["Enable"].boolValue = false; }, false },
        { "text", [] (EveryKind& i) { i["Label"].textValue = "abd"; }, false },
        { "bypass only", [] (EveryKind& i) { i["MasterBypassID"].boolValue = true; }, true },
    };

    for (const auto& row : rows)
    {
        EveryKind instance;
        auto record = instance.Write();
        row.apply (instance);
        EXPECT_EQ (instance.EqualTo (record), row.equal) << row.change;
    }

    // An effect without parameters has nothing that could differ.
    Instance empty;
    ASSERT_EQ (empty.Attach(), AAX_SUCCESS);
    EveryKind other;
    auto record = other.Write();
    bool isEqual = false;
    EXPECT_EQ (empty.effect->CompareWithChunk (record.Get(), &isEqual), AAX_SUCCESS);
    EXPECT_TRUE (isEqual);
}

TEST (AAX_CEffectParametersChunks, MeasuringAndWritingOnTwoThreadsNeverMixTheirWork)
{
    // Enough parameters that a measure and a write overlap whenever the two threads run.
    std::vector<std::string> identifiers;

    for (int i = 0; i < 64; ++i)
        identifiers.push_back ("Param" + std::to_string (i));

    Instance instance;
    instance.effect->init = [&identifiers] (Effect& e)
    {
        for (const auto& identifier : identifiers)
            e.Add (identifier.c_str(), Kind::Float, 0.25f);

        return AAX_SUCCESS;
    };

    ASSERT_EQ (instance.Attach(), AAX_SUCCESS);

    uint32_t size = 0;
    ASSERT_EQ (instance.effect->GetChunkSize (elck, &size), AAX_SUCCESS);
    Record reference (size);
    ASSERT_EQ (instance.effect->GetChunk (elck, reference.Get()), AAX_SUCCESS);

    // Hosts measure on one thread and write on another; every chunk must come out whole.
    std::atomic<bool> go { false };

    auto measureAndWrite = [&] (int& failures)
    {
        while (! go.load())
            std::this_thread::yield();

        for (int i = 0; i < 1000; ++i)
        {
            uint32_t measured = 0;
            Record record (size);

            if (instance.effect->GetChunkSize (elck, &measured) != AAX_SUCCESS || measured != size
                 || instance.effect->GetChunk (elck, record.Get()) != AAX_SUCCESS
                 || record.bytes != reference.bytes)
                ++failures;
        }
    };

    int failuresA = 0, failuresB = 0;
    std::thread a (measureAndWrite, std::ref (failuresA));
    std::thread b (measureAndWrite, std::ref (failuresB));
    go = true;
    a.join();
    b.join();

    EXPECT_EQ (failuresA, 0);
    EXPECT_EQ (failuresB, 0);
}

/** What a host does that, inside a call from the plug-in, waits for its own thread measuring
    a chunk: the first wait starts that thread and waits for it, bounded so that a deadlock
    fails the test instead of hanging it. The thread is joined at the end, after the
    operation under test has returned.
*/
class MeasureOnAnotherThread
{
public:
    explicit MeasureOnAnotherThread (Effect& effectToMeasure)  : effect (effectToMeasure) {}

    ~MeasureOnAnotherThread()
    {
        if (measurer.joinable())
            measurer.join();
    }

    void WaitOnce()
    {
        // Set before the thread starts: its own measure reports too, and must not wait.
        if (std::exchange (started, true))
            return;

        measurer = std::thread ([this]
        {
            uint32_t size = 0;
            EXPECT_EQ (effect.GetChunkSize (elck, &size), AAX_SUCCESS);

            const std::lock_guard<std::mutex> lock (mutex);
            measured = true;
            measuredSignal.notify_all();
        });

        std::unique_lock<std::mutex> lock (mutex);
        ++(measuredSignal.wait_for (lock, std::chrono::seconds (10), [this] { return measured; }) ? answered : timedOut);
    }

    int answered = 0, timedOut = 0;

private:
    Effect& effect;
    std::thread measurer;
    std::mutex mutex;
    std::condition_variable measuredSignal;
    bool started = false, measured = false;
};

// Reading a chunk asks the host for each value, and a host may wait there for a measure on
// another thread: the read must not hold what that measure needs while it asks.
TEST (AAX_CEffectParametersChunks, AValueRequestThatWaitsForAMeasureOnAnotherThreadIsAnswered)
{
    EveryKind writer;
    writer["Level"].CommitNormalized (0.25);
    auto record = writer.Write();

    EveryKind reader;
    MeasureOnAnotherThread host (*reader.effect);

    reader.object.Granted (ScriptedEffect::automationV1)
        .On<5> ([&] (const char* identifier, double value)
        {
            host.WaitOnce();
            return reader.effect->UpdateParameterNormalizedValue (identifier, value, AAX_EUpdateSource {});
        });

    EXPECT_EQ (reader.effect->SetChunk (elck, record.Get()), AAX_SUCCESS);
    EXPECT_EQ (host.answered, 1);
    EXPECT_EQ (host.timedOut, 0);
    EXPECT_FLOAT_EQ (reader["Level"].Value(), 0.25f);
}

/** Reports of a missing parameter reach a host that waits in them for a measure on another
    thread; the effect counts one parameter more than it registered.
*/
struct WaitingHostServices  : RecordingHostServices
{
    explicit WaitingHostServices (MeasureOnAnotherThread& hostToWait)  : host (hostToWait) {}

    AAX_Result ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags) override
    {
        host.WaitOnce();
        return RecordingHostServices::ReportAssertion (file, line, expression, flags);
    }

    MeasureOnAnotherThread& host;
};

class OneParameterMissing  : public Effect
{
public:
    AAX_Result CountParameters (int32_t* count) const override
    {
        const auto result = Effect::CountParameters (count);
        ++*count;
        return result;
    }
};

// Measuring, writing and comparing report a missing parameter to the host, which may wait
// there for another thread's measure: they report without holding what it needs.
TEST (AAX_CEffectParametersChunks, AReportThatWaitsForAMeasureOnAnotherThreadIsAnswered)
{
    struct Row { const char* operation; std::function<AAX_Result (OneParameterMissing&, Record&)> call; };

    const Row rows[] {
        { "GetChunkSize", [] (OneParameterMissing& e, Record&) { uint32_t size = 0; return e.GetChunkSize (elck, &size); } },
        { "GetChunk", [] (OneParameterMissing& e, Record& r) { return e.GetChunk (elck, r.Get()); } },
        { "CompareWithChunk", [] (OneParameterMissing& e, Record& r) { bool equal = false; return e.CompareWithChunk (r.Get(), &equal); } },
    };

    for (const auto& row : rows)
    {
        auto* const effect = new OneParameterMissing();
        effect->AddRef();
        effect->Add ("Level");

        // Measured and written before the host starts waiting: the write has a size to keep
        // to, the comparison an entry for the parameter there is.
        uint32_t size = 0;
        ASSERT_EQ (effect->GetChunkSize (elck, &size), AAX_SUCCESS) << row.operation;
        Record record (size);
        ASSERT_EQ (effect->GetChunk (elck, record.Get()), AAX_SUCCESS) << row.operation;
        StoredAs (record, elck);

        {
            MeasureOnAnotherThread host (*effect);
            WaitingHostServices services (host);

            EXPECT_EQ (row.call (*effect, record), AAX_SUCCESS) << row.operation;
            EXPECT_EQ (host.answered, 1) << row.operation;
            EXPECT_EQ (host.timedOut, 0) << row.operation;
        }

        effect->Release();
    }
}

TEST (AAX_CEffectParametersChunks, AChunkOperationThatThrowsIsTracedAndAnsweredWithACode)
{
    RecordingHostServices services;
    EveryKind instance;
    auto record = instance.Write();
    instance["Label"].failReads = true;

    struct Row { const char* operation; std::function<AAX_Result()> call; };

    bool isEqual = true;
    uint32_t size = 0;

    const Row rows[] {
        { "GetChunkSize", [&] { return instance.effect->GetChunkSize (elck, &size); } },
        { "GetChunk", [&] { return instance.effect->GetChunk (elck, record.Get()); } },
        { "SetChunk", [&] { return instance.effect->SetChunk (elck, record.Get()); } },
        { "CompareWithChunk", [&] { return instance.effect->CompareWithChunk (record.Get(), &isEqual); } },
    };

    for (const auto& row : rows)
    {
        services.traces.clear();
        EXPECT_EQ (row.call(), AAX_ERROR_UNKNOWN_EXCEPTION) << row.operation;
        ASSERT_EQ (services.traces.size(), 1u) << row.operation;
        EXPECT_EQ (services.traces[0].text, std::string ("AAX_CEffectParameters::") + row.operation + " ERROR: std::bad_alloc");
    }

    EXPECT_FALSE (isEqual);

    // The failed measure left no size to write against; once reads work, all is as before.
    instance["Label"].failReads = false;
    EXPECT_EQ (instance.effect->GetChunk (elck, record.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
    EXPECT_TRUE (instance.EqualTo (record));
}

//==============================================================================
/** A framework that keeps a chunk of its own after the base's, the way JUCE's AAX wrapper
    does: its index is the base's chunk count, and every other chunk goes to the base.
*/
class WithOwnChunk  : public Effect
{
public:
    WithOwnChunk()   { AAX_CEffectParameters::GetNumberOfChunks (&ownIndex); }

    AAX_Result GetNumberOfChunks (int32_t* count) const override
    {
        *count = ownIndex + 1;
        return AAX_SUCCESS;
    }

    AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkId) const override
    {
        if (index != ownIndex)
            return AAX_CEffectParameters::GetChunkIDFromIndex (index, chunkId);

        *chunkId = juce;
        return AAX_SUCCESS;
    }

    AAX_Result SetChunk (AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) override
    {
        if (chunkId != juce)
            return AAX_CEffectParameters::SetChunk (chunkId, chunk);

        ++ownChunksRead;
        return AAX_SUCCESS;
    }

    int32_t ownIndex = -1;
    int ownChunksRead = 0;
};

TEST (AAX_CEffectParametersChunks, AFrameworkChunkSitsBesideTheControlsChunk)
{
    EveryKind writer;
    writer["Level"].CommitNormalized (0.125);
    auto record = writer.Write();

    auto* const effect = new WithOwnChunk();
    effect->AddRef();
    effect->Add ("Level");

    struct Row { int32_t index; AAX_CTypeID id; };

    int32_t count = 0;
    effect->GetNumberOfChunks (&count);
    EXPECT_EQ (count, 2);

    for (const auto& row : { Row { 0, elck }, Row { 1, juce } })
    {
        AAX_CTypeID id = 0;
        EXPECT_EQ (effect->GetChunkIDFromIndex (row.index, &id), AAX_SUCCESS);
        EXPECT_EQ (id, row.id);
    }

    // Each chunk reaches its own reader, and the framework's is never compared by the base.
    EXPECT_EQ (effect->SetChunk (elck, record.Get()), AAX_SUCCESS);
    EXPECT_EQ (effect->SetChunk (juce, record.Get()), AAX_SUCCESS);
    EXPECT_FLOAT_EQ (effect->Get ("Level").Value(), 0.125f);
    EXPECT_EQ (effect->ownChunksRead, 1);

    bool isEqual = false;
    EXPECT_EQ (effect->CompareWithChunk (StoredAs (record, juce).Get(), &isEqual), AAX_SUCCESS);
    EXPECT_TRUE (isEqual);

    effect->Release();
}
} // namespace
