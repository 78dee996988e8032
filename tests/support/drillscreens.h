#pragma once

#include "common/drillscreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

// For tests that run the whole program: the shell discards a screen with deleteLater(), so a
// count of the screens left is only true once those deletions have run.

// Runs the deletions the last handlers left for later, as the event loop would on its next
// turn: a discarded screen must be gone before the screens are counted.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The drill screens the program really has, whatever the shell believes it holds.
inline int drillScreenCount()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += qobject_cast<DrillScreen *>(w) != nullptr;
    return count;
}
