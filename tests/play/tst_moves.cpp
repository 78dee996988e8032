#include "app/shell.h"
#include "play/helpers/play.h"
#include "support/testmain.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <map>

// A thousand moves through the real navigation buttons, round and round all four screens,
// with a little drill on every visit. Each discarded screen must be gone and nothing may pile
// up: the widgets and objects alive on a visit are as many as on the first visit to that
// screen. On the sanitizer build LeakSanitizer checks the rest when the program ends.
class TestMoves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thousandMoves();
};

namespace {

struct Move
{
    Screen from;
    const char *button;
    Screen to;
};

// Form3 → Form2 → Form1 → Form6 → Form1 → Form3.
constexpr Move tour[] = {
    {Screen::Form3,  "Command6", Screen::Form2}, // ひき算に行く
    {Screen::Form2, "Command13", Screen::Form1}, // かけ算に行く
    {Screen::Form1, "Command15", Screen::Form6}, // 九九
    {Screen::Form6,  "Command3", Screen::Form1}, // かけ算にもどる
    {Screen::Form1, "Command13", Screen::Form3}, // たし算に行く
};
constexpr int moves = 1000;

QtMessageHandler s_qtHandler = nullptr;
void quietPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text == QLatin1String("This plugin does not support raise()"))
        return;
    s_qtHandler(type, context, text);
}

} // namespace

void TestMoves::initTestCase()
{
    s_qtHandler = qInstallMessageHandler(&quietPlatformNotices);
}

void TestMoves::thousandMoves()
{
    Shell shell([] { return QTime(10, 0, 0); });
    shell.start();
    const auto controls = [&shell] { return &shell.currentScreen()->controls(); };
    const auto clickOn = [&](const char *name) {
        Play::click(controls()->widget(QLatin1String(name)));
        flushDeletes();
    };

    // What is alive on the first visit to each screen.
    std::map<Screen, std::pair<qsizetype, qsizetype>> alive;
    for (int i = 0; i < moves; ++i) {
        const Move &move = tour[i % std::size(tour)];
        QCOMPARE(shell.currentScreen()->screen(), move.from);
        // A graded drill on every visit, so the discarded screens held something.
        switch (move.from) {
        case Screen::Form6:
            clickOn("Command8"); // 出題
            break;
        case Screen::Form3:
        case Screen::Form2:
        case Screen::Form1:
            clickOn("Command4"); // two digits each
            clickOn("Text6");
            clickOn("Command18");
            break;
        }
        clickOn("Command1"); // さいてんする

        QPointer<DrillScreen> left(shell.currentScreen());
        clickOn(move.button);
        QVERIFY(!left);
        QCOMPARE(shell.currentScreen()->screen(), move.to);
        QVERIFY(shell.currentScreen()->isVisible());
        QCOMPARE(drillScreenCount(), 1);

        const std::pair<qsizetype, qsizetype> now {QApplication::allWidgets().size(),
            qApp->findChildren<QObject *>().size() + shell.findChildren<QObject *>().size()};
        const auto [first, inserted] = alive.try_emplace(move.to, now);
        if (!inserted && first->second != now) {
            QFAIL(qPrintable(
                QStringLiteral("move %1 to %2: %3 widgets and %4 objects, first %5 and %6")
                    .arg(i + 1)
                    .arg(shell.currentScreen()->objectName())
                    .arg(now.first)
                    .arg(now.second)
                    .arg(first->second.first)
                    .arg(first->second.second)));
        }
    }
    QCOMPARE(alive.size(), size_t(4));
}

DRILL_TEST_MAIN(TestMoves)
#include "tst_moves.moc"
