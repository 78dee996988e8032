#include "app/shell.h"
#include "common/keypad.h"
#include "support/drillscreens.h"
#include "support/screens.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "ui/assistive.h"
#include "ui/cell.h"
#include "ui/holdbutton.h"
#include "ui/linewidget.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>

// What a screen reader is told about every screen, read the way a client reads it: through
// the accessible interfaces Qt gives the real widgets.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void names_data();
    void names();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void stateOnlyLabelsAreSilent_data();
    void stateOnlyLabelsAreSilent();
    void marksAreReadAsWords_data();
    void marksAreReadAsWords();
    void timesTableMarksGoWithTheirText();
    void answersAreAnnouncedOnlyWhileShown_data();
    void answersAreAnnouncedOnlyWhileShown();
    void timerTimesFollowEveryTick();
    void cellsGiveTheirTextAsOneRun_data();
    void cellsGiveTheirTextAsOneRun();
    void cellsTellTheirText_data();
    void cellsTellTheirText();
    void shownIsVisibleToEveryClient_data();
    void shownIsVisibleToEveryClient();
    void gradingIsHeard_data();
    void gradingIsHeard();
    void revealPressActionShowsAndSpeaksAnswers_data();
    void revealPressActionShowsAndSpeaksAnswers();
    void focusIsToldBeforeTheCaret_data();
    void focusIsToldBeforeTheCaret();
    void keptSelectionsStayQuiet_data();
    void keptSelectionsStayQuiet();
    void newProblemsAreHeard_data();
    void newProblemsAreHeard();
    void timerIsHeardFromTheScreen_data();
    void timerIsHeardFromTheScreen();

private:
    // The AT-SPI events the program sends itself, past Qt's bridge, as a client would get them.
    struct Told
    {
        QWidget *widget;
        QString member;
        QString kind;
        int detail;
        QVariant data;
    };
    static inline QList<Told> told;
    static void record(QWidget *widget, const QString &member, const QString &kind, int detail,
        const QVariant &data)
    {
        told.append({widget, member, kind, detail, data});
    }
    // The "visible" changes told for `widget`, in order.
    static QList<int> visibility(QWidget *widget)
    {
        QList<int> changes;
        for (const Told &t : told) {
            if (t.widget == widget && t.member == QLatin1String("StateChanged")
                && t.kind == QLatin1String("visible"))
                changes.append(t.detail);
        }
        return changes;
    }
    // The description a client last heard `widget` change to.
    static QString heardDescription(QWidget *widget)
    {
        for (auto t = told.crbegin(); t != told.crend(); ++t) {
            if (t->widget == widget && t->kind == QLatin1String("accessible-description"))
                return t->data.toString();
        }
        return {};
    }

    // The events Qt tells its bridge, each with the text a client would read from the cell then.
    struct Event
    {
        QObject *object;
        QAccessible::Event type;
        QString inserted;
        QString reading;
    };
    static inline QList<Event> events;
    static void recordEvent(QAccessibleEvent *event)
    {
        QString inserted;
        if (event->type() == QAccessible::TextInserted)
            inserted = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
        else if (event->type() == QAccessible::TextUpdated)
            inserted = static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted();
        QString reading;
        if (QAccessibleInterface *iface = event->accessibleInterface(); iface) {
            if (QAccessibleTextInterface *text = iface->textInterface())
                reading = text->text(0, text->characterCount());
        }
        events.append({event->object(), event->type(), inserted, reading});
    }

    // Qt's events as a screen reader gets them: sent, to the recorder, and sifted as the
    // program sifts them for the platform.
    struct Listening
    {
        QPlatformAccessibility *platform
            = QGuiApplicationPrivate::platformIntegration()->accessibility();
        Listening()
        {
            QAccessible::installUpdateHandler(&recordEvent);
            siftCellNews();
            platform->setActive(true);
            events.clear();
        }
        ~Listening()
        {
            platform->setActive(false);
            QAccessible::installUpdateHandler(nullptr);
            siftCellNews();
        }
    };
    // The kinds of event told about `object`, in order.
    static QList<QAccessible::Event> toldAbout(QObject *object)
    {
        QList<QAccessible::Event> kinds;
        for (const Event &e : std::as_const(events)) {
            if (e.object == object)
                kinds.append(e.type);
        }
        return kinds;
    }
    // How often a client heard `widget`'s description change to `words`.
    static int timesHeard(QWidget *widget, const QString &words)
    {
        return int(std::count_if(told.cbegin(), told.cend(), [&](const Told &t) {
            return t.widget == widget && t.kind == QLatin1String("accessible-description")
                && t.data.toString() == words;
        }));
    }

    static QAccessibleInterface *of(QWidget *widget)
    {
        return QAccessible::queryAccessibleInterface(widget);
    }
    static QString name(QWidget *widget) { return of(widget)->text(QAccessible::Name); }
    static QString description(QWidget *widget)
    {
        return of(widget)->text(QAccessible::Description);
    }
    static bool announced(QWidget *widget) { return !of(widget)->state().invisible; }
    static bool hasKanji(const QString &text)
    {
        return std::any_of(
            text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Han; });
    }
};

void TestAccessibility::initTestCase()
{
    setObjectEventSink(&record);
}

void TestAccessibility::names_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("name");

    // Cell numbers and places as the design's tables give them.
    QTest::newRow("addition ones answer of problem 1")
        << QByteArray("Form3") << QByteArray("Text6") << "1もんめ こたえ いちのくらい";
    QTest::newRow("addition tens answer of problem 2")
        << QByteArray("Form3") << QByteArray("Text14") << "2もんめ こたえ じゅうのくらい";
    QTest::newRow("addition hundreds answer of problem 6")
        << QByteArray("Form3") << QByteArray("Text13") << "6もんめ こたえ ひゃくのくらい";
    QTest::newRow("addition upper ones of problem 1")
        << QByteArray("Form3") << QByteArray("Text2(0)") << "1もんめ うえのかず いちのくらい";
    QTest::newRow("addition lower tens of problem 5")
        << QByteArray("Form3") << QByteArray("Text3(4)") << "5もんめ したのかず じゅうのくらい";
    QTest::newRow("addition plus sign") << QByteArray("Form3") << QByteArray("Label7(0)") << "たす";
    QTest::newRow("subtraction upper hundreds")
        << QByteArray("Form2") << QByteArray("Text1(2)") << "3もんめ うえのかず ひゃくのくらい";
    QTest::newRow("subtraction hundreds answer of problem 1")
        << QByteArray("Form2") << QByteArray("Text9") << "1もんめ こたえ ひゃくのくらい";
    QTest::newRow("subtraction ones answer of problem 6")
        << QByteArray("Form2") << QByteArray("Text24") << "6もんめ こたえ いちのくらい";
    QTest::newRow("multiplication first row ones")
        << QByteArray("Form1") << QByteArray("Text17") << "1もんめ 1だんめ いちのくらい";
    QTest::newRow("multiplication second row thousands")
        << QByteArray("Form1") << QByteArray("Text18") << "1もんめ 2だんめ せんのくらい";
    QTest::newRow("multiplication product ones of problem 2")
        << QByteArray("Form1") << QByteArray("Text34") << "2もんめ こたえ いちのくらい";
    QTest::newRow("multiplication multiplier tens")
        << QByteArray("Form1") << QByteArray("Text3(1)") << "2もんめ したのかず じゅうのくらい";
    QTest::newRow("memo 1") << QByteArray("Form1") << QByteArray("Text5") << "メモ1";
    QTest::newRow("memo 3") << QByteArray("Form1") << QByteArray("Text7") << "メモ3";
    QTest::newRow("times-table a of row 3")
        << QByteArray("Form6") << QByteArray("Text1(2)") << "3ぎょうめ かけられるかず";
    QTest::newRow("times-table b of row 9")
        << QByteArray("Form6") << QByteArray("Text2(8)") << "9ぎょうめ かけるかず";
    QTest::newRow("times-table answer of row 1")
        << QByteArray("Form6") << QByteArray("Text3(0)") << "1ぎょうめ こたえ";
    QTest::newRow("key 1") << QByteArray("Form3") << QByteArray("Command17") << "1";
    QTest::newRow("key 0") << QByteArray("Form2") << QByteArray("Command26") << "0";
    QTest::newRow("key C") << QByteArray("Form1") << QByteArray("Command27") << "C けす";
    QTest::newRow("grading button")
        << QByteArray("Form3") << QByteArray("Command1") << "さいてんする";
    QTest::newRow("reveal button")
        << QByteArray("Form6") << QByteArray("Command2") << "こたえあわせ";
    QTest::newRow("homepage button")
        << QByteArray("Form1") << QByteArray("Command9") << "ホームページへ";
    QTest::newRow("subtraction mode button")
        << QByteArray("Form2") << QByteArray("Command8") << "3けた ひく 2けた";
    QTest::newRow("multiplication mode button")
        << QByteArray("Form1") << QByteArray("Command7") << "2けた かける 1けた";
    QTest::newRow("end") << QByteArray("Form3") << QByteArray("Command3") << "おわる";
    QTest::newRow("to addition") << QByteArray("Form2") << QByteArray("Command6")
                                 << "たしざんに いく";
    QTest::newRow("to the times table") << QByteArray("Form1") << QByteArray("Command15") << "くく";
    QTest::newRow("back to multiplication")
        << QByteArray("Form6") << QByteArray("Command3") << "かけざんに もどる";
    QTest::newRow("times-table problems")
        << QByteArray("Form6") << QByteArray("Command8") << "しゅつだい";
    QTest::newRow("parent's panel")
        << QByteArray("Form2") << QByteArray("Label6") << "おかあさんのための しゅつだい ヘルプ";
    QTest::newRow("moves frame") << QByteArray("Form1") << QByteArray("Frame1") << "いどう";
    QTest::newRow("timer caption")
        << QByteArray("Form5") << QByteArray("Label4") << "いまの じかんだよ";
    QTest::newRow("timer's own button")
        << QByteArray("Form5") << QByteArray("Command1") << "じゃまだからけす！";
    QTest::newRow("keypad frame") << QByteArray("Form3") << QByteArray("Frame2")
                                  << "にゅうりょくの ほじょだよ";
    QTest::newRow("addition window") << QByteArray("Form3") << QByteArray() << "たしざん ひっさん";
    QTest::newRow("times-table window") << QByteArray("Form6") << QByteArray() << "くく";
    QTest::newRow("timer window") << QByteArray("Form5") << QByteArray() << "じかんだよーん！";
    QTest::newRow("title") << QByteArray("Form6") << QByteArray("Label5") << "ぴよまるの くく";
}

void TestAccessibility::names()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, control);
    QFETCH(QString, name);

    const AnyScreen s = makeScreen(screen);
    QWidget *widget = control.isEmpty() ? s.window.get() : s.widget(control);
    QCOMPARE(this->name(widget), name);
}

void TestAccessibility::everyControlIsNamed_data()
{
    QTest::addColumn<QByteArray>("screen");
    for (const char *screen : allScreens)
        QTest::newRow(screen) << QByteArray(screen);
}

// Every field and button says what it is, no two fields alike, and no name is a template
// left unfilled; a label says whatever it shows. Names and descriptions are kana, as a young
// child reads them, because a voice reads kanji wrongly or as "Chinese letter". The window is
// a frame, whose name a screen reader gives as its title.
void TestAccessibility::everyControlIsNamed()
{
    QFETCH(QByteArray, screen);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QCOMPARE(of(s.window.get())->role(), QAccessible::Window);
    QVERIFY(!name(s.window.get()).isEmpty());
    QVERIFY2(!hasKanji(name(s.window.get())), qPrintable(name(s.window.get())));

    QStringList fieldNames;
    for (QWidget *widget : s.window->findChildren<QWidget *>()) {
        const QString spoken = name(widget);
        QVERIFY2(!spoken.contains(QLatin1Char('%')), qPrintable(widget->objectName()));
        QVERIFY2(!hasKanji(spoken), qPrintable(spoken));
        QVERIFY2(!hasKanji(description(widget)), qPrintable(description(widget)));
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractButton *>(widget))
            QVERIFY2(!spoken.isEmpty(), qPrintable(widget->objectName()));
        if (auto *label = qobject_cast<QLabel *>(widget); label && announced(label))
            QVERIFY2(
                label->text().isEmpty() || !spoken.isEmpty(), qPrintable(widget->objectName()));
        if (qobject_cast<QLineEdit *>(widget)) {
            QVERIFY2(!fieldNames.contains(spoken), qPrintable(spoken));
            fieldNames.append(spoken);
        }
    }
}

void TestAccessibility::stateOnlyLabelsAreSilent_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("registerLabel");
    QTest::newRow("addition") << QByteArray("Form3") << QByteArray("Label1");
    QTest::newRow("subtraction") << QByteArray("Form2") << QByteArray("Label1");
    QTest::newRow("multiplication") << QByteArray("Form1") << QByteArray("Label9");
}

// The register is on screen, only painted in its background colour; a screen reader must not
// find it, nor stop at each drawn line.
void TestAccessibility::stateOnlyLabelsAreSilent()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, registerLabel);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());

    QWidget *reg = s.widget(registerLabel);
    QVERIFY(reg->isVisible());
    QVERIFY(!announced(reg));
    QVERIFY(name(reg).isEmpty());
    QVERIFY(description(reg).isEmpty());
    QVERIFY(of(reg)->text(QAccessible::Value).isEmpty());

    s.click(screen == "Form1" ? "Text20" : "Text14");
    QVERIFY(!announced(reg));
    QVERIFY(name(reg).isEmpty());

    const QList<LineWidget *> lines = s.window->findChildren<LineWidget *>();
    QVERIFY(!lines.isEmpty());
    for (LineWidget *line : lines) {
        QVERIFY(!announced(line));
        QVERIFY(name(line).isEmpty());
    }
}

void TestAccessibility::marksAreReadAsWords_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QByteArray>("answerCell");
    QTest::addColumn<QString>("where");

    // An empty screen grades as all right: every sum, difference and product is 0.
    QTest::newRow("addition") << QByteArray("Form3") << QByteArray("Label8(1)")
                              << QByteArray("Text19") << "2もんめ";
    QTest::newRow("subtraction") << QByteArray("Form2") << QByteArray("Label8(0)")
                                 << QByteArray("Text7") << "1もんめ";
    QTest::newRow("multiplication second row") << QByteArray("Form1") << QByteArray("Label4(1)")
                                               << QByteArray("Text30") << "2もんめ 2だんめ";
    QTest::newRow("multiplication product") << QByteArray("Form1") << QByteArray("Label8(0)")
                                            << QByteArray("Text24") << "1もんめ こたえ";
}

void TestAccessibility::marksAreReadAsWords()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, answerCell);
    QFETCH(QString, where);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    auto *label = qobject_cast<QLabel *>(s.widget(mark));

    QVERIFY(!announced(label));
    s.click("Command1");
    QVERIFY(announced(label));
    QCOMPARE(label->text(), QStringLiteral("○"));
    QCOMPARE(name(label), where + QStringLiteral(" せいかい"));

    s.controls->cell(QLatin1String(answerCell))->setText(QStringLiteral("1"));
    s.click("Command1");
    QCOMPARE(label->text(), QStringLiteral("×"));
    QCOMPARE(name(label), where + QStringLiteral(" まちがい"));
}

// The times-table marks stay on screen and are emptied by "出題" and "リセット": an empty
// mark must say nothing, not the last grading's word.
void TestAccessibility::timesTableMarksGoWithTheirText()
{
    const AnyScreen s = makeScreen("Form6");
    auto *mark = s.controls->label(QStringLiteral("Label3(4)"));
    s.click("Command8");
    s.controls->cell(QStringLiteral("Text3(4)"))->setText(QStringLiteral("5"));
    s.click("Command1");
    QCOMPARE(name(mark), QStringLiteral("5ぎょうめ せいかい"));
    QCOMPARE(
        name(s.controls->label(QStringLiteral("Label3(5)"))), QStringLiteral("6ぎょうめ まちがい"));

    s.click("Command8");
    QVERIFY(mark->text().isEmpty());
    QVERIFY(name(mark).isEmpty());
    s.click("Command1");
    s.click("Command14");
    QVERIFY(name(mark).isEmpty());
}

void TestAccessibility::answersAreAnnouncedOnlyWhileShown_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("name");

    QTest::newRow("addition") << QByteArray("Form3") << QByteArray("Label9(3)")
                              << "4もんめ ただしいこたえ 0";
    QTest::newRow("subtraction") << QByteArray("Form2") << QByteArray("Label9(5)")
                                 << "6もんめ ただしいこたえ 0";
    QTest::newRow("multiplication first row")
        << QByteArray("Form1") << QByteArray("Label1(0)") << "1もんめ 1だんめの ただしいこたえ 0";
    QTest::newRow("multiplication product")
        << QByteArray("Form1") << QByteArray("Label10(1)") << "2もんめ ただしいこたえ 0";
    QTest::newRow("times table") << QByteArray("Form6") << QByteArray("Label4(8)")
                                 << "9ぎょうめ ただしいこたえ 0";
}

void TestAccessibility::answersAreAnnouncedOnlyWhileShown()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, answer);
    QFETCH(QString, name);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QWidget *label = s.widget(answer);

    QCOMPARE(description(s.widget("Command2")),
        QStringLiteral("おしているあいだ ただしいこたえが みえる"));
    s.click("Command1");
    QVERIFY(!announced(label));
    QTest::mousePress(s.widget("Command2"), Qt::LeftButton);
    QVERIFY(announced(label));
    QCOMPARE(this->name(label), name);
    QTest::mouseRelease(s.widget("Command2"), Qt::LeftButton);
    QVERIFY(!announced(label));
}

void TestAccessibility::timerTimesFollowEveryTick()
{
    QTime now(9, 5, 7);
    const AnyScreen s = makeScreen("Form5", [&now] { return now; });
    auto *timer = static_cast<Form5 *>(s.window.get());
    QCOMPARE(name(s.widget("Label1")), QStringLiteral("はじめたじかん 9:05:07"));

    now = QTime(9, 7, 10);
    timer->tick();
    QCOMPARE(name(s.widget("Label2")), QStringLiteral("いまのじかん 9:07:10"));
    QCOMPARE(name(s.widget("Label3")), QStringLiteral("べんきょうしているじかん 0:02:03"));
    now = QTime(10, 0, 0);
    timer->tick();
    QCOMPARE(name(s.widget("Label2")), QStringLiteral("いまのじかん 10:00:00"));
    QCOMPARE(name(s.widget("Label3")), QStringLiteral("べんきょうしているじかん 0:54:53"));
    QCOMPARE(name(s.widget("Label1")), QStringLiteral("はじめたじかん 9:05:07"));
}

void TestAccessibility::cellsGiveTheirTextAsOneRun_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("text");

    QTest::newRow("addition answer cell") << QByteArray("Form3") << QByteArray("Text14") << "6";
    QTest::newRow("subtraction operand") << QByteArray("Form2") << QByteArray("Text1(0)") << "3";
    QTest::newRow("multiplication memo") << QByteArray("Form1") << QByteArray("Text5") << "23×4";
    QTest::newRow("times-table answer") << QByteArray("Form6") << QByteArray("Text3(2)") << "27";
    QTest::newRow("empty cell") << QByteArray("Form3") << QByteArray("Text6") << "";
}

// A screen reader reads a field's text run by run; Qt 6.4's line edit gives an empty run, and
// Orca then reads a cell holding "6" by its name only.
void TestAccessibility::cellsGiveTheirTextAsOneRun()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, cell);
    QFETCH(QString, text);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    s.controls->cell(QLatin1String(cell))->setText(text);

    QAccessibleTextInterface *reading = of(s.widget(cell))->textInterface();
    QVERIFY(reading);
    QCOMPARE(reading->characterCount(), text.size());
    QCOMPARE(reading->text(0, reading->characterCount()), text);
    QCOMPARE(of(s.widget(cell))->text(QAccessible::Value), text);
    for (int offset = 0; offset <= text.size(); ++offset) {
        int start = -1;
        int end = -1;
        reading->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, text.size());
    }
    QVERIFY(of(s.widget(cell))->state().editable);
    if (!text.isEmpty())
        QVERIFY(!reading->characterRect(0).isEmpty());
}

void TestAccessibility::cellsTellTheirText_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("byKeypad");

    QTest::newRow("addition answer, typed")
        << QByteArray("Form3") << QByteArray("Text14") << "6" << false;
    QTest::newRow("subtraction answer, keypad")
        << QByteArray("Form2") << QByteArray("Text24") << "4" << true;
    QTest::newRow("multiplication product, keypad")
        << QByteArray("Form1") << QByteArray("Text34") << "8" << true;
    QTest::newRow("multiplication memo, typed")
        << QByteArray("Form1") << QByteArray("Text5") << "3" << false;
    QTest::newRow("times-table answer, typed")
        << QByteArray("Form6") << QByteArray("Text3(2)") << "27" << false;
}

// A screen reader speaks what a cell is told to hold, and reads its digit when the focus comes
// to it: both come from the events Qt sends and the text the cell gives at that moment.
void TestAccessibility::cellsTellTheirText()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, cell);
    QFETCH(QString, digits);
    QFETCH(bool, byKeypad);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QWidget *field = s.widget(cell);

    // As when a screen reader runs: Qt then sends its events, here to the recorder.
    QPlatformAccessibility *platform
        = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    const auto handler = QAccessible::installUpdateHandler(&recordEvent);
    platform->setActive(true);
    const auto restore = qScopeGuard([platform, handler] {
        platform->setActive(false);
        QAccessible::installUpdateHandler(handler);
    });
    events.clear();
    if (byKeypad) {
        s.click(cell);
        for (QChar digit : digits)
            s.click(Keypad::digitKeys[digit == u'0' ? 9 : digit.digitValue() - 1]);
    } else {
        typeText(field, digits);
    }
    QCOMPARE(qobject_cast<QLineEdit *>(field)->text(), digits);
    // Qt tells each change as it is made, before the cell holds it; a client reads the text after.
    QString told;
    for (const Event &e : std::as_const(events)) {
        if (e.object == field
            && (e.type == QAccessible::TextInserted || e.type == QAccessible::TextUpdated))
            told += e.inserted;
    }
    QCOMPARE(told, digits);
    QAccessibleTextInterface *reading = of(field)->textInterface();
    QCOMPARE(reading->text(0, reading->characterCount()), digits);

    // Away and back with the keys: the focus arrives with the digits.
    events.clear();
    QTest::keyClick(s.window->windowHandle(), Qt::Key_Backtab);
    QVERIFY(!field->hasFocus());
    QTest::keyClick(s.window->windowHandle(), Qt::Key_Tab);
    QVERIFY(field->hasFocus());
    const auto focus = std::find_if(events.cbegin(), events.cend(),
        [field](const Event &e) { return e.object == field && e.type == QAccessible::Focus; });
    QVERIFY(focus != events.cend());
    QCOMPARE(focus->reading, digits);
}

void TestAccessibility::shownIsVisibleToEveryClient_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QByteArray>("answer");

    // The times-table marks are on screen from the start; only their text comes and goes.
    QTest::newRow("addition") << QByteArray("Form3") << QByteArray("Label8(5)")
                              << QByteArray("Label9(0)");
    QTest::newRow("subtraction") << QByteArray("Form2") << QByteArray("Label8(2)")
                                 << QByteArray("Label9(4)");
    QTest::newRow("multiplication")
        << QByteArray("Form1") << QByteArray("Label4(0)") << QByteArray("Label10(1)");
    QTest::newRow("times table") << QByteArray() << QByteArray("Form6") << QByteArray("Label4(6)");
}

// A client that met a mark or answer hidden must hear that it became visible, not only that it
// is showing, and the same when it hides again.
void TestAccessibility::shownIsVisibleToEveryClient()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, answer);
    if (screen.isEmpty())
        screen = mark, mark.clear();
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    told.clear();

    s.click("Command1");
    if (!mark.isEmpty()) {
        QCOMPARE(visibility(s.widget(mark)), QList<int>({1}));
        QVERIFY(announced(s.widget(mark)));
        s.click(screen == "Form2" ? "Command5" : "Command4");
        QCOMPARE(visibility(s.widget(mark)), QList<int>({1, 0}));
        QVERIFY(!announced(s.widget(mark)));
        s.click("Command1");
    }

    told.clear();
    QTest::mousePress(s.widget("Command2"), Qt::LeftButton);
    QCOMPARE(visibility(s.widget(answer)), QList<int>({1}));
    QVERIFY(announced(s.widget(answer)));
    QTest::mouseRelease(s.widget("Command2"), Qt::LeftButton);
    QCOMPARE(visibility(s.widget(answer)), QList<int>({1, 0}));
    QVERIFY(!announced(s.widget(answer)));
}

void TestAccessibility::gradingIsHeard_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("wrongCell");
    QTest::addColumn<QString>("allRight");
    QTest::addColumn<QString>("oneWrong");

    // An empty column screen grades as all right: every result is 0.
    // clang-format off
    QTest::newRow("addition") << QByteArray("Form3") << QByteArray("Text14")
        << "6もんちゅう 6もん せいかい" << "6もんちゅう 5もん せいかい。2もんめ まちがい";
    QTest::newRow("subtraction") << QByteArray("Form2") << QByteArray("Text24")
        << "6もんちゅう 6もん せいかい" << "6もんちゅう 5もん せいかい。6もんめ まちがい";
    QTest::newRow("multiplication") << QByteArray("Form1") << QByteArray("Text30")
        << "6こちゅう 6こ せいかい" << "6こちゅう 5こ せいかい。2もんめ 2だんめ まちがい";
    QTest::newRow("times table") << QByteArray("Form6") << QByteArray("Text3(3)")
        << "9もんちゅう 9もん せいかい" << "9もんちゅう 8もん せいかい。4ぎょうめ まちがい";
    // clang-format on
}

// The summary becomes the description of the control that has the focus, which Orca speaks;
// nothing a sighted child sees changes, and the control reads as before once the focus
// comes back to it.
void TestAccessibility::gradingIsHeard()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, wrongCell);
    QFETCH(QString, allRight);
    QFETCH(QString, oneWrong);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    if (screen == "Form6") {
        s.click("Command8");
        for (int row = 0; row < 9; ++row)
            s.controls->cell(elementName("Text3", row))->setText(QString::number(row + 1));
    }
    QWidget *grade = s.widget("Command1");
    const QString caption = qobject_cast<QPushButton *>(grade)->text();

    s.click("Command1");
    QCOMPARE(grade->focusWidget(), grade);
    QCOMPARE(description(grade), allRight);
    QCOMPARE(heardDescription(grade), allRight);
    QCOMPARE(qobject_cast<QPushButton *>(grade)->text(), caption);

    // Graded again from another control, say by a switch through the press action.
    s.controls->cell(QLatin1String(wrongCell))->setText(QStringLiteral("7"));
    const QString own = description(s.widget(wrongCell));
    s.widget(wrongCell)->setFocus();
    of(grade)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(description(s.widget(wrongCell)), oneWrong);
    QCOMPARE(heardDescription(s.widget(wrongCell)), oneWrong);

    grade->setFocus();
    QVERIFY(description(grade).isEmpty());
    QVERIFY(heardDescription(grade).isEmpty());
    s.widget(wrongCell)->setFocus();
    QCOMPARE(description(s.widget(wrongCell)), own);
}

void TestAccessibility::revealPressActionShowsAndSpeaksAnswers_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("firstSpoken");
    QTest::addColumn<QByteArray>("elsewhere");

    QTest::newRow("addition") << QByteArray("Form3") << QByteArray("Label9(5)")
                              << "1もんめ ただしいこたえ 0、" << QByteArray("Command1");
    QTest::newRow("subtraction") << QByteArray("Form2") << QByteArray("Label9(0)")
                                 << "1もんめ ただしいこたえ 0、" << QByteArray("Text7");
    QTest::newRow("multiplication")
        << QByteArray("Form1") << QByteArray("Label2(1)") << "1もんめ 1だんめの ただしいこたえ 0、"
        << QByteArray("Text5");
    QTest::newRow("times table") << QByteArray("Form6") << QByteArray("Label4(8)")
                                 << "1ぎょうめ ただしいこたえ 0、" << QByteArray("Command1");
}

// A screen reader cannot hold a button down. The press action shows the answers and has them
// spoken, until the focus leaves "こたえあわせ" or the hold's few seconds are over; the keys
// still show nothing.
void TestAccessibility::revealPressActionShowsAndSpeaksAnswers()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, answer);
    QFETCH(QString, firstSpoken);
    QFETCH(QByteArray, elsewhere);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QWidget *reveal = s.widget("Command2");
    QAccessibleActionInterface *actions = of(reveal)->actionInterface();
    QVERIFY(actions);
    const QString press = QAccessibleActionInterface::pressAction();

    // Locked until the first grading, like the button itself.
    QVERIFY(!actions->actionNames().contains(press));
    actions->doAction(press);
    QVERIFY(!s.widget(answer)->isVisible());

    s.click("Command1");
    QVERIFY(actions->actionNames().contains(press));
    reveal->setFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(s.window->windowHandle(), key);
        QVERIFY(!s.widget(answer)->isVisible());
    }

    auto *timer = reveal->findChild<QTimer *>(QStringLiteral("assistedHold"));
    QVERIFY(timer);
    actions->doAction(press);
    QVERIFY(s.widget(answer)->isVisible());
    QVERIFY(announced(s.widget(answer)));
    QVERIFY(description(reveal).startsWith(firstSpoken));
    QCOMPARE(heardDescription(reveal), description(reveal));
    QVERIFY(timer->isActive());
    QVERIFY(timer->interval() >= 2000 && timer->interval() <= 10000);
    QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY(!s.widget(answer)->isVisible());
    QVERIFY(!qobject_cast<QPushButton *>(reveal)->isDown());

    actions->doAction(press);
    QCOMPARE(QApplication::focusWidget(), reveal);
    QVERIFY(s.widget(answer)->isVisible());
    s.widget(elsewhere)->setFocus(Qt::TabFocusReason);
    QVERIFY(!s.widget(answer)->isVisible());
    QVERIFY(!timer->isActive());

    // The mouse is as it was: shown while held, hidden on release, whatever the timer says.
    actions->doAction(press);
    QTest::mouseRelease(reveal, Qt::LeftButton);
    QVERIFY(!s.widget(answer)->isVisible());
    QTest::mousePress(reveal, Qt::LeftButton);
    QVERIFY(s.widget(answer)->isVisible());
    QVERIFY(!timer->isActive());
    QTest::mouseRelease(reveal, Qt::LeftButton);
    QVERIFY(!s.widget(answer)->isVisible());
}

void TestAccessibility::focusIsToldBeforeTheCaret_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("modeButton"); // pressed first, so the cells hold digits
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("Form3, fresh") << QByteArray("Form3") << QByteArray() << Qt::Key_Tab;
    QTest::newRow("Form3, digits") << QByteArray("Form3") << QByteArray("Command4") << Qt::Key_Tab;
    QTest::newRow("Form2, back") << QByteArray("Form2") << QByteArray("Command8")
                                 << Qt::Key_Backtab;
    QTest::newRow("Form1, into a memo") << QByteArray("Form1") << QByteArray() << Qt::Key_Backtab;
    QTest::newRow("Form6") << QByteArray("Form6") << QByteArray("Command8") << Qt::Key_Tab;
}

// The first Tab on a new screen: a client hears of the focus before the caret moves or the
// text is selected in the field, or Orca takes it as focused already and says nothing. The
// focus comes with the field's digits.
void TestAccessibility::focusIsToldBeforeTheCaret()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, modeButton);
    QFETCH(Qt::Key, key);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QWidget *start = QApplication::focusWidget();
    QVERIFY(qobject_cast<Cell *>(start));
    if (!modeButton.isEmpty()) {
        s.click(modeButton);
        start->setFocus(Qt::OtherFocusReason);
    }

    const Listening listening;
    QTest::keyClick(s.window->windowHandle(), key);
    auto *field = qobject_cast<Cell *>(QApplication::focusWidget());
    QVERIFY(field && field != start);
    const QList<QAccessible::Event> kinds = toldAbout(field);
    QVERIFY(!kinds.isEmpty());
    QCOMPARE(kinds.first(), QAccessible::Focus);
    QCOMPARE(events.first().reading, field->text());
    // The field it left moves no caret a client would follow.
    QVERIFY(!toldAbout(start).contains(QAccessible::TextCaretMoved));
}

void TestAccessibility::keptSelectionsStayQuiet_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("modeButton");

    QTest::newRow("Form2") << QByteArray("Form2") << QByteArray("Command8");
    QTest::newRow("Form6") << QByteArray("Form6") << QByteArray("Command8");
}

// Tab selects a cell's digit and the cell keeps it for the keypad, unseen. A client sees no
// selection there, hears nothing of it when the cells are emptied, and hears "リセット" say
// once, in kana, what it did.
void TestAccessibility::keptSelectionsStayQuiet()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, modeButton);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QWidget *start = QApplication::focusWidget();
    s.click(modeButton);
    start->setFocus(Qt::OtherFocusReason);
    QList<Cell *> passed;
    for (int tab = 0; tab < 6; ++tab) {
        QTest::keyClick(s.window->windowHandle(), Qt::Key_Tab);
        if (auto *cell = qobject_cast<Cell *>(QApplication::focusWidget());
            cell && cell->hasSelectedText())
            passed.append(cell);
    }
    QVERIFY(passed.size() >= 2);
    for (Cell *cell : std::as_const(passed)) {
        if (cell->hasFocus())
            continue;
        QVERIFY(cell->hasSelectedText());
        QCOMPARE(of(cell)->textInterface()->selectionCount(), 0);
    }

    const Listening listening;
    told.clear();
    QWidget *reset = s.widget("Command14");
    reset->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.window->windowHandle(), Qt::Key_Space);
    for (Cell *cell : std::as_const(passed)) {
        QVERIFY(cell->text().isEmpty());
        QVERIFY(!toldAbout(cell).contains(QAccessible::TextSelectionChanged));
        QVERIFY(!toldAbout(cell).contains(QAccessible::TextCaretMoved));
    }
    const QString words = QStringLiteral("もんだいと こたえと まるばつを けしました");
    QCOMPARE(heardDescription(reset), words);
    QCOMPARE(timesHeard(reset, words), 1);
    QVERIFY(!hasKanji(words));

    // The cell the keypad writes into still takes the digit over its kept selection.
    passed.first()->setText(QStringLiteral("5"));
    passed.first()->selectAll();
    reset->setFocus(Qt::TabFocusReason);
    QCOMPARE(of(passed.first())->textInterface()->selectionCount(), 0);
    passed.first()->setFocus(Qt::TabFocusReason);
    QCOMPARE(of(passed.first())->textInterface()->selectionCount(), 1);
}

void TestAccessibility::newProblemsAreHeard_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QString set = QStringLiteral("あたらしい もんだいを だしました");
    QTest::newRow("Form3 1桁+1桁") << QByteArray("Form3") << QByteArray("Command5") << set << set;
    QTest::newRow("Form2 3桁-2桁") << QByteArray("Form2") << QByteArray("Command8") << set << set;
    QTest::newRow("Form1 2桁×1桁") << QByteArray("Form1") << QByteArray("Command7") << set << set;
    QTest::newRow("Form6 出題") << QByteArray("Form6") << QByteArray("Command8")
                                << "1のだんの もんだいを だしました"
                                << "2のだんの もんだいを だしました";
}

// A mode button says in one short kana line that new problems are set, each time it is
// pressed, by the mouse or the keys.
void TestAccessibility::newProblemsAreHeard()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, button);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QWidget *mode = s.widget(button);
    told.clear();

    s.click(button);
    QCOMPARE(heardDescription(mode), first);
    QCOMPARE(timesHeard(mode, first), 1);
    QTest::keyClick(s.window->windowHandle(), Qt::Key_Return);
    QCOMPARE(heardDescription(mode), second);
    QVERIFY(!hasKanji(first) && !hasKanji(second));
}

void TestAccessibility::timerIsHeardFromTheScreen_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<bool>("byAction"); // the accessible press action, else Enter

    QTest::newRow("Form3, Enter") << Screen::Form3 << false;
    QTest::newRow("Form2, press action") << Screen::Form2 << true;
    QTest::newRow("Form1, Enter") << Screen::Form1 << false;
    QTest::newRow("Form6, press action") << Screen::Form6 << true;
}

// The timer never takes the focus, so "じかん" has the screen say its three times, once; the
// timer's window comes up, the keyboard stays where it was.
void TestAccessibility::timerIsHeardFromTheScreen()
{
    QFETCH(Screen, screen);
    QFETCH(bool, byAction);
    QTime now(9, 5, 40);
    Shell shell([&now] { return now; });
    shell.start();
    if (screen != Screen::Form3)
        shell.moveTo(screen);
    flushDeletes();
    DrillScreen *opened = shell.currentScreen();
    QVERIFY(QTest::qWaitForWindowActive(opened));
    Form5 *timer = shell.timer();
    timer->hide();
    now = QTime(9, 20, 10);
    timer->tick();
    told.clear();

    QWidget *button = opened->controls().widget(QStringLiteral("Command16"));
    button->setFocus(Qt::TabFocusReason);
    if (byAction)
        of(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else
        QTest::keyClick(opened->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(timer->isVisible());
    const QString words = QStringLiteral(
        "いまは 9じ20ぷん。べんきょうを はじめたのは 9じ5ふん。べんきょうした じかんは 14ぷん");
    QTRY_COMPARE(heardDescription(button), words);
    QCOMPARE(timesHeard(button, words), 1);
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(QApplication::activeWindow(), opened);

    // Its ticks tell nothing new to be spoken where the child is.
    now = now.addSecs(5);
    timer->tick();
    QCOMPARE(timesHeard(button, words), 1);
    QCOMPARE(QApplication::activeWindow(), opened);
}

DRILL_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
