/*
 * Paints its own background beneath what QLabel draws, and for the readings Labelled and Mark
 * passes each show and hide event on to tellShown.
 */
#include "ui/label.h"

#include "ui/announce.h"

#include <QPainter>

Label::Label(QWidget *parent)
    : QLabel(parent)
{ }

void Label::setBackground(const QColor &colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    update();
}

void Label::setReading(Spoken::Reading reading, const QString &words)
{
    m_reading = reading;
    m_words = words;
}

void Label::paintEvent(QPaintEvent *event)
{
    // The unnamed painter ends with this statement, before QLabel::paintEvent opens its own on the
    // same widget.
    if (m_background.isValid())
        QPainter(this).fillRect(rect(), m_background);
    QLabel::paintEvent(event);
}

bool Label::tellsShown() const
{
    return m_reading == Spoken::Labelled || m_reading == Spoken::Mark;
}

void Label::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    if (tellsShown())
        tellShown(this, true);
}

void Label::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    if (tellsShown())
        tellShown(this, false);
}
