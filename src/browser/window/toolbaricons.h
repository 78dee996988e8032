#pragma once

#include <QIcon>

// The toolbar's own 24 x 24 pictures, for desktops whose icon theme lacks one.
QIcon drawnToolbarIcon(const QString &key);
