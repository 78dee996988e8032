/*
 * Checks the control tables behind the screens: that the names looked up exist with the right
 * type, and that captions can be drawn in the design's font. The screen tests take one row per
 * entry of allScreens and inspect the built window without opening it. A small table made on the
 * spot provokes failed lookups on purpose, to prove that unresolved() would report them. The
 * caption test collects text with captionOf, then lays it out character by character to find
 * missing glyphs.
 */
#include "support/screens.h"
#include "support/testmain.h"
#include "ui/controltable.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextLayout>

#include <algorithm>

class TestControlTable : public QObject
{
    Q_OBJECT

private slots:
    // Every screen looks its names up while it is built; a misspelt one in any table or
    // handler shows here, by name.
    void everyNameResolves_data();
    void everyNameResolves();
    void unresolvedNamesAreListed();
    // Each control asks for the installed face that stands for the design's family by its own
    // name, and every character of every caption, kana and kanji included, finds a glyph: in
    // that face or, through Qt's fallback, in another.
    void everyCaptionIsDrawnInTheDesignFace_data();
    void everyCaptionIsDrawnInTheDesignFace();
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
    // Building the screen has already done the lookups, so the list is complete enough to read at
    // once.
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
    // Both messages are announced before the lookups that cause them. QTest also fails the test if
    // an announced message never comes, so this checks the wording too.
    QTest::ignoreMessage(QtCriticalMsg, R"(Form9: no QLabel is named "Lable1")");
    QTest::ignoreMessage(QtCriticalMsg, R"(Form9: no QPushButton is named "Label1")");
    QVERIFY(controls.label(QStringLiteral("Label1")));
    QVERIFY(!controls.label(QStringLiteral("Lable1")));
    // The name exists but belongs to a QLabel, so asking for a button of that name counts as
    // unresolved.
    QVERIFY(!controls.button(QStringLiteral("Label1")));
    // Failures are listed in the order of the lookups, and the successful one leaves no entry.
    QCOMPARE(controls.unresolved(), QStringList({"Lable1", "Label1"}));
}

void TestControlTable::everyCaptionIsDrawnInTheDesignFace_data()
{
    everyNameResolves_data();
}

namespace {

// Widgets of other types give an empty string, which the caller passes over.
QString captionOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return {};
}

bool hasGlyph(const QString &character, const QFont &font)
{
    QTextLayout layout(character, font);
    // The layout needs a line between beginLayout and endLayout before it has any glyph runs to
    // give.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Glyph index 0 is a font's "missing glyph" box. No runs at all also counts as missing,
    // because none_of alone would accept an empty list.
    return !runs.isEmpty() && std::ranges::none_of(runs, [](const QGlyphRun &run) {
        return run.glyphIndexes().contains(0u);
    });
}

// The characters of `text` that no font gives a glyph to, as Qt lays them out in `font`.
QString withoutGlyph(const QString &text, const QFont &font)
{
    QString missing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units. In "😀1", i = 0 takes two
        // units, is moved on to 1 below, and the loop's own step lands on the "1" at 2.
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        if (!character.at(0).isSpace() && !hasGlyph(character, font))
            missing += character;
    }
    return missing;
}

} // namespace

void TestControlTable::everyCaptionIsDrawnInTheDesignFace()
{
    QFETCH(QByteArray, screen);
    const QString face = Fonts::designFace();
    if (!QFontDatabase::hasFamily(face))
        QSKIP("none of the design family's stand-ins is installed");
    const AnyScreen any = makeScreen(screen);
    const QList<QWidget *> widgets = any.window->findChildren<QWidget *>();
    int captions = 0;
    for (const QWidget *widget : widgets) {
        const QString where = widget->objectName();
        // This is the family the widget asks for; the next check is on the family the font system
        // really gives it.
        QVERIFY2(widget->font().family() == face, qPrintable(where));
        QCOMPARE(QFontInfo(widget->font()).family(), face);
        const QString caption = captionOf(widget);
        if (caption.isEmpty())
            continue;
        ++captions;
        const QString missing = withoutGlyph(caption, widget->font());
        QVERIFY2(missing.isEmpty(), qPrintable(where + QStringLiteral(": ") + missing));
    }
    // Guards against passing on nothing: at least six captions must have been examined.
    QVERIFY(captions > 5);
}

DRILL_TEST_MAIN(TestControlTable)
#include "tst_controltable.moc"
