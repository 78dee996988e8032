#include "addition/form3.h"
#include "support/testmain.h"
#include "ui/button.h"

#include <QStyleOptionButton>
#include <QTest>

namespace {

// What a button hands the style to paint with.
struct OptionOf : Button
{
    static QStyleOptionButton of(const QPushButton *button)
    {
        QStyleOptionButton option;
        (static_cast<const Button *>(button)->*(&OptionOf::initStyleOption))(&option);
        return option;
    }
};

QPushButton *button(const Form3 &form, const char *name)
{
    return form.controls().button(QLatin1String(name));
}

} // namespace

class TestButton : public QObject
{
    Q_OBJECT

private slots:
    void rebuiltScreenPaintsWithTheSamePalettes_data();
    void rebuiltScreenPaintsWithTheSamePalettes();
    void paintsInItsOwnColours();
    void disabledButtonPaintsDisabled();
};

void TestButton::rebuiltScreenPaintsWithTheSamePalettes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("mode button") << "Command5";
    QTest::newRow("hold button") << "Command2";
    QTest::newRow("keypad key") << "Command17";
    QTest::newRow("navigation") << "Command6";
    QTest::newRow("homepage") << "Command9";
}

// The style caches button faces by the palette's key: a screen built afresh must find its
// faces again rather than add new ones on every move.
void TestButton::rebuiltScreenPaintsWithTheSamePalettes()
{
    QFETCH(QString, name);
    Form3 first;
    const qint64 firstKey = OptionOf::of(button(first, qPrintable(name))).palette.cacheKey();
    Form3 second;
    QCOMPARE(OptionOf::of(button(second, qPrintable(name))).palette.cacheKey(), firstKey);
}

void TestButton::paintsInItsOwnColours()
{
    Form3 form;
    for (const char *name : {"Command5", "Command6", "Command9", "Command17"}) {
        const QPushButton *b = button(form, name);
        const QPalette painted = OptionOf::of(b).palette;
        QCOMPARE(painted.color(QPalette::Button), b->palette().color(QPalette::Button));
        QCOMPARE(painted.color(QPalette::ButtonText), b->palette().color(QPalette::ButtonText));
    }
    QVERIFY(OptionOf::of(button(form, "Command5")).palette.cacheKey()
        != OptionOf::of(button(form, "Command6")).palette.cacheKey());
}

void TestButton::disabledButtonPaintsDisabled()
{
    Form3 form;
    QPushButton *reveal = button(form, "Command2");
    reveal->setEnabled(false);
    QCOMPARE(OptionOf::of(reveal).palette.currentColorGroup(), QPalette::Disabled);
    reveal->setEnabled(true);
    QVERIFY(OptionOf::of(reveal).palette.currentColorGroup() != QPalette::Disabled);
}

DRILL_TEST_MAIN(TestButton)
#include "tst_button.moc"
