/*
 * Draws pairs of tens digits until the upper is strictly greater, and repairs the last pair if the
 * passes run out.
 */
#include "subtraction/tenspair.h"

#include <algorithm>
#include <utility>

namespace {

TensPair inOrder(QString upper, QString lower)
{
    if (upper < lower)
        std::swap(upper, lower);
    // "4" and "4" become "4" and "3"; "0" has no digit below it, so two of them become "1" and
    // "0".
    if (upper == lower) {
        if (upper.size() == 1 && upper[0] > u'0' && upper[0] <= u'9') {
            lower = QChar(upper[0].unicode() - 1);
        } else {
            upper = QStringLiteral("1");
            lower = QStringLiteral("0");
        }
    }
    return {upper, lower};
}

} // namespace

// A `maxPasses` of 0 or less still makes one pass, so `inOrder` has a drawn pair.
TensPair drawTensPair(const std::function<QString()> &draw, int maxPasses)
{
    TensPair pair;
    for (int pass = 0; pass < std::max(maxPasses, 1); ++pass) {
        pair.minuend = draw();
        pair.subtrahend = draw();
        if (pair.minuend > pair.subtrahend)
            return pair;
    }
    return inOrder(pair.minuend, pair.subtrahend);
}
