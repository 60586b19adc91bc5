// A plug-in's windows live in a host process, and hosts install an X error handler that
// logs and carries on; JUCE installs one only for stand-alone applications. Without one,
// Xlib ends the whole test process at the first harmless error, for example a window
// property naming an atom that no window manager has registered on a bare virtual display.

#include <gtest/gtest.h>

#if defined (__linux__)
 #include <dlfcn.h>

namespace
{
    int ignoreXError (void*, void*)
    {
        return 0;
    }

    class TolerantXErrors : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            // Bound at run time, as JUCE binds Xlib, so the tests need no X library to link.
            if (auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
            {
                using Handler = int (*) (void*, void*);
                using SetHandler = Handler (*) (Handler);

                if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (xlib, "XSetErrorHandler")))
                    setHandler (ignoreXError);
            }
        }
    };

    [[maybe_unused]] auto* const tolerantXErrors = ::testing::AddGlobalTestEnvironment (new TolerantXErrors());
}
#endif
