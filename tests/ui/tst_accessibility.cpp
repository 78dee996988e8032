#include "support/screens.h"
#include "support/testmain.h"
#include "ui/cell.h"
#include "ui/holdbutton.h"
#include "ui/linewidget.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// What a screen reader is told about every screen, read the way a client reads it: through
// the accessible interfaces Qt gives the real widgets.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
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

private:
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
// child reads them, because a voice reads kanji wrongly or as "Chinese letter".
void TestAccessibility::everyControlIsNamed()
{
    QFETCH(QByteArray, screen);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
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
    QCOMPARE(name(label), QStringLiteral("せいかい"));
    QCOMPARE(description(label), where);

    s.controls->cell(QLatin1String(answerCell))->setText(QStringLiteral("1"));
    s.click("Command1");
    QCOMPARE(label->text(), QStringLiteral("×"));
    QCOMPARE(name(label), QStringLiteral("まちがい"));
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
    QCOMPARE(name(mark), QStringLiteral("せいかい"));
    QCOMPARE(description(mark), QStringLiteral("5ぎょうめ"));
    QCOMPARE(name(s.controls->label(QStringLiteral("Label3(5)"))), QStringLiteral("まちがい"));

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

    s.click("Command1");
    QVERIFY(!announced(label));
    QTest::mousePress(s.widget("Command2"), Qt::LeftButton);
    QVERIFY(announced(label));
    QCOMPARE(this->name(label), name);
    QTest::mouseRelease(s.widget("Command2"), Qt::LeftButton);
    QVERIFY(!announced(label));
    QCOMPARE(description(s.widget("Command2")),
        QStringLiteral("おしているあいだ ただしいこたえが みえる"));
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

DRILL_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
