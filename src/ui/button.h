#pragma once

#include <QPushButton>

// A push button of the design. Its colours live in its own palette, and Qt gives every palette
// that is set on a widget a cache key of its own. The Fusion style keeps the faces of the
// buttons it has drawn in Qt's pixmap cache under that key, so each screen built afresh would
// draw all its faces again and add new cache keys, which Qt 6.4 never forgets (some 200 bytes
// a button and a move, even after QPixmapCache::clear()). The button paints with one shared
// palette for each set of colours instead, so a rebuilt screen finds its faces in the cache.
class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionButton *option) const override;
};
