#pragma once

#include <cstdint>
#include <vector>

/** A host's window on the X display named by DISPLAY, as a DAW gives a plug-in for its
    view: a mapped top-level window of its own connection. Looked at from outside only: its
    child windows and the pixels shown in it, children included.
*/
class X11HostWindow
{
public:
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
