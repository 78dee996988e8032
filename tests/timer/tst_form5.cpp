/*
 * Checks the study timer's window against a clock the tests set by hand. The form takes its start
 * time when it is built, so a test sets m_now, builds the form, moves m_now on and calls tick() to
 * bring the texts up to date. Label1 then shows the start, Label2 the present time and Label3 the
 * time between them. Other tests cover hiding, closing, the ticker and the layout.
 */
#include "support/testmain.h"
#include "timer/form5.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

class TestForm5 : public QObject
{
    Q_OBJECT

private slots:
    void elapsedTime_data();
    void elapsedTime();
    void spokenTimes_data();
    void spokenTimes();
    void startTimeSurvivesHiding();
    void ticksWhileHidden();
    void timeTextIgnoresLocale();
    void closedByDesktopOnlyHides();
    void layout();

private:
    // QTest runs every function on the same object, so the value stays from one test to the next;
    // a test using fakeClock() sets it before building its form.
    QTime m_now;
    // Captures `this`, not the time, so a later change of m_now reaches a form that already holds
    // the clock.
    Form5::Clock fakeClock()
    {
        return [this] { return m_now; };
    }
    static QString text(Form5 &form, const char *label)
    {
        return form.controls().label(QLatin1String(label))->text();
    }
};

void TestForm5::elapsedTime_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("studied");

    QTest::newRow("morning") << QTime(8, 0, 0) << QTime(9, 15, 30) << "1:15:30";
    // The plain difference is negative here and a day has to be added: 0:10:00 - 23:50:00 is
    // -85200 s, plus 86400 s gives 1200 s, or 0:20:00.
    QTest::newRow("past midnight") << QTime(23, 50, 0) << QTime(0, 10, 0) << "0:20:00";
    QTest::newRow("two minutes") << QTime(10, 0, 0) << QTime(10, 2, 5) << "0:02:05";
    QTest::newRow("no time yet") << QTime(7, 7, 7) << QTime(7, 7, 7) << "0:00:00";
    // The longest span that can be told: one second later the two times are equal and read as
    // 0:00:00.
    QTest::newRow("a whole day less a second")
        << QTime(12, 0, 0) << QTime(11, 59, 59) << "23:59:59";
}

void TestForm5::elapsedTime()
{
    QFETCH(QTime, start);
    QFETCH(QTime, now);
    QFETCH(QString, studied);

    m_now = start;
    Form5 form(fakeClock());
    // Read before the first tick: the constructor itself has to fill in the start time.
    QCOMPARE(text(form, "Label1"), Form5::timeText(start));
    m_now = now;
    form.tick();
    QCOMPARE(text(form, "Label2"), Form5::timeText(now));
    QCOMPARE(text(form, "Label3"), studied);
}

// Seconds are dropped, a full hour is said with ちょうど, and the studied time leaves out a part that
// is zero: 2:00:30 becomes 2じかん. When both parts are zero, 0ふん is still said.
void TestForm5::spokenTimes_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("spoken");

    // clang-format off
    QTest::newRow("a quarter of an hour") << QTime(8, 50, 10) << QTime(9, 5, 40)
        << "いまは 9じ5ふん。べんきょうを はじめたのは 8じ50ぷん。べんきょうした じかんは 15ふん";
    QTest::newRow("not a minute yet") << QTime(7, 7, 7) << QTime(7, 7, 50)
        << "いまは 7じ7ふん。べんきょうを はじめたのは 7じ7ふん。べんきょうした じかんは 0ふん";
    QTest::newRow("on the hour, over an hour") << QTime(13, 1, 0) << QTime(15, 0, 0)
        << "いまは 15じちょうど。べんきょうを はじめたのは 13じ1ぷん。べんきょうした じかんは 1じかん59ふん";
    QTest::newRow("whole hours past midnight") << QTime(23, 0, 0) << QTime(1, 0, 30)
        << "いまは 1じちょうど。べんきょうを はじめたのは 23じちょうど。べんきょうした じかんは 2じかん";
    QTest::newRow("ぷん after 1, 3, 4, 6, 8 and 0") << QTime(10, 36, 0) << QTime(11, 24, 0)
        << "いまは 11じ24ぷん。べんきょうを はじめたのは 10じ36ぷん。べんきょうした じかんは 48ぷん";
    // clang-format on
}

// What a child hears for "じかん": the three times to the minute, in kana, minutes counted as
// they are said.
void TestForm5::spokenTimes()
{
    QFETCH(QTime, start);
    QFETCH(QTime, now);
    QFETCH(QString, spoken);

    m_now = start;
    Form5 form(fakeClock());
    m_now = now;
    form.tick();
    QCOMPARE(form.spokenTimes(), spoken);
}

void TestForm5::startTimeSurvivesHiding()
{
    m_now = QTime(9, 5, 7);
    Form5 form(fakeClock());
    form.show();
    QCOMPARE(text(form, "Label1"), QStringLiteral("9:05:07"));

    QTest::mouseClick(form.controls().button(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(form.isHidden());
    // Twenty minutes pass while the window is hidden. The start must stay 9:05:07 when it is shown
    // again, or the studied time would begin anew.
    m_now = QTime(9, 25, 7);
    form.tick();
    form.show();
    QCOMPARE(text(form, "Label1"), QStringLiteral("9:05:07"));
    QCOMPARE(text(form, "Label3"), QStringLiteral("0:20:00"));
}

void TestForm5::ticksWhileHidden()
{
    // Uses the default clock, since just the ticker's state is looked at, not the times.
    Form5 form;
    QCOMPARE(form.ticker()->interval(), 1000);
    QVERIFY(form.ticker()->isActive());
    form.show();
    form.hide();
    QVERIFY(form.ticker()->isActive());
}

void TestForm5::timeTextIgnoresLocale()
{
    const QLocale before;
    // In this locale the time would usually be written 12:02:05 AM. The old default is put back
    // before the comparison, because a failing QCOMPARE leaves the function at once and would
    // carry the locale into later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_now = QTime(0, 2, 5);
    Form5 form(fakeClock());
    QLocale::setDefault(before);
    QCOMPARE(text(form, "Label1"), QStringLiteral("0:02:05"));
}

void TestForm5::closedByDesktopOnlyHides()
{
    m_now = QTime(14, 0, 0);
    // On the heap and watched by a QPointer, which turns null if closing deletes the form.
    auto *form = new Form5(fakeClock());
    QPointer<Form5> alive(form);
    form->show();
    // close() returns false when the window refuses the close event; the form must hide instead
    // and keep its start time.
    QVERIFY(!form->close());
    QVERIFY(alive);
    QVERIFY(form->isHidden());
    QCOMPARE(text(*form, "Label1"), QStringLiteral("14:00:00"));
    delete form;
}

void TestForm5::layout()
{
    Form5 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form5"));
    QCOMPARE(form.windowTitle(), QStringLiteral("じかんだよーん！"));
    QCOMPARE(form.size(), QSize(148, 198));
    QCOMPARE(form.pos(), QPoint(117, 143));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(form.controls().widget(QStringLiteral("Label3"))->geometry(), QRect(8, 136, 129, 25));
    QCOMPARE(form.controls().button(QStringLiteral("Command1"))->text(),
        QStringLiteral("じゃまだからけす！"));
}

DRILL_TEST_MAIN(TestForm5)
#include "tst_form5.moc"
