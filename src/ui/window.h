#pragma once

class QWidget;

namespace Window {

// Places a window that is about to be shown at the centre of its screen's work area.
void centreOnScreen(QWidget *window);
// Makes a shown window the front and active one.
void bringToFront(QWidget *window);

} // namespace Window
