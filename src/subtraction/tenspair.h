#pragma once

#include <QString>

#include <functional>

// The tens digits of a "2桁-2桁" problem: minuend's first, then subtrahend's.
struct TensPair
{
    QString minuend;
    QString subtrahend;
};

// Draws until the minuend's digit is the greater (by character code), so the difference is 1
// to 99; after `maxPasses`, which only a stuck generator reaches, the last pair is put in order.
TensPair drawTensPair(const std::function<QString()> &draw, int maxPasses = 1000);
