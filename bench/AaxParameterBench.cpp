#include <benchmark/benchmark.h>

#include <AAX_CChunkDataParser.h>
#include <AAX_CLinearTaperDelegate.h>
#include <AAX_CNumberDisplayDelegate.h>
#include <AAX_CParameter.h>
#include <AAX_VAutomationDelegate.h>
#include <AAX_VTransport.h>

#include <cstring>
#include <vector>

namespace
{
// The host's automation and play-head queries reach these on its real-time threads.

void commitNormalized (benchmark::State& state)
{
    AAX_VAutomationDelegate delegate (nullptr);
    AAX_CParameter<float> parameter ("vmLevel", AAX_CString ("Level"), 0.5f,
                                     AAX_CLinearTaperDelegate<float, 0>(), AAX_CNumberDisplayDelegate<float, 3, 0>(), true);
    parameter.AssignAutomationDelegate (&delegate);
    double position = 0.0;

    for (auto _ : state)
    {
        position = position < 1.0 ? position + 0.001 : 0.0;
        parameter.CommitNormalized (position);
        benchmark::DoNotOptimize (parameter.Normalized());
    }
}

void stepAtNormalized (benchmark::State& state)
{
    AAX_CParameter<float> parameter ("vmKey", AAX_CString ("Key"), 0.8f,
                                     AAX_CLinearTaperDelegate<float, 0>(), AAX_CNumberDisplayDelegate<float, 3, 0>(), true);
    parameter.SetNumberOfSteps (1001);
    double position = 0.0;

    for (auto _ : state)
    {
        position = position < 1.0 ? position + 0.001 : 0.0;
        benchmark::DoNotOptimize (parameter.StepAtNormalized (position));
    }
}

void transportQuery (benchmark::State& state)
{
    AAX_VTransport transport (nullptr);
    int64_t samples = 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (transport.GetTimelineSelectionStartPosition (&samples));
}

// A host hands back a stored 'elck' chunk of the given data size in which every four bytes
// start an entry, the most the reader can be made to keep: at the 1 MiB it reads, and past it.
void loadControlsChunk (benchmark::State& state)
{
    constexpr size_t header = 56;
    const auto dataSize = static_cast<int32_t> (state.range (0));
    std::vector<unsigned char> record (header + static_cast<size_t> (dataSize), 0);
    std::memcpy (record.data(), &dataSize, sizeof (dataSize));
    std::memset (record.data() + header, 1, 4);

    for (auto _ : state)
    {
        AAX_CChunkDataParser parser;
        parser.LoadChunk (reinterpret_cast<const ChunkRecord*> (record.data()), record.size());
        state.counters["entries"] = static_cast<double> (parser.Entries().size());
    }
}
} // namespace

BENCHMARK (loadControlsChunk)->Arg (1 << 20)->Arg (80000000)->Unit (benchmark::kMillisecond);
BENCHMARK (commitNormalized);
BENCHMARK (stepAtNormalized);
BENCHMARK (transportQuery);
