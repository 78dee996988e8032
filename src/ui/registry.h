#pragma once

#include "ui/look.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPalette>
#include <QString>

// The one copy of each font, palette and spoken text the screens are built from. Every move
// builds a screen afresh from the same tables, so each is made the first time it is asked for
// and shared from then on.
class Registry
{
public:
    static Registry &instance();

    QFont font(double points, bool bold, bool italic);
    // `base` with a look's colours in it.
    QPalette coloured(const QPalette &base, Rgb text, Rgb background);
    // A text of the control tables with "%1" filled in by `unit`.
    QString spokenWords(const char *text, int unit);

private:
    struct Font
    {
        double points;
        bool bold;
        bool italic;
        QFont font;
    };
    struct Coloured
    {
        QPalette base;
        Rgb text;
        Rgb background;
        QPalette palette;
    };

    // One font of each kind also lets a widget see at once that it already has the font.
    QList<Font> m_fonts;
    // Every control of a window starts from the same base; equal bases (a window's own, Qt's
    // default) find the palette made from the first.
    QList<Coloured> m_coloured;
    // Keyed by the literal's address: the tables live as long as the program.
    QHash<std::pair<const char *, int>, QString> m_spokenWords;
};
