#include "support/screens.h"
#include "support/testmain.h"
#include "ui/cell.h"
#include "ui/linewidget.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <algorithm>

// Every screen at the display scale the test runs at (CTest runs it at 1×, 1.5× and 2× through
// QT_SCALE_FACTOR): the same layout in logical pixels, every text inside its control, and the
// lines drawn as thick or thin as they are meant.
class TestDisplayScale : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void textsFit_data() { screens(); }
    void textsFit();
    void linesDrawn_data() { screens(); }
    void linesDrawn();

private:
    static void screens();
    static AnyScreen shownFullest(const QByteArray &name);
};

void TestDisplayScale::screens()
{
    QTest::addColumn<QByteArray>("screen");
    for (const char *screen : allScreens)
        QTest::newRow(screen) << QByteArray(screen);
}

void TestDisplayScale::layout_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QSize>("size");
    // Client areas of the design, twips / 15.
    QTest::newRow("Form3") << QByteArray("Form3") << QSize(625, 416);
    QTest::newRow("Form2") << QByteArray("Form2") << QSize(621, 414);
    QTest::newRow("Form1") << QByteArray("Form1") << QSize(630, 380);
    QTest::newRow("Form6") << QByteArray("Form6") << QSize(394, 506);
    QTest::newRow("Form5") << QByteArray("Form5") << QSize(148, 198);
}

void TestDisplayScale::layout()
{
    QFETCH(QByteArray, screen);
    QFETCH(QSize, size);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());

    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    QCOMPARE(s.window->devicePixelRatioF(), scale);
    QCOMPARE(s.window->size(), size);
    const QPixmap picture = s.window->grab();
    QCOMPARE(picture.size(), (QSizeF(size) * scale).toSize());
}

// The screen with the widest texts it can show: two-digit operands of nines, every mark and
// correct answer written, the longest clock texts.
AnyScreen TestDisplayScale::shownFullest(const QByteArray &name)
{
    int ticks = 0;
    AnyScreen s
        = makeScreen(name, [&ticks] { return ticks++ == 0 ? QTime(10, 0, 0) : QTime(23, 59, 59); });
    auto type = [&s](const QString &cell, const char *text) {
        s.controls->cell(cell)->setText(QLatin1String(text));
    };
    auto each = [](const char *array, int count) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << elementName(array, i);
        return names;
    };
    if (name == "Form3") {
        for (const char *array : {"Text1", "Text2", "Text3", "Text4"})
            for (const QString &cell : each(array, 6))
                type(cell, "9");
        type("Text8", "1"), type("Text5", "9"), type("Text6", "8");
        s.click("Command1");
    } else if (name == "Form2") {
        for (int i = 0; i < 6; i += 2) {
            for (const char *array : {"Text1", "Text2", "Text3"})
                type(elementName(array, i), "9");
            for (const char *array : {"Text4", "Text5"})
                type(elementName(array, i + 1), "9");
        }
        type("Text9", "9"), type("Text6", "9"), type("Text7", "9");
        s.click("Command1");
    } else if (name == "Form1") {
        for (const char *array : {"Text1", "Text2", "Text3", "Text4"})
            for (const QString &cell : each(array, 2))
                type(cell, "9");
        type("Text21", "9"), type("Text22", "8"), type("Text23", "0"), type("Text24", "1");
        type("Text5", "9801"), type("Text6", "891"), type("Text7", "888");
        s.click("Command1");
    } else if (name == "Form6") {
        for (int press = 0; press < 9; ++press)
            s.click("Command8");
        for (int i = 0; i < 9; i += 2)
            type(elementName("Text3", i), qPrintable(QString::number(9 * (i + 1))));
        s.click("Command1");
    } else if (name == "Form5") {
        static_cast<Form5 *>(s.window.get())->tick();
    }
    s.window->show();
    return s;
}

namespace {

// How many pixels of a text's ink a control cuts off: the text laid out in `layout` with
// `flags` and drawn at the display scale once as Qt draws it (which clips to `layout` when the
// lines do not fit) and once unclipped; what the first lacks, or shows outside `visible`, the
// child does not see.
int inkCutOff(const QFont &font, const QRect &visible, const QRect &layout, int flags,
    const QString &text, qreal scale)
{
    constexpr int pad = 40;
    const QRect area = visible.united(layout).adjusted(-pad, -pad, pad, pad);
    auto draw = [&](int drawFlags) {
        QImage image(area.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.translate(-area.topLeft());
        painter.drawText(layout, drawFlags, text);
        return image;
    };
    const QImage shown = draw(flags);
    const QImage whole = draw(flags | Qt::TextDontClip);

    const QRect inside((visible.topLeft() - area.topLeft()) * scale, visible.size() * scale);
    int cut = 0;
    for (int y = 0; y < whole.height(); ++y) {
        const auto *wholeLine = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
        const auto *shownLine = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        for (int x = 0; x < whole.width(); ++x) {
            if (qAlpha(wholeLine[x]) > 0 && (qAlpha(shownLine[x]) == 0 || !inside.contains(x, y)))
                ++cut;
        }
    }
    return cut;
}

// Where a line edit may draw its text: the style's contents rectangle less the text margins,
// as QLineEdit paints it.
QRect lineEditClip(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
        ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
        : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins());
}

// What a field may hold: what it holds now, and any one digit where it takes one character.
QStringList textsOf(const QLineEdit *edit)
{
    QStringList texts {edit->text()};
    if (const auto *cell = qobject_cast<const Cell *>(edit); cell && cell->characterLimit() == 1) {
        for (char digit = '0'; digit <= '9'; ++digit)
            texts << QString(QLatin1Char(digit));
    }
    return texts;
}

struct Clipped
{
    QStringList found;
    void check(const QWidget *widget, const QString &text, int ink)
    {
        if (ink > 0)
            found << QStringLiteral("%1 \"%2\": %3 px cut off")
                         .arg(widget->objectName(), text)
                         .arg(ink);
    }
};

} // namespace

void TestDisplayScale::textsFit()
{
    QFETCH(QByteArray, screen);
    const AnyScreen s = shownFullest(screen);
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    const qreal scale = s.window->devicePixelRatioF();

    Clipped clipped;
    for (QWidget *widget : s.window->findChildren<QWidget *>()) {
        const QFont font = widget->font();
        const QFontMetrics fm(font);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // A label lays its text out in its contents; the widget shows all of itself.
            const int m = label->margin();
            const QRect layout = label->contentsRect().marginsRemoved({m, m, m, m});
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            clipped.check(label, label->text(),
                inkCutOff(font, label->rect(), layout, flags, label->text(), scale));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            // QLineEdit centres one line of the font's height in its clip, keeps the text two
            // pixels from either side, and scrolls a text that is wider than that.
            const QRect clip = lineEditClip(edit);
            for (const QString &text : textsOf(edit)) {
                const int height = std::max(fm.boundingRect(text).height(), fm.height());
                const QRect line(clip.x() + 2, clip.y() + (clip.height() - height + 1) / 2,
                    clip.width() - 4, height);
                const int flags = int(edit->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop
                    | Qt::TextDontClip;
                clipped.check(edit, text, inkCutOff(font, clip, line, flags, text, scale));
                if (fm.horizontalAdvance(text) > line.width())
                    clipped.check(edit, text + QStringLiteral(" (scrolled)"), 1);
            }
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room
                = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            clipped.check(button, button->text(),
                inkCutOff(font, button->rect(), room, Qt::AlignCenter | Qt::TextShowMnemonic,
                    button->text(), scale));
        } else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            option.textAlignment = frame->alignment();
            const QRect title = frame->style()->subControlRect(
                QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
            clipped.check(frame, frame->title(),
                inkCutOff(font, frame->rect(), title, Qt::AlignCenter | Qt::TextShowMnemonic,
                    frame->title(), scale));
        }
    }
    QVERIFY2(clipped.found.isEmpty(), qPrintable(clipped.found.join(QLatin1Char('\n'))));
}

// Sampled along its length in the window's own picture, every line must be drawn (a dotted one
// about half of it) and across it be as many device pixels wide as its width at this scale.
void TestDisplayScale::linesDrawn()
{
    QFETCH(QByteArray, screen);
    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    const QImage picture = s.window->grab().toImage();
    const qreal scale = picture.devicePixelRatio();

    QStringList failures;
    for (LineWidget *line : s.window->findChildren<LineWidget *>()) {
        const QRgb colour = line->colour().rgb();
        const QPointF from = QPointF(line->from()) * scale;
        const QPointF to = QPointF(line->to()) * scale;
        const bool horizontal = from.y() == to.y();
        const QPointF along = horizontal ? QPointF(1, 0) : QPointF(0, 1);
        const QPointF across = horizontal ? QPointF(0, 1) : QPointF(1, 0);
        const int length = int(horizontal ? to.x() - from.x() : to.y() - from.y());
        const int reach = int(std::ceil(line->lineWidth() * scale)) + 2;

        int drawn = 0;
        QList<int> widths;
        for (int t = 2; t < length - 2; ++t) {
            int width = 0;
            for (int d = -reach; d <= reach; ++d) {
                const QPoint p = (from + along * t + across * d).toPoint();
                if (picture.rect().contains(p) && picture.pixel(p) == colour)
                    ++width;
            }
            if (width > 0) {
                ++drawn;
                widths << width;
            }
        }
        const qreal share = qreal(drawn) / (length - 4);
        std::sort(widths.begin(), widths.end());
        const int width = widths.isEmpty() ? 0 : widths.at(widths.size() / 2);
        const qreal expected = line->lineWidth() * scale;
        const bool shareRight = line->isDotted() ? share > 0.3 && share < 0.8 : share > 0.98;
        const bool widthRight = width >= std::floor(expected) && width <= std::ceil(expected);
        if (!shareRight || !widthRight) {
            failures << QStringLiteral("%1: %2 of its length drawn, %3 px wide for %4")
                            .arg(line->objectName())
                            .arg(share)
                            .arg(width)
                            .arg(expected);
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

DRILL_TEST_MAIN(TestDisplayScale)
#include "tst_displayscale.moc"
