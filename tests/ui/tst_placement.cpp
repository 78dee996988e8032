#include "ui/placement.h"

#include <QTest>

using Placement::Fit;
using Placement::Monitor;

Q_DECLARE_METATYPE(Placement::Fit)

namespace {

// Two monitors as a family sets them up: a television at 0,0 and the primary one with the
// panel on its right, at 1920,0.
const Monitor television {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), false};
const Monitor desk {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984), true};

QList<Monitor> withoutPrimary(QList<Monitor> monitors)
{
    for (Monitor &m : monitors)
        m.primary = false;
    return monitors;
}

} // namespace

// Where the drill screens, the timer and the browser go, worked out on monitors that exist
// only as rectangles.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void drillMonitor_data();
    void drillMonitor();
    void monitorOf_data();
    void monitorOf();
    void centred_data();
    void centred();
    void atDesignPlace_data();
    void atDesignPlace();
    void clearOf_data();
    void clearOf();
};

void TestPlacement::drillMonitor_data()
{
    QTest::addColumn<QList<Monitor>>("monitors");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<qsizetype>("chosen");
    // clang-format off
    QTest::newRow("primary on the right, pointer on the left") << QList {television, desk} << QPoint(100, 100) << qsizetype(1);
    QTest::newRow("primary listed first") << QList {desk, television} << QPoint(100, 100) << qsizetype(0);
    QTest::newRow("none primary: the pointer's") << withoutPrimary({television, desk}) << QPoint(2000, 500) << qsizetype(1);
    QTest::newRow("none primary, pointer on the left") << withoutPrimary({television, desk}) << QPoint(10, 10) << qsizetype(0);
    // The gap below the shorter monitor holds no monitor: the nearest one is taken.
    QTest::newRow("pointer in no monitor") << withoutPrimary({television, desk}) << QPoint(2500, 1060) << qsizetype(1);
    QTest::newRow("one monitor") << QList {desk} << QPoint(0, 0) << qsizetype(0);
    QTest::newRow("no monitor") << QList<Monitor> {} << QPoint(0, 0) << qsizetype(-1);
    // clang-format on
}

void TestPlacement::drillMonitor()
{
    QFETCH(QList<Monitor>, monitors);
    QFETCH(QPoint, pointer);
    QFETCH(qsizetype, chosen);
    QCOMPARE(Placement::drillMonitor(monitors, pointer), chosen);
}

void TestPlacement::monitorOf_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<qsizetype>("chosen");
    // clang-format off
    QTest::newRow("inside the primary") << QRect(2200, 300, 629, 420) << qsizetype(1);
    QTest::newRow("mostly on the television") << QRect(1500, 300, 629, 420) << qsizetype(0);
    QTest::newRow("mostly on the primary") << QRect(1800, 300, 629, 420) << qsizetype(1);
    QTest::newRow("off every monitor") << QRect(3500, 2000, 100, 100) << qsizetype(1);
    // clang-format on
}

void TestPlacement::monitorOf()
{
    QFETCH(QRect, frame);
    QFETCH(qsizetype, chosen);
    QCOMPARE(Placement::monitorOf({television, desk}, frame), chosen);
}

void TestPlacement::centred_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<Fit>("fit");
    const QMargins kwin(0, 41, 0, 0);
    const QMargins openbox(1, 22, 1, 5);
    // clang-format off
    // Form3's 625 × 416 with KWin's frame on the primary monitor, less its panel.
    QTest::newRow("fits, frame and all") << QSize(625, 416) << kwin << desk.workArea << QPoint(2247, 304) << Fit::Whole;
    QTest::newRow("fits, frame unknown yet") << QSize(625, 416) << QMargins() << desk.workArea << QPoint(2247, 284) << Fit::Whole;
    QTest::newRow("fits, frame on all sides") << QSize(625, 416) << openbox << QRect(0, 0, 1280, 1024) << QPoint(327, 312) << Fit::Whole;
    // 九九 (394 × 506) at scale 2 on 1280 × 1024, i.e. 640 × 512: only without its title bar.
    QTest::newRow("client fits, frame does not") << QSize(394, 506) << kwin << QRect(0, 0, 640, 512) << QPoint(123, 3) << Fit::ClientOnly;
    QTest::newRow("exactly the work area") << QSize(640, 512) << QMargins() << QRect(0, 0, 640, 512) << QPoint(0, 0) << Fit::Whole;
    // Under a 27 px top panel even the client is too tall: its bottom row stays on the screen.
    QTest::newRow("too tall: bottom kept") << QSize(394, 506) << kwin << QRect(0, 27, 640, 485) << QPoint(123, 6) << Fit::Partly;
    QTest::newRow("too wide: left kept") << QSize(700, 400) << kwin << QRect(0, 0, 640, 512) << QPoint(0, 56) << Fit::Partly;
    QTest::newRow("too wide and tall") << QSize(700, 600) << kwin << QRect(10, 20, 640, 512) << QPoint(10, -68) << Fit::Partly;
    // clang-format on
}

void TestPlacement::centred()
{
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    QFETCH(QRect, workArea);
    QFETCH(QPoint, place);
    QFETCH(Fit, fit);
    const Placement::Place got = Placement::centred(client, frame, workArea);
    QCOMPARE(got.client, place);
    QCOMPARE(got.fit, fit);
    const QRect clientRect(got.client, client);
    if (fit != Fit::Partly)
        QVERIFY(workArea.contains(clientRect));
    else
        QCOMPARE(clientRect.bottom() <= workArea.bottom(), true);
    if (fit == Fit::Whole)
        QVERIFY(workArea.contains(clientRect.marginsAdded(frame)));
}

void TestPlacement::atDesignPlace_data()
{
    QTest::addColumn<Monitor>("monitor");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("place");
    const Monitor small {QRect(0, 0, 800, 600), QRect(0, 0, 800, 570), false};
    const Monitor tiny {QRect(0, 0, 320, 240), QRect(0, 30, 320, 210), false};
    const Monitor topPanel {QRect(0, 0, 1280, 1024), QRect(0, 160, 1280, 864), false};
    // clang-format off
    QTest::newRow("its design place") << television << QSize(148, 239) << QPoint(117, 143);
    QTest::newRow("on the primary monitor") << desk << QSize(148, 239) << QPoint(2037, 143);
    QTest::newRow("below a tall top panel") << topPanel << QSize(148, 239) << QPoint(117, 160);
    QTest::newRow("at scale 2 on 800 x 600") << small << QSize(296, 478) << QPoint(117, 92);
    QTest::newRow("larger than the work area") << tiny << QSize(400, 478) << QPoint(0, -238);
    // clang-format on
}

void TestPlacement::atDesignPlace()
{
    QFETCH(Monitor, monitor);
    QFETCH(QSize, frame);
    QFETCH(QPoint, place);
    QCOMPARE(Placement::atDesignPlace(QPoint(117, 143), frame, monitor), place);
}

void TestPlacement::clearOf_data()
{
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QRect>("keepClear");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("place");
    // The browser's frame at its design place (204, 230) px, 436 × 335 with a 41 px title bar.
    const QRect browser(204, 230, 436, 376);
    // clang-format off
    // Form3 centred on 1280 × 1024: its 「ホームページへ」 (440,105 304×33 in the client) at 767,409.
    QTest::newRow("clear at its design place") << browser << QRect(767, 409, 304, 33) << QRect(0, 0, 1280, 1024) << browser;
    // On 800 × 600 the button lies at 527,217, where the design place would cover it.
    QTest::newRow("800 x 600: beside the button") << browser << QRect(527, 217, 304, 33) << QRect(0, 0, 800, 600) << QRect(91, 224, 436, 376);
    QTest::newRow("no room beside: made smaller") << QRect(0, 0, 436, 376) << QRect(100, 100, 200, 300) << QRect(0, 0, 500, 500) << QRect(300, 0, 200, 376);
    QTest::newRow("no button known") << browser << QRect() << QRect(0, 0, 800, 600) << QRect(204, 224, 436, 376);
    QTest::newRow("nowhere clear: design place") << browser << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(204, 224, 436, 376);
    // clang-format on
}

void TestPlacement::clearOf()
{
    QFETCH(QRect, design);
    QFETCH(QRect, keepClear);
    QFETCH(QRect, workArea);
    QFETCH(QRect, place);
    const QRect got = Placement::clearOf(design, keepClear, workArea, QSize(200, 150));
    QCOMPARE(got, place);
    QVERIFY(workArea.contains(got) || keepClear.contains(workArea));
    if (!keepClear.isEmpty() && !keepClear.contains(workArea))
        QVERIFY(!got.intersects(keepClear));
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
