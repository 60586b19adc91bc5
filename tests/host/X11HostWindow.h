#pragma once

#include <cstdint>
#include <vector>

/** A host's window on the X display named by DISPLAY, as a DAW gives a plug-in for its
    view: a mapped top-level window of the host's connection. Looked at from outside only:
    its child windows and the pixels shown in it, children included.
*/
class X11HostWindow
{
public:
    /** Connects the host to the display for the rest of the process, as a DAW stays connected
        for its whole life; every host window uses this one connection. Called before anything
        else of the process connects, it keeps an X server that resets when its last client
        leaves (as Xvfb does by default) from resetting while the host's plug-ins and helper
        processes come and go, which a window opened at that moment would race. False when no
        display could be opened. */
    static bool connectHost();

    X11HostWindow (int width, int height);
    ~X11HostWindow();

    /** False when no display could be opened. */
    bool isOpen() const noexcept   { return display != nullptr; }

    /** The window's X identifier, as a plug-in receives it for its native parent. */
    unsigned long id() const noexcept   { return window; }

    /** The windows the plug-in has put into this one. */
    std::vector<unsigned long> children() const;

    /** The shown pixels as 0xRRGGBB, row by row; empty when they cannot be read. */
    std::vector<uint32_t> pixels() const;

    int getWidth() const noexcept    { return width; }
    int getHeight() const noexcept   { return height; }

private:
    void* display = nullptr;
    unsigned long window = 0;
    int width, height;

    X11HostWindow (const X11HostWindow&) = delete;
    X11HostWindow& operator= (const X11HostWindow&) = delete;
};
