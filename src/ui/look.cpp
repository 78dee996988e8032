#include "look.h"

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
    QFont f(QString::fromUtf8(designFamily));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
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
