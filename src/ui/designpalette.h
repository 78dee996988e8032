#pragma once

#include <QPalette>

class QWidget;

// The colours the drill screens and the timer paint with on every desktop: the light ones Qt
// gives a program when no desktop theme speaks, so black text wherever the design names no
// colour and white text fields. Every role of every group is set, so that nothing a desktop's
// theme or palette says (at start or while the program runs) fills a gap in it.
const QPalette &designPalette();

// The style the program paints with.
inline constexpr char designStyle[] = "Fusion";

// Keeps the palettes a window and its controls have when the window is first shown. qt6ct,
// when its settings change while the program runs, sends every widget of the program a theme
// change and then sets its own palette on each, one by one; the window puts its palettes back
// before it next paints. KDE's integration sets the desktop's widget style on the program when
// it changes; the design's style comes back the same way.
void keepDesignPalettes(QWidget *window);
