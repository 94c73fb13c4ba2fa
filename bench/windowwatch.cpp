// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// windowwatch: waits for a new top-level window on the X display and prints when it became
// viewable. The peer benchmark uses it to time a program's first window without the half-second
// polling of `xdotool search --sync`.
//
// Usage: windowwatch [--min-width N] [--timeout-ms N]
// Prints "ready" once it knows the windows that already exist, then, for the first new client
// window at least N pixels wide that is viewable: "<monotonic seconds> <window id> <width> <height>".
// Exit status 1 on time-out.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <unistd.h>

namespace {

double MonotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A window the user sees as a program's window: one the window manager manages (it carries
// WM_STATE) or one that bypasses it.
bool IsClientWindow(Display* display, Window window, const XWindowAttributes& attributes, Atom wmState)
{
    if (attributes.override_redirect)
        return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, wmState, 0, 1, False, AnyPropertyType, &type, &format, &count,
                                          &after, &data);
    if (data)
        XFree(data);
    return status == Success && type != None;
}

// Top-level windows and their children (a window manager puts each client into a frame).
template <typename Visit>
void ForEachCandidate(Display* display, Visit visit)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        visit(children[i]);
        Window* inner = nullptr;
        unsigned int innerCount = 0;
        if (XQueryTree(display, children[i], &root, &parent, &inner, &innerCount)) {
            for (unsigned int j = 0; j < innerCount; ++j)
                visit(inner[j]);
            if (inner)
                XFree(inner);
        }
    }
    if (children)
        XFree(children);
}

} // namespace

int main(int argc, char* argv[])
{
    int minWidth = 1;
    int timeoutMs = 20000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--min-width") == 0)
            minWidth = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--timeout-ms") == 0)
            timeoutMs = std::atoi(argv[i + 1]);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "windowwatch: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);

    std::set<Window> known;
    ForEachCandidate(display, [&](Window w) { known.insert(w); });
    std::printf("ready\n");
    std::fflush(stdout);

    const double deadline = MonotonicSeconds() + timeoutMs / 1000.0;
    while (MonotonicSeconds() < deadline) {
        bool found = false;
        ForEachCandidate(display, [&](Window w) {
            if (found || known.count(w))
                return;
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, w, &attributes) || attributes.map_state != IsViewable
                || attributes.width < minWidth || !IsClientWindow(display, w, attributes, wmState))
                return;
            std::printf("%.6f %lu %d %d\n", MonotonicSeconds(), w, attributes.width, attributes.height);
            found = true;
        });
        if (found) {
            std::fflush(stdout);
            XCloseDisplay(display);
            return 0;
        }
        usleep(1000);
    }
    XCloseDisplay(display);
    return 1;
}
