/*
 * Tests for AAX_CEffectGUI's lifecycle against a scripted host: attaching, assigning and removing
 * view containers, detaching and releasing. GuiHost scripts a host object that grants a
 * controller, a transport and the effect's parameters, plus two containers that report native
 * views 0xA and 0xB. RecordingGUI logs each view hook and each parameter update, together with
 * which host objects the base holds at that moment. The tests compare these event lists, the host
 * objects' reference counts and the live object count. CreateGui hands out exactly one reference,
 * so each test releases the GUI down to zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <AAX_CEffectGUI.h>
#include <AAX_Errors.h>
#include <AAX_IString.h>

#include "support/ScriptedAaxHost.h"

namespace
{
// Interface identifiers that the scripted objects grant, or that QueryInterface is probed with;
// they are used only as opaque keys.
constexpr AAX_GUID controllerV1 = AAX::GuidFromText ("9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E");
constexpr AAX_GUID transportV1 = AAX::GuidFromText ("5CEE4EF4-6337-4359-B63B-FE58DC36543A");
constexpr AAX_GUID effectParametersV1 = AAX::GuidFromText ("964E333D-334C-533F-C2C7-3834C3C23E3E");
constexpr AAX_GUID viewContainerV1 = AAX::GuidFromText ("22DA0BBC-D550-4D5E-8CC6-734483B8837F");
constexpr AAX_GUID guiInterface = AAX::GuidFromText ("964E323D-424C-5E1A-2227-282423222E1E");
constexpr AAX_GUID identityInterface = AAX::GuidFromText ("00000000-0000-0000-C000-000000000046");

// Entry numbers on the parameters interface that the script answers: the first reports the count,
// the second fetches an identifier by index and is also what the call log is filtered on.
constexpr int countParametersEntry = 6;
constexpr int fetchParameterIdAtEntry = 18;

/** A GUI whose view operations record what the base calls, with the base's state at that
    moment: which of its host objects it still holds.
*/
class RecordingGUI  : public AAX_CEffectGUI
{
public:
    // Holds a reference to GuiHost::events, so the GuiHost must outlive every call into the GUI.
    explicit RecordingGUI (std::vector<std::string>& eventsToUse) : events (eventsToUse) {}

    // Each hook records the holdings at call time, so a test can tell whether, for example, the
    // view was discarded before or after the host's objects were given back.
    void CreateViewContents() override    { events.push_back ("contents " + Holdings()); }
    void CreateViewContainer() override   { events.push_back ("container " + Holdings()); }
    void DeleteViewContainer() override   { events.push_back ("discard " + Holdings()); }

    // Called by the base once for each parameter identifier it fetches while a container is being
    // assigned.
    AAX_Result ParameterUpdated (AAX_CParamID identifier) override
    {
        events.push_back (std::string ("updated ") + identifier);
        return AAX_SUCCESS;
    }

    /** "[controller parameters view transport]", each present one by name. */
    std::string Holdings() const
    {
        // An example of the result with no container and no parameters interface: "[controller - -
        // transport]".
        std::string text = "[";
        text += mController != nullptr ? "controller" : "-";
        text += mEffectParameters != nullptr ? " parameters" : " -";
        text += mViewContainer != nullptr ? " view" : " -";
        text += mTransport != nullptr ? " transport]" : " -]";
        return text;
    }

private:
    std::vector<std::string>& events;
};

/** What the host offers the GUI on attach, and two containers with X-style native views. */
struct GuiHost
{
    /** Grants controller, transport and the effect's parameters with the identifiers given. */
    GuiHost()
    {
        object.Grant (controllerV1, "controller v1");
        object.Grant (transportV1, "transport v1");

        // Both answers read GuiHost fields at call time, so a test can change the reported count,
        // the count's result or the failing index before assigning a container.
        object.Grant (effectParametersV1, "parameters")
            .On<countParametersEntry> ([this] (int32_t* count) { *count = reportedCount; return countResult; })
            .On<fetchParameterIdAtEntry> ([this] (int32_t index, AAX_IString* identifier)
                                          {
                                              // The base is expected to skip this index and go on
                                              // with the rest: the "a failing fetch is skipped"
                                              // case still counts five fetches.
                                              if (index == failingIndex)
                                                  return AAX_ERROR_INVALID_PARAMETER_INDEX;

                                              identifier->Set (identifiers.at (static_cast<size_t> (index)).c_str());
                                              return AAX_SUCCESS;
                                          });

        // The distinct window values let tests tell which container's view pointer the GUI
        // currently holds.
        ScriptContainer (containerA, 0xA);
        ScriptContainer (containerB, 0xB);
    }

    static void ScriptContainer (ScriptedAax::Object& container, intptr_t window)
    {
        // Entry 3 reports the HWND container type, and entry 4 returns the window value cast to a
        // pointer.
        container.Grant (viewContainerV1, container.Name())
            .On<3> ([] { return int32_t { AAX_eViewContainer_Type_HWND }; })
            .On<4> ([window] { return reinterpret_cast<void*> (window); });
    }

    /** A new GUI object with the one reference its creator holds. */
    AAX_IACFEffectGUI* CreateGui()
    {
        // Kept as a non-owning pointer for inspecting the base's state; it dangles once the last
        // reference is released.
        gui = new RecordingGUI (events);
        auto* const pointer = static_cast<AAX_IACFEffectGUI*> (gui);
        // This is the creator's only reference; the Release that brings the count to zero destroys
        // the GUI.
        pointer->AddRef();
        return pointer;
    }

    /** A new GUI, attached and showing its view in container A, its events cleared. */
    AAX_IACFEffectGUI* CreateShowingGui()
    {
        auto* const pointer = CreateGui();
        pointer->AttachToHost (object.Unknown());
        pointer->AssignViewContainer (containerA.Unknown());
        // Clearing here means a test sees only the events caused by what it does next.
        events.clear();
        return pointer;
    }

    // Declared before the references bound into it, because members are initialized in declaration
    // order.
    ScriptedAax::Host host;
    ScriptedAax::Object& object = host.AddObject ("host");
    ScriptedAax::Object& containerA = host.AddObject ("container A");
    ScriptedAax::Object& containerB = host.AddObject ("container B");

    std::vector<std::string> identifiers { "vmLevel", "vmDrive", "vmHPF", "vmEnable", "vmKey" };
    int32_t reportedCount = 5;
    int32_t countResult = AAX_SUCCESS;
    int32_t failingIndex = -1;

    std::vector<std::string> events;
    RecordingGUI* gui = nullptr;
};

using Events = std::vector<std::string>;

// The updates produced by assigning a container with the default five identifiers and no failing
// fetch.
const Events allFiveUpdated { "updated vmLevel", "updated vmDrive", "updated vmHPF", "updated vmEnable", "updated vmKey" };

Events Concatenated (std::initializer_list<Events> parts)
{
    Events all;

    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());

    return all;
}

//==============================================================================
TEST (AAX_CEffectGUI, AttachAsksForTheHostsObjectsAndBuildsTheContentsOnce)
{
    GuiHost h;
    auto* gui = h.CreateGui();

    EXPECT_EQ (gui->AttachToHost (h.object.Unknown()), AAX_SUCCESS);
    // Attaching builds the contents exactly once, and it does so with no view container, so the
    // container getters below still report null and zero.
    EXPECT_EQ (h.events, (Events { "contents [controller parameters - transport]" }));
    EXPECT_EQ (h.gui->GetEffectParameters(), h.object.Granted (effectParametersV1).Pointer());
    EXPECT_EQ (h.gui->GetViewContainer(), nullptr);
    EXPECT_EQ (h.gui->GetViewContainerType(), 0);
    EXPECT_EQ (h.gui->GetViewContainerPtr(), nullptr);

    EXPECT_EQ (gui->DetachFromHost(), AAX_SUCCESS);
    // Zero references on the host object shows that detaching gave back every interface the attach
    // obtained.
    EXPECT_EQ (h.object.References(), 0);
    EXPECT_EQ (gui->Release(), 0u);
}

TEST (AAX_CEffectGUI, DetachingWithAContainerDiscardsTheViewBeforeGivingAnythingBack)
{
    // Compared at the end to show that the GUI and every proxy it created were destroyed.
    const auto liveBefore = AAX::liveObjectCount.load();
    GuiHost h;
    auto* gui = h.CreateShowingGui();

    EXPECT_EQ (gui->DetachFromHost(), AAX_SUCCESS);
    // The discard hook runs while everything is still held; only after it are the objects given
    // back.
    EXPECT_EQ (h.events, (Events { "discard [controller parameters view transport]" }));
    EXPECT_EQ (h.gui->Holdings(), "[- - - -]");
    EXPECT_EQ (h.object.References(), 0);

    // Detaching again finds nothing left to give back.
    EXPECT_EQ (gui->DetachFromHost(), AAX_SUCCESS);
    EXPECT_EQ (gui->Release(), 0u);
    EXPECT_EQ (AAX::liveObjectCount.load(), liveBefore);
}

TEST (AAX_CEffectGUI, WithoutTheEffectsParametersDetachAndDestructionCallNothingThroughNull)
{
    struct Case
    {
        const char* name;
        bool withHost;
        bool detach;
    };

    const Case cases[] {
        { "null host, detached, released", false, true },
        { "null host, released", false, false },
        { "host refusing the parameters, detached, released", true, true },
        { "host refusing the parameters, released", true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuiHost h;
        h.object.Refuse (effectParametersV1);
        auto* gui = h.CreateGui();

        // A null host is refused with NOT_INITIALIZED, while a host that merely refuses the
        // parameters interface still attaches successfully.
        EXPECT_EQ (gui->AttachToHost (c.withHost ? h.object.Unknown() : nullptr),
                   c.withHost ? AAX_SUCCESS : AAX_ERROR_NOT_INITIALIZED);
        EXPECT_EQ (h.gui->GetEffectParameters(), nullptr);

        // The view still works; it only hears of no parameters.
        EXPECT_EQ (gui->AssignViewContainer (h.containerA.Unknown()), AAX_SUCCESS);
        gui->AssignViewContainer (nullptr);

        if (c.detach)
        {
            EXPECT_EQ (gui->DetachFromHost(), AAX_SUCCESS);
        }

        EXPECT_EQ (gui->Release(), 0u);
        EXPECT_EQ (h.object.References(), 0);

        // Without a host no contents are built and no transport is held, but in every case the
        // controller is present when the view is built and when it is discarded.
        const auto contents = c.withHost ? Events { "contents [controller - - transport]" } : Events {};
        const auto container = c.withHost ? "container [controller - view transport]" : "container [controller - view -]";
        const auto discard = c.withHost ? "discard [controller - view transport]" : "discard [controller - view -]";
        EXPECT_EQ (h.events, Concatenated ({ contents, { container, discard } }));
    }
}

TEST (AAX_CEffectGUI, AttachingAgainWithoutADetachGivesBackWhatTheFirstAttachTook)
{
    GuiHost h;
    auto* gui = h.CreateGui();

    EXPECT_EQ (gui->AttachToHost (h.object.Unknown()), AAX_SUCCESS);
    const auto heldOnce = h.object.References();
    EXPECT_EQ (gui->AttachToHost (h.object.Unknown()), AAX_SUCCESS);
    // An unchanged count means the second attach first released what the first attach took, rather
    // than holding both.
    EXPECT_EQ (h.object.References(), heldOnce);

    gui->DetachFromHost();
    EXPECT_EQ (h.object.References(), 0);
    gui->Release();
}

TEST (AAX_CEffectGUI, TakingAwayAContainerThatWasNeverAssignedStillDiscardsTheView)
{
    GuiHost h;
    auto* gui = h.CreateGui();
    gui->AttachToHost (h.object.Unknown());
    h.events.clear();

    // Removing a container succeeds and runs the discard hook even though no container was ever
    // assigned.
    EXPECT_EQ (gui->AssignViewContainer (nullptr), AAX_SUCCESS);
    EXPECT_EQ (h.events, (Events { "discard [controller parameters - transport]" }));

    gui->DetachFromHost();
    gui->Release();
}

TEST (AAX_CEffectGUI, ANewContainerReplacesTheOldOneOnlyOnceBuiltAndWithoutDiscardingTheView)
{
    GuiHost h;
    auto* gui = h.CreateGui();
    gui->AttachToHost (h.object.Unknown());
    h.events.clear();

    EXPECT_EQ (gui->AssignViewContainer (h.containerA.Unknown()), AAX_SUCCESS);
    EXPECT_EQ (h.gui->GetViewContainerPtr(), reinterpret_cast<void*> (intptr_t { 0xA }));

    // While B's proxy is being built, the GUI still holds A's and can still reach A's view.
    std::vector<void*> viewsWhileBuilding;
    // The hook runs on each query made to container B, recording what the GUI can reach at that
    // moment.
    h.containerB.whileQueried = [&h, &viewsWhileBuilding] (const AAX_GUID&) { viewsWhileBuilding.push_back (h.gui->GetViewContainerPtr()); };

    EXPECT_EQ (gui->AssignViewContainer (h.containerB.Unknown()), AAX_SUCCESS);
    EXPECT_EQ (h.gui->GetViewContainerPtr(), reinterpret_cast<void*> (intptr_t { 0xB }));
    EXPECT_EQ (h.gui->GetViewContainerType(), AAX_eViewContainer_Type_HWND);
    // Two queries to B both still saw A's view, so the old proxy is dropped only after the new one
    // is complete.
    EXPECT_EQ (viewsWhileBuilding, std::vector<void*> (2, reinterpret_cast<void*> (intptr_t { 0xA })));
    h.containerB.whileQueried = nullptr;

    const Events built { "container [controller parameters view transport]" };
    // No discard appears between the two assignments; each assignment rebuilds the container and
    // then sends every parameter update again.
    EXPECT_EQ (h.events, Concatenated ({ built, allFiveUpdated, built, allFiveUpdated }));

    gui->DetachFromHost();
    gui->Release();
}

TEST (AAX_CEffectGUI, AssigningAContainerTellsTheViewOfEveryParameterItCanFetch)
{
    struct Case
    {
        const char* name;
        int32_t reportedCount;
        int32_t countResult;
        int32_t failingIndex;
        Events updates;
        int fetches;
    };

    const Case cases[] {
        { "five parameters", 5, AAX_SUCCESS, -1, allFiveUpdated, 5 },
        { "a failing fetch is skipped", 5, AAX_SUCCESS, 2,
          { "updated vmLevel", "updated vmDrive", "updated vmEnable", "updated vmKey" }, 5 },
        { "count fails", 5, AAX_ERROR_UNIMPLEMENTED, -1, {}, 0 },
        { "count is negative", -3, AAX_SUCCESS, -1, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuiHost h;
        h.reportedCount = c.reportedCount;
        h.countResult = c.countResult;
        h.failingIndex = c.failingIndex;

        auto* gui = h.CreateGui();
        gui->AttachToHost (h.object.Unknown());
        h.events.clear();
        h.host.log.Clear();

        gui->AssignViewContainer (h.containerA.Unknown());

        EXPECT_EQ (h.events, Concatenated ({ { "container [controller parameters view transport]" }, c.updates }));

        int fetches = 0;

        // Counts the identifier fetches in the call log. A failing count or a negative count leads
        // to no fetch at all, while a failing fetch is still counted.
        for (const auto& call : h.host.log.calls)
            fetches += call.interfaceName == "parameters" && call.entry == fetchParameterIdAtEntry ? 1 : 0;

        EXPECT_EQ (fetches, c.fetches);

        gui->DetachFromHost();
        gui->Release();
    }
}

TEST (AAX_CEffectGUI, AnswersTheGuiInterfaceAndTheIdentityAndRefusesTheRest)
{
    GuiHost h;
    auto* gui = h.CreateGui();

    void* out = nullptr;
    EXPECT_EQ (gui->QueryInterface (guiInterface, &out), 0);
    EXPECT_EQ (out, gui);
    // The count is three: the creator's reference, the one the successful query added, and this
    // AddRef.
    EXPECT_EQ (gui->AddRef(), 3u);   // the creator's reference and the query's

    out = nullptr;
    EXPECT_EQ (gui->QueryInterface (identityInterface, &out), 0);
    ASSERT_NE (out, nullptr);
    // The identity query returns an object other than the GUI pointer. Its Release reporting 3
    // means that query also added a reference to the shared count, which this Release then takes
    // back.
    EXPECT_NE (out, static_cast<void*> (gui));
    EXPECT_EQ (static_cast<IACFUnknown*> (out)->Release(), 3u);

    out = gui;
    // An interface the GUI does not implement fails with this code and also clears the out
    // pointer, which was set to a non-null value beforehand.
    EXPECT_EQ (gui->QueryInterface (effectParametersV1, &out), static_cast<int32_t> (0x80000004));
    EXPECT_EQ (out, nullptr);

    // A null out pointer is refused for every interface, the GUI's own ones included.
    for (const auto& iid : { guiInterface, identityInterface, effectParametersV1 })
        EXPECT_EQ (gui->QueryInterface (iid, nullptr), static_cast<int32_t> (0x80000004)) << ScriptedAax::GuidText (iid);

    // The first two Releases take back the references added by the AddRef and the first query; the
    // third drops the creator's reference, and the count reaches zero.
    gui->Release();
    gui->Release();
    EXPECT_EQ (gui->Release(), 0u);
}

TEST (AAX_CEffectGUI, TheBasesOwnOperationsAnswerTheirFixedResults)
{
    GuiHost h;
    auto* gui = h.CreateGui();
    AAX_Point size { -1.0f, -2.0f };

    EXPECT_EQ (gui->HandleNotification (0x41424344, nullptr, 0), AAX_SUCCESS);
    // GetViewSize reports success but leaves the point untouched, so the size still holds its
    // preset values.
    EXPECT_EQ (static_cast<AAX_CEffectGUI*> (h.gui)->GetViewSize (&size), AAX_SUCCESS);
    EXPECT_EQ (size.vert, -1.0f);
    EXPECT_EQ (size.horz, -2.0f);
    EXPECT_EQ (gui->ReservedOperationA(), AAX_SUCCESS);
    EXPECT_EQ (gui->ReservedOperationB(), AAX_SUCCESS);
    EXPECT_EQ (static_cast<AAX_CEffectGUI*> (h.gui)->AAX_CEffectGUI::ParameterUpdated ("vmLevel"), AAX_SUCCESS);
    // Of the reserved operations, only C reports an error, NULL_OBJECT; the other base operations
    // all return success.
    EXPECT_EQ (gui->ReservedOperationC(), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (gui->SetControlHighlightInfo ("vmLevel", 1, AAX_eHighlightColor_Red), AAX_SUCCESS);

    gui->Release();
}

TEST (AAX_CEffectGUI, ReleasingAnAttachedGuiGivesBackEverythingWithoutDiscardingTheView)
{
    const auto liveBefore = AAX::liveObjectCount.load();
    GuiHost h;
    auto* gui = h.CreateShowingGui();

    // Releasing while attached and showing gives back every host reference and destroys the GUI
    // without running any hook, so no discard event is recorded.
    EXPECT_EQ (gui->Release(), 0u);
    EXPECT_EQ (h.events, Events {});
    EXPECT_EQ (h.object.References(), 0);
    EXPECT_EQ (AAX::liveObjectCount.load(), liveBefore);
}
} // namespace
