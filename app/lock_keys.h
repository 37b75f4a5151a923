// The keyboard's lock keys (Caps Lock, Num Lock, Scroll Lock) as the windowing system reports them.
#pragma once

#include <optional>

struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The state where the platform gives it: X11 through its keyboard extension (XKB). Nullopt where
// it does not (the offscreen platform of the tests, Wayland, a build without X11).
std::optional<LockKeyState> ReadLockKeys();
