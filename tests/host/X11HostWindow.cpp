/*
 * Gives the test host one shared X connection and a plain mapped window on it, which a plug-in can
 * be parented into and which the test inspects from outside. hostDisplay opens the connection
 * lazily for connectHost and every window. A window made while no display opens stays closed, and
 * its queries return empty vectors. Each query syncs first, so the server has handled the
 * plug-in's requests before the tree or image is read.
 */
#include "X11HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    Display* toDisplay (void* display)   { return static_cast<Display*> (display); }

    /** The host's one connection, kept from the first time it opens until the process ends;
        a first attempt that failed is tried again by the next user. */
    Display* hostDisplay()
    {
        // Never closed here, so the host stays a client of the server until the process ends.
        static Display* display = nullptr;

        if (display == nullptr)
            display = XOpenDisplay (nullptr);

        return display;
    }
}

bool X11HostWindow::connectHost()
{
    return hostDisplay() != nullptr;
}

X11HostWindow::X11HostWindow (int w, int h)
    : width (w), height (h)
{
    auto* const d = hostDisplay();

    if (d == nullptr)
        return;

    display = d;
    const auto screen = DefaultScreen (d);
    window = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0,
                                  static_cast<unsigned> (width), static_cast<unsigned> (height),
                                  0, BlackPixel (d, screen), WhitePixel (d, screen));
    XMapWindow (d, window);
    // Waits until the server has handled the create and map requests, so the window exists before
    // id() is handed out.
    XSync (d, False);
}

X11HostWindow::~X11HostWindow()
{
    if (display == nullptr)
        return;

    XDestroyWindow (toDisplay (display), window);
    XSync (toDisplay (display), False);
}

std::vector<unsigned long> X11HostWindow::children() const
{
    std::vector<unsigned long> found;

    if (display == nullptr)
        return found;

    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;

    XSync (toDisplay (display), False);

    if (XQueryTree (toDisplay (display), window, &root, &parent, &list, &count) != 0)
    {
        // XQueryTree gives direct children only, bottom of the stacking order first.
        found.assign (list, list + count);
        XFree (list);
    }

    return found;
}

std::vector<uint32_t> X11HostWindow::pixels() const
{
    std::vector<uint32_t> shown;

    if (display == nullptr)
        return shown;

    XSync (toDisplay (display), False);
    auto* const image = XGetImage (toDisplay (display), window, 0, 0,
                                   static_cast<unsigned> (width), static_cast<unsigned> (height),
                                   AllPlanes, ZPixmap);

    if (image == nullptr)
        return shown;

    shown.reserve (static_cast<size_t> (width * height));

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            shown.push_back (static_cast<uint32_t> (XGetPixel (image, x, y)) & 0xffffffu);

    XDestroyImage (image);
    return shown;
}
