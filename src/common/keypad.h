#pragma once

#include "columnlooks.h"
#include "ui/controltable.h"

#include <array>

// The keypad of a column screen: "1" to "9" in three rows of three, "0" below "7" and "C"
// beside it, as wide as two keys. Every screen has the same keys on the same 480-twip grid and
// places the grid by the top left corner of "1".
namespace ColumnKeypad {

constexpr int keySize = 495;
constexpr int pitch = 480;

constexpr Control key(const char *name, const char *caption, int left, int top, int column, int row,
    int width = keySize)
{
    return {Control::KeyButton, name, left + pitch * column, top + pitch * row, width, keySize,
        caption, ColumnLooks::key};
}

constexpr std::array<Control, 11> keys(int left, int top)
{
    return {
        {
         key("Command17", "1", left, top, 0, 0),
         key("Command18", "2", left, top, 1, 0),
         key("Command19", "3", left, top, 2, 0),
         key("Command20", "4", left, top, 0, 1),
         key("Command21", "5", left, top, 1, 1),
         key("Command22", "6", left, top, 2, 1),
         key("Command23", "7", left, top, 0, 2),
         key("Command24", "8", left, top, 1, 2),
         key("Command25", "9", left, top, 2, 2),
         key("Command26", "0", left, top, 0, 3),
         key("Command27", "C", left, top, 1, 3, pitch + keySize),
         }
    };
}

} // namespace ColumnKeypad
