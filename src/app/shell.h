#pragma once

#include "common/drillscreen.h"
#include "print/sheetprinting.h"
#include "timer/form5.h"

#include <QObject>

#include <memory>

class HomepageLauncher;

// Start-up, the one open drill screen, the timer window, the homepage windows and the end.
// A move discards the current drill screen before it creates the target afresh, so every visit
// starts in the target's initial state and nothing passes between screens.
class Shell : public QObject
{
    Q_OBJECT
public:
    explicit Shell(Form5::Clock clock = &QTime::currentTime, QObject *parent = nullptr);
    ~Shell() override;

    void start();
    void moveTo(Screen target);
    void showTimer();
    void openHomepage();
    void end();

    DrillScreen *currentScreen() const { return m_screen.get(); }
    // How the printing of the screens created from now on asks and tells the parent.
    void setSheetDialogs(SheetPrinting::Dialogs dialogs) { m_sheetDialogs = std::move(dialogs); }
    Form5 *timer() const { return m_timer.get(); }
    HomepageLauncher *homepageLauncher() const { return m_launcher; }

signals:
    void screenShown(DrillScreen *screen);
    void ended();

private:
    struct LaterDeleter
    {
        void operator()(QObject *object) const { object->deleteLater(); }
    };

    DrillScreen *create(Screen screen);
    void show(Screen screen);
    void discardScreen();

    Form5::Clock m_clock;
    std::unique_ptr<DrillScreen, LaterDeleter> m_screen;
    SheetPrinting::Dialogs m_sheetDialogs = SheetPrinting::standardDialogs();
    std::unique_ptr<Form5> m_timer;
    HomepageLauncher *m_launcher = nullptr;
};
