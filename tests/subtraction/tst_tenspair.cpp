#include "subtraction/tenspair.h"

#include <QTest>

// The tens digits of "2桁-2桁": drawn in pairs until the minuend's is the greater, and never
// stuck, whatever the generator does.
class TestTensPair : public QObject
{
    Q_OBJECT

private slots:
    void redrawsUntilGreater_data();
    void redrawsUntilGreater();
    void brokenGeneratorStillEnds_data();
    void brokenGeneratorStillEnds();
};

void TestTensPair::redrawsUntilGreater_data()
{
    QTest::addColumn<QString>("draws"); // one digit a draw, in the order drawn
    QTest::addColumn<QString>("minuend");
    QTest::addColumn<QString>("subtrahend");
    QTest::addColumn<int>("drawsTaken");

    // clang-format off
    QTest::newRow("first pair already in order") << "91" << "9" << "1" << 2;
    QTest::newRow("smaller on top drawn again") << "3781" << "8" << "1" << 4;
    QTest::newRow("equal digits drawn again") << "552881" << "8" << "1" << 6;
    QTest::newRow("zero under one is enough") << "10" << "1" << "0" << 2;
    QTest::newRow("later draws untouched") << "6299" << "6" << "2" << 2;
    // clang-format on
}

void TestTensPair::redrawsUntilGreater()
{
    QFETCH(QString, draws);
    QFETCH(QString, minuend);
    QFETCH(QString, subtrahend);
    QFETCH(int, drawsTaken);

    int taken = 0;
    const TensPair pair = drawTensPair([&] { return QString(draws.at(taken++)); });
    QCOMPARE(pair.minuend, minuend);
    QCOMPARE(pair.subtrahend, subtrahend);
    QCOMPARE(taken, drawsTaken);
}

void TestTensPair::brokenGeneratorStillEnds_data()
{
    QTest::addColumn<QString>("stuckOn"); // the two draws it gives over and over
    QTest::addColumn<QString>("minuend");
    QTest::addColumn<QString>("subtrahend");

    // clang-format off
    QTest::newRow("always the same digit") << "55" << "5" << "4";
    QTest::newRow("always zero") << "00" << "1" << "0";
    QTest::newRow("always the smaller on top") << "37" << "7" << "3";
    // clang-format on
}

void TestTensPair::brokenGeneratorStillEnds()
{
    QFETCH(QString, stuckOn);
    QFETCH(QString, minuend);
    QFETCH(QString, subtrahend);

    int taken = 0;
    const TensPair pair = drawTensPair([&] { return QString(stuckOn.at(taken++ % 2)); }, 50);
    QCOMPARE(taken, 100);
    QCOMPARE(pair.minuend, minuend);
    QCOMPARE(pair.subtrahend, subtrahend);
    QVERIFY(pair.minuend > pair.subtrahend);
}

QTEST_GUILESS_MAIN(TestTensPair)
#include "tst_tenspair.moc"
