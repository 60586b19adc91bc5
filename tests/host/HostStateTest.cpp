#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "support/AaxModuleHost.h"
#include "support/Vst3ModuleLibrary.h"

#if defined (_WIN32)
 #include <mmsystem.h>
#else
 #include <sys/resource.h>

 #include "RefusedXRequests.h"
#endif

/*  What a module leaves of the process it is loaded into. Each module is loaded, makes an
    effect, releases it and is unloaded, as a host scans and uses it, while the host watches the
    values that Windows, the C library and Xlib keep once for the whole process. This host has
    no JUCE of its own, so the module is the only code here that might touch them.
*/
namespace
{
//==============================================================================
/** One module's whole life in a host: load, one effect made and released, unload. */
struct ModuleUse
{
    const char* name;
    std::function<void()> run;
};

void UseVst3Module()
{
    using namespace Steinberg;

    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    Vst::IComponent* component = nullptr;

    for (int32 i = 0; i < module.factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info;

        if (module.factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            module.factory->createInstance (info.cid, Vst::IComponent_iid, reinterpret_cast<void**> (&component));
    }

    ASSERT_NE (component, nullptr);
    EXPECT_EQ (component->initialize (nullptr), kResultOk);
    EXPECT_EQ (component->terminate(), kResultOk);
    EXPECT_EQ (component->release(), 0u);
}

void UseAaxModule()
{
    ScriptedAax::ServicesHost services;
    ScriptedAax::LoadedModule module (VELLOMARIC_AAX_BINARY);
    ASSERT_EQ (module.Startup (services.root.Unknown()), 0);

    {
        ScriptedAax::RegistrationHost registration;
        IACFUnknown* pluginDefinition = nullptr;
        ASSERT_EQ (module.RegisterPlugin (registration.Definition(), &pluginDefinition), 0);

        using Create = IACFUnknown* (*)();
        auto* const effect = reinterpret_cast<Create> (registration.description.procedures.at (0))();
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (effect->AddRef(), 1u);
        EXPECT_EQ (effect->Release(), 0u);
    }

    EXPECT_EQ (module.Shutdown (nullptr), 0);
}

const ModuleUse moduleUses[] { { "Vst3", UseVst3Module }, { "Aax", UseAaxModule } };

class ModuleLife  : public ::testing::TestWithParam<ModuleUse> {};

std::string NameOf (const ::testing::TestParamInfo<ModuleUse>& info)   { return info.param.name; }
void PrintTo (const ModuleUse& use, std::ostream* out)                 { *out << use.name; }

//==============================================================================
/** The next numbers of the C library's generator after the host seeded it. */
std::vector<int> RandomNumbersAfterSeeding (unsigned int seed)
{
    std::srand (seed);
    std::vector<int> numbers (8);

    for (auto& n : numbers)
        n = std::rand();

    return numbers;
}

TEST_P (ModuleLife, LeavesTheHostsRandomNumbersAsItSeededThem)
{
    constexpr unsigned int hostSeed = 20261213;
    const auto expected = RandomNumbersAfterSeeding (hostSeed);

    std::srand (hostSeed);
    GetParam().run();

    std::vector<int> afterwards (expected.size());

    for (auto& n : afterwards)
        n = std::rand();

    EXPECT_EQ (afterwards, expected);
}

#if ! defined (_WIN32)
//==============================================================================
/** The host's limits on open files, soft and hard. */
std::pair<rlim_t, rlim_t> OpenFileLimits()
{
    rlimit limits {};
    getrlimit (RLIMIT_NOFILE, &limits);
    return { limits.rlim_cur, limits.rlim_max };
}

TEST_P (ModuleLife, LeavesTheHostsLimitsOnOpenFiles)
{
    // A desktop session's soft limit, under a hard limit the host may raise it to later.
    rlimit lowered {};
    ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &lowered), 0);
    lowered.rlim_cur = std::min<rlim_t> (1024, lowered.rlim_max);
    ASSERT_EQ (setrlimit (RLIMIT_NOFILE, &lowered), 0);

    const auto before = OpenFileLimits();
    GetParam().run();
    const auto after = OpenFileLimits();

    EXPECT_EQ (after.first, before.first) << "soft limit";
    EXPECT_EQ (after.second, before.second) << "hard limit";
}

TEST_P (ModuleLife, LeavesEveryXErrorOfTheHostsToTheHostsHandler)
{
    RefusedXRequests refused;

    if (! refused.isOpen())
        GTEST_SKIP() << "no X display";

    refused.waitForMore (20);
    GetParam().run();
    refused.waitForMore (20);
    refused.stop();

    // The module's message thread opened a display of its own and set it up meanwhile.
    EXPECT_EQ (refused.seen(), refused.made());
}
#endif

#if defined (_WIN32)
//==============================================================================
/** The system's timer resolution, which a process raises with timeBeginPeriod and must lower
    again with timeEndPeriod. Windows does not say who raised it, so this host counts the calls:
    their entries in winmm jump to the counters below for the whole run (the host itself needs
    neither). */
namespace TimerPeriods
{
    std::atomic<int> begun { 0 }, ended { 0 };

    MMRESULT WINAPI Begin (UINT)   { ++begun; return TIMERR_NOERROR; }
    MMRESULT WINAPI End (UINT)     { ++ended; return TIMERR_NOERROR; }

    void* Entry (const char* name)
    {
        return reinterpret_cast<void*> (GetProcAddress (LoadLibraryA ("winmm.dll"), name));
    }

    void Redirect (const char* name, MMRESULT (WINAPI* counter) (UINT))
    {
        // mov rax, counter; jmp rax
        unsigned char jump[12] { 0x48, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xe0 };
        const auto target = reinterpret_cast<uintptr_t> (counter);
        std::memcpy (jump + 2, &target, sizeof (target));

        auto* const entry = Entry (name);
        DWORD protection = 0;
        VirtualProtect (entry, sizeof (jump), PAGE_EXECUTE_READWRITE, &protection);
        std::memcpy (entry, jump, sizeof (jump));
        VirtualProtect (entry, sizeof (jump), protection, &protection);
        FlushInstructionCache (GetCurrentProcess(), entry, sizeof (jump));
    }

    /** Counts from now on; true once a call through each entry has reached its counter. */
    bool Watch()
    {
        static const bool watching = []
        {
            Redirect ("timeBeginPeriod", &Begin);
            Redirect ("timeEndPeriod", &End);

            using Call = MMRESULT (WINAPI*) (UINT);
            reinterpret_cast<Call> (Entry ("timeBeginPeriod")) (1);
            reinterpret_cast<Call> (Entry ("timeEndPeriod")) (1);
            return begun == 1 && ended == 1;
        }();

        begun = 0;
        ended = 0;
        return watching;
    }
}

TEST_P (ModuleLife, EndsEveryRaiseOfTheSystemTimerResolutionBeforeItUnloads)
{
    ASSERT_TRUE (TimerPeriods::Watch());
    GetParam().run();

    EXPECT_EQ (TimerPeriods::ended, TimerPeriods::begun) << TimerPeriods::begun << " begun";
}
#endif

INSTANTIATE_TEST_SUITE_P (HostState, ModuleLife, ::testing::ValuesIn (moduleUses), NameOf);
} // namespace
