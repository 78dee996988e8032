#pragma once

#include "ui/spoken.h"

#include <QColor>
#include <QLabel>
#include <QString>

// A label of the design. Its background colour is its own, painted by the label itself, and so
// is how a screen reader reads it: neither needs a palette or a property of the label's own,
// which Qt would resolve, hand on and announce for each of the dozens of labels of every screen
// built.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    // No colour: the window shows through.
    QColor background() const { return m_background; }
    void setBackground(const QColor &colour);

    Spoken::Reading reading() const { return m_reading; }
    // What the reading puts before the label's text, or says alone.
    const QString &spokenWords() const { return m_words; }
    // A label must get its reading before its first text (applySpoken does it). Marks and
    // answer labels tell every client when they show or hide.
    void setReading(Spoken::Reading reading, const QString &words);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool tellsShown() const;

    QColor m_background;
    Spoken::Reading m_reading = Spoken::Caption;
    QString m_words;
};
