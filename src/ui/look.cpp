#include "ui/look.h"

#include "ui/registry.h"

#include <QWidget>

namespace Fonts {

void installSubstitutions()
{
    QFont::insertSubstitutions(QString::fromUtf8(designFamily),
        {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
}

QFont font(double points, bool bold, bool italic)
{
    return Registry::instance().font(points, bold, italic);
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
    if (look.background != defaultColour)
        widget->setAutoFillBackground(true);
    widget->setPalette(
        Registry::instance().coloured(widget->palette(), look.text, look.background));
}
