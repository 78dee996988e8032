#include "look.h"

#include <QList>
#include <QPalette>
#include <QWidget>

namespace Fonts {

void installSubstitutions()
{
    QFont::insertSubstitutions(QString::fromUtf8(designFamily),
        {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
}

QFont font(double points, bool bold, bool italic)
{
    // A screen asks for the same few fonts a hundred times, and it is built afresh on every
    // move; one shared font of each kind also lets a widget see at once that the font it is
    // given is the one it has.
    struct Known
    {
        double points;
        bool bold;
        bool italic;
        QFont font;
    };
    static QList<Known> known;
    for (const Known &k : std::as_const(known)) {
        if (k.points == points && k.bold == bold && k.italic == italic)
            return k.font;
    }
    QFont f(QString::fromUtf8(designFamily));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    known.append({points, bold, italic, f});
    return f;
}

QFont windowDefault()
{
    return font(9);
}

} // namespace Fonts

namespace {

// `base` with a look's colours in it. Every control of a window starts from the same base,
// and the screens are built afresh on every move, so each palette is made once and shared;
// equal bases (a window's own palette, Qt's default) find the one made from the first.
QPalette coloured(const QPalette &base, Rgb text, Rgb background)
{
    struct Known
    {
        QPalette base;
        Rgb text;
        Rgb background;
        QPalette palette;
    };
    static QList<Known> known;
    for (const Known &k : std::as_const(known)) {
        if (k.text == text && k.background == background && k.base == base
            && k.base.resolveMask() == base.resolveMask()
            && k.base.currentColorGroup() == base.currentColorGroup())
            return k.palette;
    }
    QPalette palette = base;
    if (text != defaultColour) {
        const QColor colour = QColor::fromRgb(text);
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
        palette.setColor(QPalette::Text, colour);
    }
    if (background != defaultColour) {
        const QColor colour = QColor::fromRgb(background);
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::Button, colour);
    }
    known.append({base, text, background, palette});
    return palette;
}

} // namespace

void applyLook(QWidget *widget, const Look &look)
{
    if (look.points > 0)
        widget->setFont(Fonts::font(look.points, look.bold, look.italic));
    if (look.text == defaultColour && look.background == defaultColour)
        return;
    if (look.background != defaultColour)
        widget->setAutoFillBackground(true);
    widget->setPalette(coloured(widget->palette(), look.text, look.background));
}
