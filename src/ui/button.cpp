#include "button.h"

#include <QList>
#include <QStyleOptionButton>

namespace {

// The one palette of each set of colours the buttons have painted with; a screen has a few.
QPalette shared(const QPalette &palette)
{
    static QList<QPalette> palettes;
    for (const QPalette &known : palettes) {
        if (known == palette)
            return known;
    }
    palettes.append(palette);
    return palette;
}

} // namespace

Button::Button(QWidget *parent)
    : QPushButton(parent)
{ }

void Button::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    const QPalette::ColorGroup group = option->palette.currentColorGroup();
    option->palette = shared(option->palette);
    option->palette.setCurrentColorGroup(group);
}
