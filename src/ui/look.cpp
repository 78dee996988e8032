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

namespace {

// Whether `palette` has a look's colours already, as a control's palette inherited from its
// window often has: the window's background is most controls' background too.
bool hasColours(const QPalette &palette, Rgb text, Rgb background)
{
    const auto is = [&palette](std::initializer_list<QPalette::ColorRole> roles, Rgb colour) {
        if (colour == defaultColour)
            return true;
        for (const QPalette::ColorGroup group :
            {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const QPalette::ColorRole role : roles) {
                if (palette.color(group, role).rgba() != colour)
                    return false;
            }
        }
        return true;
    };
    return is({QPalette::WindowText, QPalette::ButtonText, QPalette::Text}, text)
        && is({QPalette::Window, QPalette::Button}, background);
}

} // namespace

// Each font or palette set on a control has Qt tell the control and lay its text out anew, on
// every control of every screen built; one the control has from its window already is not set
// again.
void applyLook(QWidget *widget, const Look &look)
{
    const QFont font = look.points > 0 ? Fonts::font(look.points, look.bold, look.italic)
                                       : Fonts::windowDefault();
    if (widget->font() != font)
        widget->setFont(font);
    if (look.text == defaultColour && look.background == defaultColour)
        return;
    if (look.background != defaultColour)
        widget->setAutoFillBackground(true);
    if (!hasColours(widget->palette(), look.text, look.background))
        widget->setPalette(
            Registry::instance().coloured(widget->palette(), look.text, look.background));
}
