#pragma once

#include <QPushButton>

// A push button of the design, drawn filled with its background colour: a flat face in the
// palette's button colour inside a darker edge, a darker face while it is down, a two-pixel
// frame in the highlight colour while it has the focus, and the style's caption, greyed when
// the button is disabled.
class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
