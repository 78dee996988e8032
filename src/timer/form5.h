#pragma once

#include "ui/controltable.h"

#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

// The study timer: the time of day, the time study began and the time studied so far. It lives
// for the whole run and is only ever hidden and shown again, so the start time stays.
class Form5 : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<QTime()>;

    // The clock gives the time of day; tests hand in their own.
    explicit Form5(Clock clock = &QTime::currentTime, QWidget *parent = nullptr);

    // The fixed H:mm:ss form, whatever the machine's locale: a 12-hour system format would
    // show two minutes studied as "12:02:05 AM".
    static QString timeText(QTime time);

    // The three times as a screen reader says them for a child, to the minute, in kana:
    // 「いまは 9じ5ふん。べんきょうを はじめたのは 8じ50ぷん。べんきょうした じかんは 15ふん」.
    QString spokenTimes() const;

    const Controls &controls() const { return m_controls; }
    QTimer *ticker() { return &m_ticker; }

public slots:
    void tick();

protected:
    // Closing the window by the desktop's means hides it, like its own button: the study
    // start time must survive.
    void closeEvent(QCloseEvent *event) override;
    // Minimising it by the desktop's means hides it too; "じかん" brings it back.
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The window that had the keyboard when the timer was shown, until the timer is activated.
    QPointer<QWidget> m_focusKeeper;
    Controls m_controls;
    Clock m_clock;
    QTimer m_ticker;
    QLabel *m_start = nullptr;
    QLabel *m_now = nullptr;
    QLabel *m_studied = nullptr;
};
