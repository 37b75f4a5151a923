// The lock keys read through XKB's named indicators when the program runs on X11.
#include "app/lock_keys.h"

#include <QGuiApplication>

#ifdef VEK_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
// Xlib last: its macros (None, Bool, KeyPress …) would change the Qt headers.
#include <X11/XKBlib.h>
#endif

std::optional<LockKeyState> ReadLockKeys()
{
#ifdef VEK_HAVE_X11
    auto* app = qGuiApp;
    if (!app)
        return std::nullopt;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    // The indicators by name rather than by bit: servers number them differently.
    auto indicator = [display](const char* name, bool& on) {
        Bool state = False;
        const Atom atom = XInternAtom(display, name, False);
        if (!XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr))
            return false;
        on = state != False;
        return true;
    };
    LockKeyState keys;
    if (!indicator("Caps Lock", keys.caps) || !indicator("Num Lock", keys.num))
        return std::nullopt;
    // Many keyboards have no Scroll Lock indicator: off then.
    indicator("Scroll Lock", keys.scroll);
    return keys;
#else
    return std::nullopt;
#endif
}
