#pragma once

#include <QPushButton>

// A push button of the design, drawn filled with its background colour: a flat face in its
// colour inside a darker edge, a darker face while it is down, a two-pixel frame in the
// highlight colour while it has the focus, and the style's caption, greyed when the button is
// disabled.
//
// The face's colour is the button's own, not its palette's: a palette of its own would have Qt
// resolve and hand it on for every button of every screen built, and a desktop's theme could
// replace it.
class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

    // The palette's button colour until a colour is given.
    QColor face() const;
    void setFace(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_face;
};
