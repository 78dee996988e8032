#include "ui/button.h"

#include "ui/registry.h"

#include <QStyleOptionButton>

Button::Button(QWidget *parent)
    : QPushButton(parent)
{ }

void Button::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    const QPalette::ColorGroup group = option->palette.currentColorGroup();
    option->palette = Registry::instance().buttonPalette(option->palette);
    option->palette.setCurrentColorGroup(group);
}
