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

void applyLook(QWidget *widget, const Look &look)
{
    if (look.points > 0)
        widget->setFont(Fonts::font(look.points, look.bold, look.italic));
    if (look.text == defaultColour && look.background == defaultColour)
        return;
    QPalette palette = widget->palette();
    if (look.text != defaultColour) {
        const QColor text = QColor::fromRgb(look.text);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::Text, text);
    }
    if (look.background != defaultColour) {
        const QColor background = QColor::fromRgb(look.background);
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Button, background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}
