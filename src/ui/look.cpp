#include "ui/look.h"

#include "ui/registry.h"

#include <QFontDatabase>
#include <QWidget>

namespace Fonts {

namespace {

// The design's family and its stand-ins, closest first.
QStringList standIns()
{
    return {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
}

QString installedStandIn()
{
    for (const QString &face : standIns()) {
        if (QFontDatabase::hasFamily(face))
            return face;
    }
    return QString::fromUtf8(designFamily);
}

} // namespace

void mapDesignFamily()
{
    // Anything that still names the design's family (a font chosen by hand, a rich text) finds
    // the same face.
    QFont::insertSubstitutions(QString::fromUtf8(designFamily), standIns());
    designFace();
}

QString designFace()
{
    static const QString face = installedStandIn();
    return face;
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
