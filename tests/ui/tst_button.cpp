/*
 * Judges buttons by their pixels: it grabs them from real screens and takes the commonest colour
 * as the face and the lowest lightness as the caption. Every test builds a screen with makeScreen
 * and has to open it before painting a button. The expected colour comes from a table of literals,
 * or from what the button itself reports through faceOf. The state test takes its plain picture
 * first, because the pressed, focused and disabled pictures are measured against it or its colour.
 */
#include "support/screens.h"
#include "support/testmain.h"
#include "ui/button.h"

#include <QPushButton>
#include <QTest>

#include <map>

namespace {

// The colour most of a widget's pixels have, and their share.
std::pair<QColor, double> mostPainted(const QImage &image)
{
    // Keyed by the exact pixel value, so the blended edges of a caption count as colours of their
    // own and take nothing from the face.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // On a tie the lowest pixel value wins. The image must have at least one pixel, since `most`
    // is dereferenced without a check.
    const auto most = std::max_element(counts.begin(), counts.end(),
        [](const auto &a, const auto &b) { return a.second < b.second; });
    return {QColor(most->first), double(most->second) / (image.width() * image.height())};
}

// The darkest pixel's lightness: where the caption is.
int darkest(const QImage &image)
{
    // Starts at the highest lightness, so any darker pixel replaces it.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, QColor(image.pixel(x, y)).lightness());
    }
    return darkest;
}

QColor faceOf(const QPushButton *button)
{
    // A button that is no Button gives an invalid colour, which equals no painted one, so a
    // comparison with it fails instead of passing by chance.
    const auto *designed = qobject_cast<const Button *>(button);
    return designed ? designed->face() : QColor();
}

QImage painted(QWidget *widget)
{
    // RGB32 makes every pixel opaque, so pixels compare equal to the opaque colours in the tables
    // and palettes.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestButton : public QObject
{
    Q_OBJECT

private slots:
    void buttonFacesShowTheirColours_data();
    void buttonFacesShowTheirColours();
    void everyButtonIsFilledWithItsColour();
    void pressedFocusedAndDisabledButtonsShowIt();
};

void TestButton::buttonFacesShowTheirColours_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QColor>("colour");
    // clang-format off
    QTest::newRow("mode button") << QByteArray("Form3") << QByteArray("Command5") << QColor(255, 224, 192);
    QTest::newRow("grading") << QByteArray("Form2") << QByteArray("Command1") << QColor(255, 224, 192);
    QTest::newRow("move") << QByteArray("Form3") << QByteArray("Command6") << QColor(255, 192, 192);
    QTest::newRow("times table") << QByteArray("Form1") << QByteArray("Command15") << QColor(255, 192, 192);
    QTest::newRow("homepage") << QByteArray("Form6") << QByteArray("Command9") << QColor(0, 255, 0);
    QTest::newRow("keypad key") << QByteArray("Form2") << QByteArray("Command17") << QColor(255, 255, 128);
    QTest::newRow("timer's button") << QByteArray("Form5") << QByteArray("Command1") << QColor(192, 255, 192);
    // clang-format on
}

void TestButton::buttonFacesShowTheirColours()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, button);
    QFETCH(QColor, colour);
    const AnyScreen shown = makeScreen(screen);
    QVERIFY(shown.open());
    const auto [face, share] = mostPainted(painted(shown.widget(button)));
    QCOMPARE(face, colour);
    // More than half: on a button of 100 by 30 pixels, at least 1501 of the 3000 must have the
    // face's colour.
    QVERIFY2(share > 0.5, qPrintable(QString::number(share)));
}

// Whatever its colour, a button's face is one flat colour, its own, with its caption on it.
void TestButton::everyButtonIsFilledWithItsColour()
{
    for (const char *name : allScreens) {
        const AnyScreen screen = makeScreen(name);
        QVERIFY(screen.open());
        for (QPushButton *button : screen.window->findChildren<QPushButton *>()) {
            const QImage image = painted(button);
            const auto [face, share] = mostPainted(image);
            const QString where = QLatin1String(name) + QLatin1Char(' ') + button->objectName();
            QVERIFY2(face == faceOf(button), qPrintable(where));
            QVERIFY2(share > 0.5, qPrintable(where));
            // An enabled caption needs at least one pixel darker than 64, and a disabled one must
            // have none at 96 or below. Lightness from 64 to 96 therefore fails either way.
            QVERIFY2(
                button->isEnabled() ? darkest(image) < 64 : darkest(image) > 96, qPrintable(where));
        }
    }
}

void TestButton::pressedFocusedAndDisabledButtonsShowIt()
{
    const AnyScreen screen = makeScreen("Form3");
    QVERIFY(screen.open());
    auto *grading = qobject_cast<QPushButton *>(screen.widget("Command1"));
    const QColor colour = faceOf(grading);
    const QImage plain = painted(grading);

    // A fresh screen has nothing to reveal yet.
    auto *reveal = qobject_cast<QPushButton *>(screen.widget("Command2"));
    QVERIFY(!reveal->isEnabled());
    const QImage disabled = painted(reveal);
    // Compared with the other button's colour, which works because both buttons share one face
    // colour.
    QCOMPARE(mostPainted(disabled).first, colour);
    QVERIFY(darkest(disabled) > darkest(plain) + 96);

    // The picture has to be taken between press and release, as the button is down only then.
    QTest::mousePress(grading, Qt::LeftButton);
    const QImage down = painted(grading);
    QTest::mouseRelease(grading, Qt::LeftButton);
    QVERIFY(mostPainted(down).first.lightness() < colour.lightness());

    // A widget has the keyboard focus only in an active window, so the activation is awaited
    // before setFocus.
    screen.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen.window.get()));
    grading->setFocus(Qt::TabFocusReason);
    QVERIFY(grading->hasFocus());
    const QImage focused = painted(grading);
    const QColor highlight = grading->palette().color(QPalette::Highlight);
    // The frame is sampled halfway down the left edge, at x = 0 and x = 1, so it must be at least
    // two pixels thick there. The plain picture shows the face's colour at x = 1, which proves
    // that the highlight comes from the focus.
    QCOMPARE(QColor(focused.pixel(0, focused.height() / 2)), highlight);
    QCOMPARE(QColor(focused.pixel(1, focused.height() / 2)), highlight);
    QCOMPARE(QColor(plain.pixel(1, plain.height() / 2)), colour);
    QCOMPARE(mostPainted(focused).first, colour);
}

DRILL_TEST_MAIN(TestButton)
#include "tst_button.moc"
