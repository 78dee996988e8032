#pragma once

#include <QPalette>

// The colours the drill screens and the timer paint with on every desktop: the light ones Qt
// gives a program when no desktop theme speaks, so black text wherever the design names no
// colour and white text fields. Every role of every group is set, so that nothing a desktop's
// theme or palette says (at start or while the program runs) fills a gap in it.
const QPalette &designPalette();
