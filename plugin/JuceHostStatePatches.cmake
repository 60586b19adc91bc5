# Checked replacements in the build's copies of JUCE's code that would change what the host's
# process keeps once for all its code: JUCE's core start-up (juce_posix_SharedCode.h, and on
# Windows juce_win32_SystemStats.cpp), its Linux file services (juce_linux_Files.cpp), its X11
# window system (juce_linux_XWindowSystem.cpp) and the VST3 interface code's identifier
# generator (funknown.cpp). A module lives in the host's process and leaves every such value as
# the host set it, not even changing it for a moment.
#
# ----------------------------------------------------------------------------------------
# The limit on open files.
#
# JUCE's start-up raises the process's soft limit on open files to 8192 where it is lower, and
# sets the hard limit to the same value: a host started with 1024:16384 kept 8192:8192 after
# loading the module, and an unprivileged process can never raise its hard limit again. The
# module opens a handful of files; the limits are the host's to choose, so they are left alone.
#
# ----------------------------------------------------------------------------------------
# A child process left to the host (Linux).
#
# JUCE opens a page or document (the maker's site, from the About box) by starting the
# system's opener as a child of the process and never waiting for it: the host was left a
# finished child of ours to reap, which a host that waits for any of its children gets in
# place of its own. The opener now starts from a short-lived child that JUCE waits for at
# once, so the opener itself belongs to the system, and the forked copies of the host leave
# with _exit rather than running the host's exit handlers.
#
# ----------------------------------------------------------------------------------------
# A desktop settings query left to the host (Linux).
#
# JUCE's X11 window system asks the desktop's settings programs (gsettings, dconf) for the
# theme and the scale factor, waits 200 ms for each answer and otherwise gives up on it and
# lets the program run on: the host was left a child of ours, running and then finished, to
# reap. A query that outlasts its time is now ended and reaped when JUCE gives up on it.
#
# ----------------------------------------------------------------------------------------
# The system's timer resolution (Windows).
#
# JUCE's high-resolution counter raises the system's timer resolution to 1 ms when the module
# loads, for its timers and waits, and never lowers it. The module keeps the raised resolution
# while it is loaded, so its editor's timers keep their rate, and ends it when it unloads.
#
# ----------------------------------------------------------------------------------------
# The C library's random numbers (Linux).
#
# The VST3 interface code gives each module's object class a random identifier when it loads,
# which it drew from the C library's generator after reseeding it: a host that seeded rand()
# for its own use got another sequence afterwards. The identifier now comes from a generator
# of the module's own, seeded as before by the identifier's address.
#
# ----------------------------------------------------------------------------------------
# The X error handler (Linux).
#
# When the module's message thread opens its X connection, JUCE checks whether the server
# shares image memory with it, and caught the check's refusals by putting its own handler in
# place of the process's for the duration. Xlib keeps one handler for the whole process: every
# X error of the host's own threads meanwhile went to the module's handler and was lost to the
# host. The refusals are now caught on the module's own connection, which takes over turning
# that connection's errors from the wire into events for the duration of the check, and the
# process's handler is never touched. The check reaches the same answer; where that hook
# cannot be found, shared memory is taken as unavailable and images are sent the plain way.

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/JucePatches.cmake")

set(vellomaric_host_state_patches "${CMAKE_CURRENT_LIST_DIR}/JuceHostStatePatches.cmake")

function(vellomaric_patch_open_file_limit text_variable file)
    set(text "${${text_variable}}")

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
static MaxNumFileHandlesInitialiser maxNumFileHandlesInitialiser;
]=]
        [=[
// A plug-in never changes its host's limits on open files: they are the host's to choose, and
// a hard limit once lowered can never be raised again by an unprivileged process.
]=])

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

function(vellomaric_patch_document_opening text_variable file)
    set(text "${${text_variable}}")

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
    const auto cpid = fork();

    if (cpid == 0)
    {
        setsid();

        // Child process
        execve (argv[0], (char**) argv, environ);
        exit (0);
    }

    return cpid >= 0;
]=]
        [=[
    // The opener runs in a grandchild, which the system adopts once the child that started it
    // has ended; that child is waited for here at once, so the host is left no child of ours.
    const auto cpid = fork();

    if (cpid == 0)
    {
        setsid();

        if (fork() == 0)
            execve (argv[0], (char**) argv, environ);

        _exit (0);
    }

    if (cpid < 0)
        return false;

    while (waitpid (cpid, nullptr, 0) < 0 && errno == EINTR) {}
    return true;
]=])

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

function(vellomaric_patch_timer_period text_variable file)
    set(text "${${text_variable}}")

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
       #if JUCE_WIN32_TIMER_PERIOD > 0
        [[maybe_unused]] auto res = timeBeginPeriod (JUCE_WIN32_TIMER_PERIOD);
        jassert (res == TIMERR_NOERROR);
       #endif
]=]
        [=[
       #if JUCE_WIN32_TIMER_PERIOD > 0
        timerPeriodBegun = timeBeginPeriod (JUCE_WIN32_TIMER_PERIOD) == TIMERR_NOERROR;
        jassert (timerPeriodBegun);
       #endif
]=])

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
    int64 hiResTicksPerSecond, hiResTicksOffset;
    double hiResTicksScaleFactor;
};
]=]
        [=[
    // The timer resolution is the whole system's: the module ends the raise it began when it
    // unloads, so that the host does not keep it, and its cost, after the plug-in is gone.
    ~HiResCounterHandler()
    {
       #if JUCE_WIN32_TIMER_PERIOD > 0
        if (timerPeriodBegun)
            timeEndPeriod (JUCE_WIN32_TIMER_PERIOD);
       #endif
    }

    int64 hiResTicksPerSecond, hiResTicksOffset;
    double hiResTicksScaleFactor;
    bool timerPeriodBegun = false;
};
]=])

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

function(vellomaric_patch_fuid_generation text_variable file)
    set(text "${${text_variable}}")

    # The copy lives apart from its neighbours, which it finds from the SDK's root instead.
    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[#include "funknown.h"]=] [=[#include "pluginterfaces/base/funknown.h"]=])
    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[#include "fstrdefs.h"]=] [=[#include "pluginterfaces/base/fstrdefs.h"]=])

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
	srand ((size_t)this);
	for (int32 i = 0; i < 16; i++)
		data[i] = static_cast<unsigned char>(rand ());
	return true;
]=]
        [=[
	// The C library's generator is the host's: the identifier comes from one of our own.
	unsigned int seed = static_cast<unsigned int> ((size_t)this);
	for (int32 i = 0; i < 16; i++)
		data[i] = static_cast<unsigned char>(rand_r (&seed));
	return true;
]=])

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

function(vellomaric_patch_x11_settings_queries text_variable file)
    set(text "${${text_variable}}")

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
//=============================== X11 - Error Handling =========================
]=]
        [=[
//==============================================================================
/*  A query of the desktop's settings that is still running when JUCE stops waiting for it
    is ended and reaped as it goes: the host's process is never left a child of the module's. */
struct ReapedChildProcess  : public ChildProcess
{
    ~ReapedChildProcess()
    {
        if (isRunning())
        {
            kill();
            waitForProcessToFinish (-1);
        }
    }
};

//=============================== X11 - Error Handling =========================
]=])

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
            ChildProcess dconf;
]=]
        [=[
            ReapedChildProcess dconf;
]=])

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
            // Other gnome based distros now use gsettings for a global scale factor
            ChildProcess gsettings;
]=]
        [=[
            // Other gnome based distros now use gsettings for a global scale factor
            ReapedChildProcess gsettings;
]=])

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
        ChildProcess gsettings;

        if (File ("/usr/bin/gsettings").existsAsFile()
            && gsettings.start ("/usr/bin/gsettings get org.gnome.desktop.interface gtk-theme", ChildProcess::wantStdOut))
]=]
        [=[
        ReapedChildProcess gsettings;

        if (File ("/usr/bin/gsettings").existsAsFile()
            && gsettings.start ("/usr/bin/gsettings get org.gnome.desktop.interface gtk-theme", ChildProcess::wantStdOut))
]=])

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

function(vellomaric_patch_x11_shm_check text_variable file)
    set(text "${${text_variable}}")

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
     extern "C" int errorTrapHandler (Display*, XErrorEvent* err);
     extern "C" int errorTrapHandler (Display*, XErrorEvent* err)
     {
         trappedErrorCode = err->error_code;
         return 0;
     }
]=]
        [=[
     // Xlib keeps one error handler for the whole process, and it is the host's. The check's
     // refusals are caught on the module's own connection instead: for the duration of the
     // check that connection turns each error from the wire into an event through the routine
     // below, which keeps its code and hands it to no handler. The wire form is Xlib's xError,
     // passed on untouched.
     using WireToError = Bool (*) (::Display*, XErrorEvent*, void*);

     static Bool trapConnectionError (::Display*, XErrorEvent* err, void*)
     {
         trappedErrorCode = err->error_code;
         return False;
     }

     class ConnectionErrorTrap
     {
     public:
         explicit ConnectionErrorTrap (::Display* d)  : display (d)
         {
             if (auto* xLib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
             {
                 setWireToError = reinterpret_cast<SetWireToError> (dlsym (xLib, "XESetWireToError"));
                 dlclose (xLib);
             }

             if (setWireToError != nullptr)
                 for (int code = 1; code < numErrorCodes; ++code)
                     previous[(size_t) code] = setWireToError (display, code, trapConnectionError);
         }

         ~ConnectionErrorTrap()
         {
             if (setWireToError != nullptr)
                 for (int code = 1; code < numErrorCodes; ++code)
                     setWireToError (display, code, previous[(size_t) code]);
         }

         bool isTrapping() const noexcept   { return setWireToError != nullptr; }

     private:
         using SetWireToError = WireToError (*) (::Display*, int, WireToError);
         static constexpr int numErrorCodes = 256;

         ::Display* display;
         SetWireToError setWireToError = nullptr;
         std::array<WireToError, numErrorCodes> previous {};

         JUCE_DECLARE_NON_COPYABLE (ConnectionErrorTrap)
     };
]=])

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
                 if (X11Symbols::getInstance()->xShmQueryVersion (display, &major, &minor, &pixmaps))
                 {
                     trappedErrorCode = 0;
                     auto oldHandler = X11Symbols::getInstance()->xSetErrorHandler (errorTrapHandler);
]=]
        [=[
                 ConnectionErrorTrap trap (display);

                 if (trap.isTrapping() && X11Symbols::getInstance()->xShmQueryVersion (display, &major, &minor, &pixmaps))
                 {
                     trappedErrorCode = 0;
]=])

    vellomaric_replace_once_in("${vellomaric_host_state_patches}" text "${file}"
        [=[
                         X11Symbols::getInstance()->xSetErrorHandler (oldHandler);
]=]
        [=[
                         // Every refusal of the check's requests arrives before the trap ends.
                         X11Symbols::getInstance()->xSync (display, False);
]=])

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
