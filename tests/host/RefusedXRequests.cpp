/*
 * Opens an X connection of its own, creates and destroys a window, then makes itself the process's
 * Xlib error handler and starts a thread that keeps mapping the gone window, so every request is
 * refused. The static handler counts only refusals for that window on this connection, and the
 * caller compares that count with the requests made.
 */
#include "RefusedXRequests.h"

#include <chrono>
#include <cstdlib>

#include <X11/Xlib.h>

namespace
{
    RefusedXRequests* watched = nullptr;
}

RefusedXRequests::RefusedXRequests()
{
    XInitThreads();

    // A virtual X server that lost its last client resets, refusing connections meanwhile.
    for (int attempt = 0; attempt < 100 && display == nullptr && std::getenv ("DISPLAY") != nullptr; ++attempt)
        if ((display = XOpenDisplay (nullptr)) == nullptr)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));

    if (display == nullptr)
        return;

    auto* const d = static_cast<Display*> (display);

    // A window that existed and is gone: mapping it is refused with BadWindow.
    gone = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow (d, gone);
    // Waits until the server has handled the destroy, so every map request afterwards names a
    // window that no longer exists.
    XSync (d, False);

    watched = this;
    previousHandler = reinterpret_cast<void*> (XSetErrorHandler (reinterpret_cast<XErrorHandler> (&count)));

    requester = std::thread ([this, d]
    {
        while (! stopping)
        {
            XMapWindow (d, gone);
            XSync (d, False);   // the refusal reaches a handler before this returns
            ++numMade;
        }
    });
}

RefusedXRequests::~RefusedXRequests()
{
    if (display == nullptr)
        return;

    stop();
    // The requester is joined first, so the previous handler only gets errors from after the last
    // request.
    XSetErrorHandler (reinterpret_cast<XErrorHandler> (previousHandler));
    watched = nullptr;
    XCloseDisplay (static_cast<Display*> (display));
}

void RefusedXRequests::waitForMore (int count) const
{
    // The loop also stops if the requester thread is not running, so waiting cannot hang once
    // requests have stopped.
    for (const auto target = numMade + count; requester.joinable() && numMade < target;)
        std::this_thread::yield();
}

void RefusedXRequests::stop()
{
    stopping = true;

    if (requester.joinable())
        requester.join();
}

int RefusedXRequests::count (void* display, void* error)
{
    // Errors from other connections or other resources pass without being counted.
    if (watched != nullptr && display == watched->display
         && static_cast<XErrorEvent*> (error)->resourceid == watched->gone)
        ++watched->numSeen;

    return 0;
}
