#pragma once

#include "addition/form3.h"
#include "multiplication/form1.h"
#include "subtraction/form2.h"
#include "timer/form5.h"
#include "times_table/form6.h"

#include <QTest>

#include <memory>

// Any window of the program by its objectName, for tests that go over all of them alike. The
// timer's clock stands still at 9:05:07 unless the test hands in its own.
struct AnyScreen
{
    std::unique_ptr<QWidget> window;
    const Controls *controls = nullptr;

    // Shows the window as the program would; false when it never appears.
    [[nodiscard]] bool open() const
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    QWidget *widget(const char *name) const { return controls->widget(QLatin1String(name)); }
    QWidget *widget(const QByteArray &name) const
    {
        return controls->widget(QString::fromLatin1(name));
    }
    void click(const char *name) const { QTest::mouseClick(widget(name), Qt::LeftButton); }
    void click(const QByteArray &name) const { QTest::mouseClick(widget(name), Qt::LeftButton); }
};

inline AnyScreen makeScreen(
    const QByteArray &name, Form5::Clock clock = [] { return QTime(9, 5, 7); })
{
    AnyScreen screen;
    auto take = [&screen](auto *window) {
        screen.window.reset(window);
        screen.controls = &window->controls();
    };
    if (name == "Form3")
        take(new Form3);
    else if (name == "Form2")
        take(new Form2);
    else if (name == "Form1")
        take(new Form1);
    else if (name == "Form6")
        take(new Form6);
    else if (name == "Form5")
        take(new Form5(std::move(clock)));
    return screen;
}

inline constexpr const char *allScreens[] = {"Form3", "Form2", "Form1", "Form6", "Form5"};
