#pragma once

#include "common/columnlooks.h"
#include "ui/controltable.h"

#include <array>

// The eleven keys of the column screens. Every screen lays them out on the same 480-twip grid
// and only moves the grid, so a screen gives the place of "1" and nothing else.
namespace Keypad {

inline constexpr const char *digitKeys[] = {"Command17", "Command18", "Command19", "Command20",
    "Command21", "Command22", "Command23", "Command24", "Command25", "Command26"};
inline constexpr const char *clearKey = "Command27";

// Three rows of "1" to "9", then "0" and a "C" as wide as two keys; "1" stands at (left, top).
constexpr std::array<Control, 11> rows(int left, int top)
{
    constexpr const char *captions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "C"};
    constexpr int pitch = 480;
    constexpr int side = 495;
    std::array<Control, 11> keys {};
    for (int k = 0; k < 11; ++k) {
        keys[k] = {Control::KeyButton, k < 10 ? digitKeys[k] : clearKey, left + pitch * (k % 3),
            top + pitch * (k / 3), k < 10 ? side : side + pitch, side, captions[k],
            ColumnLooks::key, k < 10 ? Spoken {} : Spoken::name("C けす")};
    }
    return keys;
}

} // namespace Keypad
