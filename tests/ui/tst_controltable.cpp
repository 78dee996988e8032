#include "support/screens.h"
#include "support/testmain.h"
#include "ui/controltable.h"

#include <QLabel>
#include <QTest>

class TestControlTable : public QObject
{
    Q_OBJECT

private slots:
    // Every screen looks its names up while it is built; a misspelt one in any table or
    // handler shows here, by name.
    void everyNameResolves_data();
    void everyNameResolves();
    void unresolvedNamesAreListed();
};

void TestControlTable::everyNameResolves_data()
{
    QTest::addColumn<QByteArray>("screen");
    for (const char *name : allScreens)
        QTest::newRow(name) << QByteArray(name);
}

void TestControlTable::everyNameResolves()
{
    QFETCH(QByteArray, screen);
    const AnyScreen any = makeScreen(screen);
    QVERIFY(any.window);
    const QStringList unresolved = any.controls->unresolved();
    QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.join(QStringLiteral(", "))));
}

void TestControlTable::unresolvedNamesAreListed()
{
    constexpr Control rows[] = {
        {Control::Label, "Label1", 0, 0, 375, 375},
    };
    QWidget window;
    window.setObjectName(QStringLiteral("Form9"));
    Controls controls;
    buildControls(&window, controls, rows);
    QTest::ignoreMessage(QtCriticalMsg, R"(Form9: no QLabel is named "Lable1")");
    QTest::ignoreMessage(QtCriticalMsg, R"(Form9: no QPushButton is named "Label1")");
    QVERIFY(controls.label(QStringLiteral("Label1")));
    QVERIFY(!controls.label(QStringLiteral("Lable1")));
    QVERIFY(!controls.button(QStringLiteral("Label1")));
    QCOMPARE(controls.unresolved(), QStringList({"Lable1", "Label1"}));
}

DRILL_TEST_MAIN(TestControlTable)
#include "tst_controltable.moc"
