/*
 * Sends a synthetic key press to an X window over a display connection of its own. The key is
 * named by its keysym text, and the call returns an empty string on success or the reason it
 * failed.
 */
#include "XKeyPress.h"

#include <X11/Xlib.h>

std::string XKeyPress::send (void* nativeWindow, const char* keysymName)
{
    auto* const display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return "no X display";

    // The native window arrives as a pointer and is converted back to an X window id through an
    // integer.
    const auto window = static_cast<Window> (reinterpret_cast<uintptr_t> (nativeWindow));
    const auto keycode = XKeysymToKeycode (display, XStringToKeysym (keysymName));
    std::string failure;

    // A keycode of 0 means the name is unknown or no key in the current keymap produces it.
    if (keycode == 0)
    {
        failure = std::string ("no key gives ") + keysymName;
    }
    else
    {
        XEvent event {};
        event.xkey.type = KeyPress;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow (display);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = keycode;

        // Only a KeyPress is sent, never a release, and XSendEvent returns 0 when the event cannot
        // be sent.
        if (XSendEvent (display, window, True, KeyPressMask, &event) == 0)
            failure = "the X server refused the event";
    }

    XCloseDisplay (display);   // flushes the event to the server
    return failure;
}
