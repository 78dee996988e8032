#include "window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Window {

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void bringToFront(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

} // namespace Window
