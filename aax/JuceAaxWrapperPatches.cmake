# Checked replacements in the build's copy of JUCE's AAX wrapper: each passage must occur
# exactly once in the installed file, or the configure step stops (cmake/JucePatches.cmake).

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/JucePatches.cmake")

set(vellomaric_aax_wrapper_patches "${CMAKE_CURRENT_LIST_DIR}/JuceAaxWrapperPatches.cmake")

# ----------------------------------------------------------------------------------------
# The editor's message thread on Linux.
#
# The wrapper relies on the host's own message loop being JUCE's message thread, as it is on
# Windows and macOS. A Linux host has no such loop for us: nothing would dispatch JUCE's
# timers, repaints and X events, so the editor would neither tick nor paint. As JUCE's VST3
# wrapper does on Linux, every effect and GUI object holds the module's own message thread,
# which runs while any of them lives, and the host's calls into the editor (view contents,
# container, size, highlight and destruction) run under the message manager's lock.
#
# A host may create and destroy effects and GUIs on any of its threads, while JUCE counts its
# initialisers, and the wrapper its processors and the kind of plug-in it makes next, without
# a lock. So on Linux the module makes and destroys its effects, describes them, and takes
# and gives back JUCE and the message thread under one lock of its own. Other platforms keep
# the host's loop, which makes and destroys the objects on that one thread: there the lock is
# empty and JUCE's own initialiser stays.

set(message_thread_helpers [=[
#include "juce_AAX_Modifier_Injector.h"
#include "../utility/juce_LinuxMessageThread.h"

#include <mutex>
#include <optional>

namespace AAXClasses
{
   #if JUCE_LINUX || JUCE_BSD
    /** While it exists, no other thread makes or destroys an effect, describes one, or takes
        or gives back JUCE and the module's message thread; its own thread may take it again. */
    class ModuleLock
    {
    public:
        ModuleLock() : lock (getMutex()) {}

    private:
        static std::recursive_mutex& getMutex()
        {
            static std::recursive_mutex mutex;
            return mutex;
        }

        const std::scoped_lock<std::recursive_mutex> lock;
    };

    /** JUCE initialised and the module's message thread running, held by every effect and
        GUI object. The first holder starts the thread; when the last one goes the thread
        stops, and the host's thread, on which the object goes, becomes JUCE's message thread
        again for JUCE's shutdown that follows: the timers and windows JUCE then deletes
        belong to the thread that deletes them. Counting, starting and stopping are one step
        under the module's lock, so a holder made on one thread while the last goes on another
        either finds the thread running or starts a new one once the old one has stopped.
    */
    class ModuleJuce
    {
    public:
        ModuleJuce()
        {
            const ModuleLock lock;
            initialiser.emplace();

            if (numHolders++ == 0)
                thread = std::make_unique<juce::MessageThread>();
        }

        ~ModuleJuce()
        {
            const ModuleLock lock;

            if (--numHolders == 0)
            {
                thread.reset();

                if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating())
                    messageManager->setCurrentThreadAsMessageThread();
            }

            initialiser.reset();
        }

    private:
        static inline int numHolders = 0;
        static inline std::unique_ptr<juce::MessageThread> thread;

        std::optional<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    using HostCallLock = juce::MessageManagerLock;
   #else
    struct ModuleLock { ModuleLock() {} };
    using ModuleJuce = juce::ScopedJuceInitialiser_GUI;
    struct HostCallLock { HostCallLock() {} };
   #endif
}
]=])

function(vellomaric_patch_wrapper_message_thread text_variable file)
    set(text "${${text_variable}}")
    set(lock "const HostCallLock hostCallLock;")

    # JUCE's message thread opens the X display on itself, which needs JUCE's X declarations.
    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "#include \"../utility/juce_IncludeModuleHeaders.h\"\n"
        "#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1\n#include \"../utility/juce_IncludeModuleHeaders.h\"\n")
    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "#include \"juce_AAX_Modifier_Injector.h\"\n"
        "${message_thread_helpers}")

    # Both objects hold JUCE with the thread in place of JUCE's initialiser; the effect's
    # thread outlives its processor. Describing the effect needs JUCE but no thread.
    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "        std::unique_ptr<ContentWrapperComponent> component;\n        ScopedJuceInitialiser_GUI libraryInitialiser;\n"
        "        std::unique_ptr<ContentWrapperComponent> component;\n        ModuleJuce libraryInitialiser;\n")
    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "        ScopedJuceInitialiser_GUI libraryInitialiser;\n\n        std::unique_ptr<AudioProcessor> pluginInstance;\n"
        "        ModuleJuce libraryInitialiser;\n\n        std::unique_ptr<AudioProcessor> pluginInstance;\n")

    # Making an effect, its leaving the list of active ones, and describing the effect (which
    # makes a plug-in and initialises JUCE) each happen under the module's lock.
    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "        static AAX_CEffectParameters* AAX_CALLBACK Create()\n        {\n"
        "        static AAX_CEffectParameters* AAX_CALLBACK Create()\n        {\n            const ModuleLock moduleLock;\n\n")
    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "        ~JuceAAX_Processor() override\n        {\n"
        "        ~JuceAAX_Processor() override\n        {\n            const ModuleLock moduleLock;\n")
    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "    ScopedJuceInitialiser_GUI libraryInitialiser;\n\n    std::unique_ptr<const AAX_IFeatureInfo>"
        "    const AAXClasses::ModuleLock moduleLock;\n    ScopedJuceInitialiser_GUI libraryInitialiser;\n\n    std::unique_ptr<const AAX_IFeatureInfo>")

    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "        ~JuceAAX_GUI() override { DeleteViewContainer(); }\n"
        "        ~JuceAAX_GUI() override { ${lock} DeleteViewContainer(); }\n")
    vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
        "    void JuceAAX_GUI::CreateViewContents()\n    {\n"
        "    void JuceAAX_GUI::CreateViewContents()\n    {\n        ${lock}\n")

    foreach(entry_point IN ITEMS
            "void CreateViewContainer() override"
            "void DeleteViewContainer() override"
            "AAX_Result GetViewSize (AAX_Point* viewSize) const override"
            "AAX_Result SetControlHighlightInfo (AAX_CParamID paramID, AAX_CBoolean isHighlighted, AAX_EHighlightColor colour) override")
        vellomaric_replace_once_in("${vellomaric_aax_wrapper_patches}" text "${file}"
            "        ${entry_point}\n        {\n"
            "        ${entry_point}\n        {\n            ${lock}\n")
    endforeach()

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
