#pragma once

#include <QPushButton>

// A push button of the design. It paints with the registry's one palette for its colours, so
// a rebuilt screen finds its button faces in Fusion's pixmap cache instead of adding new ones.
class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionButton *option) const override;
};
