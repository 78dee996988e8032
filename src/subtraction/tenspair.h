#pragma once

#include <QString>

#include <functional>

// The tens digits of a "2桁-2桁" problem: minuend's first, then subtrahend's.
struct TensPair
{
    QString minuend;
    QString subtrahend;
};

// Draws the pair anew at least once, and again for as long as the minuend's digit is not greater
// than the subtrahend's by character code, so every difference comes out between 1 and 99.
//
// A working generator ends this after a few passes: each pass ends it with a chance of about
// 4 in 9, so a thousand passes in a row fail with a chance of 10^-255. The bound is there only so
// that a broken generator (one stuck on a value) cannot freeze the child's screen; the pair it
// then gives still has the greater digit on top.
TensPair drawTensPair(const std::function<QString()> &draw, int maxPasses = 1000);
