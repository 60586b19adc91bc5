#pragma once

#include <string>

/** A key press as the X server delivers it to a window, for code that reads keys where JUCE
    reads them: in its X11 event handling, not in a component's keyPressed. Linux only. */
namespace XKeyPress
{
    /** Sends a press of the key named by an X keysym name ("Return", "Escape", "a") to the X
        window behind a JUCE peer (ComponentPeer::getNativeHandle), through a display
        connection of its own. Returns an empty text on success, otherwise what failed. */
    std::string send (void* nativeWindow, const char* keysymName);
}
