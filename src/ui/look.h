#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// Colours of the design. A colour of 0 (alpha 0) means "the control's default".
using Rgb = QRgb;
constexpr Rgb defaultColour = 0;
constexpr Rgb rgb(int r, int g, int b)
{
    return 0xff000000u | (unsigned(r & 0xff) << 16) | (unsigned(g & 0xff) << 8)
        | unsigned(b & 0xff);
}

enum class Align { Left, Center, Right };

// How one control looks, in the design's own words. A point size of 0 takes the window's
// default font.
struct Look
{
    double points = 0;
    bool bold = false;
    bool italic = false;
    Rgb text = defaultColour;
    Rgb background = defaultColour;
    bool border = false;
    Align align = Align::Left;
    bool hidden = false;
    int maxLength = 0; // text fields, in characters: 0 means no limit
    int lineWidth = 1;
    bool dotted = false;
};

namespace Fonts {

// The design's one face. It is not installed on Debian, so it is mapped to the closest
// Japanese gothic that is, once at start (mapDesignFamily); the controls then ask for that face
// by its own name, since a family that is not installed sends every font look-up through
// fontconfig's substitution and sorting.
inline constexpr const char *designFamily = "ＭＳ Ｐゴシック";
void mapDesignFamily();
// The installed face that stands for the design's family (the design's family itself where
// none of its stand-ins is installed).
QString designFace();
QFont font(double points, bool bold = false, bool italic = false);
// The windows' ordinary font: the buttons and labels that name no font of their own.
QFont windowDefault();

} // namespace Fonts

// Applies a look's colours and font to a widget (border and alignment are the builder's); what
// the widget has from its window already is not set again.
void applyLook(QWidget *widget, const Look &look);
