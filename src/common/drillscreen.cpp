#include "drillscreen.h"

#include <QCloseEvent>
#include <QPushButton>

DrillScreen::DrillScreen(const WindowSpec &window, QWidget *parent)
    : QWidget(parent)
{
    setUpWindow(this, window);
}

void DrillScreen::connectNavigation(std::span<const Navigation> buttons)
{
    for (const Navigation &nav : buttons) {
        QPushButton *button = m_controls.button(QLatin1String(nav.button));
        Q_ASSERT(button);
        connect(button, &QPushButton::clicked, this, [this, nav] {
            switch (nav.action) {
            case Navigation::Move:
                emit moveRequested(nav.target);
                break;
            case Navigation::ShowTimer:
                emit timerRequested();
                break;
            case Navigation::OpenHomepage:
                emit homepageRequested();
                break;
            case Navigation::End:
                emit endRequested();
                break;
            }
        });
    }
}

void DrillScreen::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
