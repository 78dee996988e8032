#include "common/numberrules.h"
#include "print/helpers/sheetcheck.h"
#include "print/sheetprinting.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPageSize>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

// Worksheets saved as PDF from every drill screen, checked with poppler the way a parent would
// look at the paper: the title, the problems in reading order with the screen's numbers, each
// operand as grading reads it, no answer the child typed, the results on the answer page, a
// Japanese font embedded, several sheets at once; and what happens when saving cannot go ahead.
class TestWorksheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedSheet_data();
    void savedSheet();
    void resultsAreTheAnswerLabels_data();
    void resultsAreTheAnswerLabels();
    void operandsAsGradingReadsThem_data();
    void operandsAsGradingReadsThem();
    void signsAlike();
    void severalSheets_data();
    void severalSheets();
    void answersLeftOut();
    void digitBoxesFitAPencil_data();
    void digitBoxesFitAPencil();
    void proposedFileName();
    void menuOnlyOnBackground();
    void cancelledSave();
    void unwritableFolder_data();
    void unwritableFolder();
    void noProblemSet_data();
    void noProblemSet();
    void missingPrinterModule();
    void notWhileHolding();
    void programsOwnDialogs_data();
    void programsOwnDialogs();
    void startUpLeavesPrintSupportAlone();

private:
    // Opens `name` with printing whose save dialog answers `m_answer` and whose messages go to
    // `m_told`.
    void open(const QByteArray &name, const QString &printerModule = {});
    // Right-clicks the background and picks 「PDFにほぞんする…」 from the menu that opens, after
    // typing `sheets` into its number of sheets when given.
    void saveThroughMenu(const QString &sheets = {});
    // Opens the background's menu and clicks its action `name`.
    void clickInMenu(const char *name, const QString &sheets = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    AnyScreen m_screen;
    QString m_answer;
    QStringList m_proposed;
    QStringList m_told;
    bool m_takeOffer = false;
};

void TestWorksheet::initTestCase()
{
    QVERIFY2(popplerInstalled(), "poppler-utils is missing: run scripts/setup.sh");
}

void TestWorksheet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_answer = m_dir->filePath(QStringLiteral("sheet.pdf"));
    m_proposed.clear();
    m_told.clear();
    m_takeOffer = false;
}

void TestWorksheet::cleanup()
{
    m_screen.window.reset();
}

void TestWorksheet::open(const QByteArray &name, const QString &printerModule)
{
    m_screen = makeScreen(name);
    SheetPrinting::Dialogs dialogs;
    dialogs.printerModule = printerModule;
    dialogs.saveFileName = [this](QWidget *, const QString &proposed) {
        m_proposed << proposed;
        return m_answer;
    };
    dialogs.tell = [this](QWidget *, const QString &message) { m_told << message; };
    dialogs.offerPdf = [this](QWidget *, const QString &message) {
        m_told << message;
        return m_takeOffer;
    };
    new SheetPrinting(drillScreen(m_screen), dialogs);
    QVERIFY(m_screen.open());
    m_screen.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_screen.window.get()));
}

void TestWorksheet::clickInMenu(const char *name, const QString &sheets)
{
    QWidget *window = m_screen.window.get();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, backgroundPoint(window));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList texts;
    QAction *wanted = nullptr;
    for (QAction *action : menu->actions()) {
        if (!action->text().isEmpty())
            texts << action->text();
        if (action->objectName() == QLatin1String(name))
            wanted = action;
    }
    QCOMPARE(texts,
        QStringList({QStringLiteral("プリントする…"), QStringLiteral("PDFにほぞんする…"),
            QStringLiteral("「こたえ」のページもつける")}));
    auto *count = menu->findChild<QSpinBox *>(QStringLiteral("sheetCount"));
    QVERIFY(count && count->isVisible());
    QCOMPARE(count->maximum(), 20);
    if (!sheets.isEmpty()) {
        count->selectAll();
        typeText(count, sheets);
    }
    QVERIFY(wanted);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(wanted).center());
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestWorksheet::saveThroughMenu(const QString &sheets)
{
    clickInMenu("saveSheet", sheets);
}

// The page between the sheet and its answers, so that printing both sides of the paper never
// puts the answers on the back of the child's sheet.
static const QString blankPage
    = QStringLiteral("両面プリントで「こたえ」が問題のうらにならないよう、このページは白紙です。");

void TestWorksheet::savedSheet_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArrayList>("presses");
    QTest::addColumn<TypedCells>("problems");
    QTest::addColumn<TypedCells>("childsAnswers");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("answers");

    // The child's digits (9 and 0) appear nowhere in the problems, so the sheet shows none.
    // The problems keep the screen's numbers: the fifth stays (5) with the four before it empty.
    QTest::newRow("addition")
        << QByteArray("Form3") << QByteArrayList()
        << TypedCells {{"Text1(0)", "4"}, {"Text2(0)", "7"}, {"Text3(0)", "3"},
               {"Text4(0)", "8"}, {"Text2(4)", "5"}, {"Text4(4)", "6"}}
        << TypedCells {{"Text8", "0"}, {"Text5", "9"}, {"Text6", "9"}, {"Text17", "9"}}
        << QStringLiteral("たし算（筆算）なまえがつにちはなまる(1)47+38(5)5+6")
        << QStringLiteral("こたえたし算（筆算）(1)47+3885(5)5+611");
    // The minus is the minus sign U+2212, not a hyphen.
    QTest::newRow("subtraction")
        << QByteArray("Form2") << QByteArrayList()
        << TypedCells {{"Text1(0)", "5"}, {"Text2(0)", "3"}, {"Text3(0)", "2"},
               {"Text4(0)", "1"}, {"Text5(0)", "4"}, {"Text2(5)", "6"}, {"Text3(5)", "1"},
               {"Text5(5)", "8"}}
        << TypedCells {{"Text9", "9"}, {"Text6", "0"}, {"Text7", "9"}, {"Text24", "9"}}
        << QStringLiteral("ひき算（筆算）なまえがつにちはなまる(1)532−14(6)61−8")
        << QStringLiteral("こたえひき算（筆算）(1)532−14518(6)61−853");
    // 23 × 45 has its two partial products, 115 and 92, then 1035; 7 × 6 its product alone.
    QTest::newRow("multiplication")
        << QByteArray("Form1") << QByteArrayList()
        << TypedCells {{"Text1(0)", "2"}, {"Text2(0)", "3"}, {"Text3(0)", "4"},
               {"Text4(0)", "5"}, {"Text2(1)", "7"}, {"Text4(1)", "6"}}
        << TypedCells {{"Text15", "9"}, {"Text19", "9"}, {"Text24", "8"}, {"Text34", "9"},
               {"Text5", "999"}}
        << QStringLiteral("かけ算（筆算）なまえがつにちはなまる(1)23×45(2)7×6")
        << QStringLiteral("こたえかけ算（筆算）(1)23×45115921035(2)7×642");
    QTest::newRow("times table")
        << QByteArray("Form6") << QByteArrayList()
        << TypedCells {{"Text1(0)", "7"}, {"Text2(0)", "8"}, {"Text1(2)", "12"},
               {"Text2(2)", "3"}}
        << TypedCells {{"Text3(0)", "99"}, {"Text3(1)", "0"}, {"Text3(2)", "90"}}
        << QStringLiteral("九九なまえがつにちはなまる(1)7×8=(3)12×3=")
        << QStringLiteral("こたえ九九(1)7×8=56(3)12×3=36");
    // "出題" fills all nine rows; each of the nine answers stays empty on the sheet.
    TypedCells zeros;
    for (const char *cell : {"Text3(0)", "Text3(1)", "Text3(2)", "Text3(3)", "Text3(4)", "Text3(5)",
             "Text3(6)", "Text3(7)", "Text3(8)"})
        zeros.append(Typed {cell, "0"});
    QTest::newRow("times table, a whole table")
        << QByteArray("Form6") << QByteArrayList {"Command8"} << TypedCells() << zeros
        << QStringLiteral(
               "九九なまえがつにちはなまる(1)1×1=(2)1×2=(3)1×3=(4)1×4=(5)1×5=(6)1×6=(7)1×7="
               "(8)1×8=(9)1×9=")
        << QStringLiteral("こたえ九九(1)1×1=1(2)1×2=2(3)1×3=3(4)1×4=4(5)1×5=5(6)1×6=6(7)1×7=7"
                          "(8)1×8=8(9)1×9=9");
}

void TestWorksheet::savedSheet()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArrayList, presses);
    QFETCH(TypedCells, problems);
    QFETCH(TypedCells, childsAnswers);
    QFETCH(QString, sheet);
    QFETCH(QString, answers);

    open(screen);
    for (const QByteArray &button : presses)
        m_screen.click(button.constData());
    typeInto(m_screen, problems);
    typeInto(m_screen, childsAnswers);
    // A graded screen with a cell selected, so marks, selection and focus are all at stake.
    m_screen.click("Command1");
    auto *selected = qobject_cast<QLineEdit *>(m_screen.widget(childsAnswers[0].cell));
    selected->setFocus();
    selected->selectAll();
    const QStringList before = screenState(m_screen.window.get());

    saveThroughMenu();

    QVERIFY2(m_told.isEmpty(), qPrintable(m_told.join(u'\n')));
    QCOMPARE(pdfPages(m_answer), QStringList({sheet, blankPage, answers}));
    QVERIFY(runPoppler("pdfinfo", {m_answer}).contains(QStringLiteral("(A4)")));
    const QString fonts = runPoppler("pdffonts", {m_answer});
    QVERIFY2(
        QRegularExpression(QStringLiteral("(IPA|Noto).*CID TrueType.*yes")).match(fonts).hasMatch(),
        qPrintable(fonts));
    QCOMPARE(screenState(m_screen.window.get()), before);
}

void TestWorksheet::resultsAreTheAnswerLabels_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArray>("button");
    const std::pair<const char *, QList<const char *>> buttons[] {
        {"Form3", {"Command5", "Command8", "Command7", "Command4"}},
        {"Form2",             {"Command5", "Command8", "Command4"}},
        {"Form1", {"Command5", "Command8", "Command7", "Command4"}},
        {"Form6",                                     {"Command8"}},
    };
    for (const auto &[screen, names] : buttons) {
        for (const char *button : names)
            QTest::addRow("%s, %s", screen, button) << QByteArray(screen) << QByteArray(button);
    }
}

// Whatever problems a button sets, the answer page has the texts the answer labels show once
// graded, row for row; a one-digit multiplier has the product's row alone.
void TestWorksheet::resultsAreTheAnswerLabels()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, button);
    open(screen);
    m_screen.click(button.constData());
    const Worksheet sheet = worksheetOf(*drillScreen(m_screen));
    m_screen.click("Command1");
    const QList<DrillScreen::Graded> graded = drillScreen(m_screen)->gradedRows();
    const qsizetype rowsEach = graded.size() / sheet.places;
    QCOMPARE(sheet.problems.size(), sheet.places);
    for (const Worksheet::Problem &problem : sheet.problems) {
        QVERIFY(problem.readable());
        QStringList labels;
        for (qsizetype r = 0; r < rowsEach; ++r)
            labels << graded[(problem.number - 1) * rowsEach + r].answer->text();
        if (screen == "Form1" && problem.operands[1].size() == 1)
            labels = labels.mid(rowsEach - 1);
        QCOMPARE(problem.results, labels);
    }
}

void TestWorksheet::operandsAsGradingReadsThem_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<TypedCells>("problems");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("answers");

    // clang-format off
    QTest::newRow("full-width digits") << QByteArray("Form3") << TypedCells {{"Text1(0)", "４"}, {"Text2(0)", "５"}, {"Text3(0)", "３"}, {"Text4(0)", "６"}, {"Text2(1)", "1"}, {"Text4(1)", "2"}} << "(2)1+2" << "(1)は数字として読めないため、のせていません。(2)1+23";
    QTest::newRow("kanji numerals") << QByteArray("Form3") << TypedCells {{"Text1(0)", "十"}, {"Text2(0)", "五"}, {"Text3(0)", "1"}, {"Text4(0)", "1"}, {"Text2(2)", "4"}, {"Text4(2)", "4"}} << "(3)4+4" << "(1)は数字として読めないため、のせていません。(3)4+48";
    QTest::newRow("lone tens digit") << QByteArray("Form3") << TypedCells {{"Text1(0)", "4"}, {"Text4(0)", "3"}} << "(1)4+3" << "(1)4+37";
    QTest::newRow("blank ones digit") << QByteArray("Form3") << TypedCells {{"Text1(0)", "4"}, {"Text2(0)", " "}, {"Text3(0)", "3"}} << "(1)4+3" << "(1)4+37";
    QTest::newRow("upper number missing") << QByteArray("Form3") << TypedCells {{"Text3(1)", "3"}, {"Text4(1)", "8"}} << "(2)0+38" << "(2)0+3838";
    QTest::newRow("leading zero") << QByteArray("Form2") << TypedCells {{"Text1(0)", "0"}, {"Text2(0)", "7"}, {"Text3(0)", "2"}, {"Text4(0)", "0"}, {"Text5(0)", "9"}} << "(1)72−9" << "(1)72−963";
    QTest::newRow("negative difference") << QByteArray("Form2") << TypedCells {{"Text3(0)", "3"}, {"Text4(0)", "4"}, {"Text5(0)", "5"}} << "(1)3−45" << "(1)3−45−42";
    QTest::newRow("a sign in a cell") << QByteArray("Form2") << TypedCells {{"Text2(0)", "-"}, {"Text3(0)", "5"}, {"Text5(0)", "2"}, {"Text3(1)", "9"}, {"Text5(1)", "1"}} << "(2)9−1" << "(1)は数字として読めないため、のせていません。(2)9−18";
    QTest::newRow("multiplier in the tens cell") << QByteArray("Form1") << TypedCells {{"Text1(0)", "1"}, {"Text2(0)", "2"}, {"Text3(0)", "3"}} << "(1)12×3" << "(1)12×336";
    QTest::newRow("one-digit multiplier") << QByteArray("Form1") << TypedCells {{"Text2(0)", "8"}, {"Text4(0)", "7"}} << "(1)8×7" << "(1)8×756";
    QTest::newRow("multiplier with a zero tens digit") << QByteArray("Form1") << TypedCells {{"Text1(1)", "3"}, {"Text2(1)", "4"}, {"Text3(1)", "0"}, {"Text4(1)", "5"}} << "(2)34×5" << "(2)34×5170";
    QTest::newRow("hexadecimal") << QByteArray("Form6") << TypedCells {{"Text1(0)", "&H10"}, {"Text2(0)", "2"}, {"Text1(1)", "3"}, {"Text2(1)", "4"}} << "(2)3×4=" << "(1)は数字として読めないため、のせていません。(2)3×4=12";
    QTest::newRow("too long for the answer box") << QByteArray("Form6") << TypedCells {{"Text1(0)", "123456789"}, {"Text2(0)", "987654321"}, {"Text1(4)", "1234"}, {"Text2(4)", "5678"}} << "(5)1234×5678=" << "(1)は数字として読めないため、のせていません。(5)1234×5678=7006652";
    QTest::newRow("exponent form") << QByteArray("Form6") << TypedCells {{"Text1(0)", "1E3"}, {"Text2(0)", "2"}, {"Text1(8)", "9"}, {"Text2(8)", "07"}} << "(9)9×7=" << "(1)は数字として読めないため、のせていません。(9)9×7=63";
    QTest::newRow("two left off") << QByteArray("Form6") << TypedCells {{"Text1(0)", "ｘ"}, {"Text2(0)", "2"}, {"Text1(1)", "2"}, {"Text2(1)", "2"}, {"Text1(2)", "2"}, {"Text2(2)", "-3"}} << "(2)2×2=" << "(1)・(3)は数字として読めないため、のせていません。(2)2×2=4";
    // clang-format on
}

// Each operand is printed as the number grading reads from its cells, and the answer page has
// what grading works out from it; what grading would read otherwise is left off the sheet and
// named on the answer page.
void TestWorksheet::operandsAsGradingReadsThem()
{
    QFETCH(QByteArray, screen);
    QFETCH(TypedCells, problems);
    QFETCH(QString, sheet);
    QFETCH(QString, answers);

    open(screen);
    typeInto(m_screen, problems);
    const QStringList before = screenState(m_screen.window.get());
    saveThroughMenu();
    QVERIFY2(m_told.isEmpty(), qPrintable(m_told.join(u'\n')));
    const QStringList pages = pdfPages(m_answer);
    QCOMPARE(pages.size(), 3);
    const QString header = QStringLiteral("なまえがつにちはなまる");
    QCOMPARE(pages[0].mid(pages[0].indexOf(header) + header.size()), sheet);
    const QString title = drillScreen(m_screen)->title().mid(5);
    QCOMPARE(pages[2], QStringLiteral("こたえ") + title + answers);
    QCOMPARE(screenState(m_screen.window.get()), before);
}

// The ink of the sign beside the lower number on page 1, as pdftoppm draws it, from the middle
// of the sign's place.
static QRect signInk(const QString &pdf, const QRectF &signMm)
{
    constexpr int dpi = 200;
    const QString png = pdf + QStringLiteral(".png");
    runPoppler("pdftoppm",
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
            QStringLiteral("-singlefile"), pdf, pdf});
    const QImage page(png);
    const double px = dpi / 25.4;
    const QRect place = QRectF(signMm.topLeft() * px, signMm.size() * px).toAlignedRect();
    QRect ink;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.translated(-place.center());
}

// The minus is a minus sign as wide as the plus and the times sign, drawn where the layout
// keeps it, outside every digit box.
void TestWorksheet::signsAlike()
{
    QList<QRect> inks;
    for (const auto &[screen, cells] : {
             std::pair {QByteArray("Form3"),
                        TypedCells {
                        {"Text1(0)", "4"}, {"Text2(0)", "7"}, {"Text3(0)", "3"}, {"Text4(0)", "8"}}},
             std::pair {QByteArray("Form2"),
                        TypedCells {
                        {"Text2(0)", "4"}, {"Text3(0)", "7"}, {"Text4(0)", "3"}, {"Text5(0)", "8"}}},
             std::pair {QByteArray("Form1"),
                        TypedCells {
                        {"Text1(0)", "4"}, {"Text2(0)", "7"}, {"Text3(0)", "3"}, {"Text4(0)", "8"}}},
    }) {
        open(screen);
        typeInto(m_screen, cells);
        saveThroughMenu();
        const Worksheet sheet = worksheetOf(*drillScreen(m_screen));
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
        const SheetLayout layout = SheetLayout::of(sheet, a4, QRectF(QPointF(), a4));
        inks << signInk(m_answer, layout.problems[0].sign);
        QVERIFY(QFile::remove(m_answer));
    }
    const QRect &plus = inks[0];
    const QRect &minus = inks[1];
    const QRect &times = inks[2];
    QVERIFY2(!minus.isEmpty() && minus.height() * 4 < minus.width(), "a flat minus sign");
    QVERIFY2(qAbs(minus.width() - plus.width()) <= plus.width() / 10,
        qPrintable(
            QStringLiteral("minus %1 px wide, plus %2 px").arg(minus.width()).arg(plus.width())));
    QVERIFY(qAbs(times.width() - plus.width()) <= plus.width() / 10);
    // In the middle of its place, as the bar of the plus.
    QVERIFY(qAbs(minus.center().y() - plus.center().y()) <= plus.height() / 10);
    QVERIFY(qAbs(minus.center().x() - plus.center().x()) <= plus.width() / 10);
}

void TestWorksheet::severalSheets_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArrayList>("presses");
    QTest::addColumn<QString>("sheets");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("distinct");

    // clang-format off
    QTest::newRow("addition, 2桁+2桁") << QByteArray("Form3") << QByteArrayList {"Command4"} << "3" << 3 << 3;
    QTest::newRow("subtraction, 2桁-2桁") << QByteArray("Form2") << QByteArrayList {"Command4"} << "2" << 2 << 2;
    QTest::newRow("multiplication, the last of two modes") << QByteArray("Form1") << QByteArrayList {"Command4", "Command5"} << "4" << 4 << 4;
    QTest::newRow("no mode yet: the screen's problems again") << QByteArray("Form3") << QByteArrayList() << "2" << 2 << 1;
    // The times table steps on from the screen's table to the table of 9, then from 1 again.
    QTest::newRow("times tables, twenty at most") << QByteArray("Form6") << QByteArrayList {"Command8"} << "20" << 20 << 9;
    // clang-format on
}

// Each sheet after the screen's own is a fresh set of problems of the mode pressed last, with
// its answer page in the same order after all the sheets; the screen and what it would grade
// stay as they were.
void TestWorksheet::severalSheets()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArrayList, presses);
    QFETCH(QString, sheets);
    QFETCH(int, count);
    QFETCH(int, distinct);

    // One state of the generator and a clock that stands still: the same sheets on every run.
    DrillRandom::instance().setState(20261225);
    DrillRandom::instance().setClock([]() -> std::int64_t { return 1766620800000; });
    auto realClock = qScopeGuard([] { DrillRandom::instance().setClock(nullptr); });
    open(screen);
    for (const QByteArray &button : presses)
        m_screen.click(button.constData());
    if (presses.isEmpty())
        typeInto(m_screen,
            {
                {"Text1(0)", "4"},
                {"Text2(0)", "7"},
                {"Text3(0)", "3"},
                {"Text4(0)", "8"}
        });
    const QStringList before = screenState(m_screen.window.get());
    QList<double> graded;
    for (const DrillScreen::Graded &row : drillScreen(m_screen)->gradedRows())
        graded << row.value;

    saveThroughMenu(sheets);

    QVERIFY2(m_told.isEmpty(), qPrintable(m_told.join(u'\n')));
    const QStringList pages = pdfPages(m_answer);
    // An even number of sheets needs no blank page for the answers to start on a fresh paper.
    const int blank = count % 2;
    QCOMPARE(pages.size(), 2 * count + blank);
    if (blank)
        QCOMPARE(pages[count], blankPage);
    const QString title = drillScreen(m_screen)->title().mid(5);
    const QString header = QStringLiteral("なまえがつにちはなまる");
    QStringList problems;
    for (int k = 0; k < count; ++k) {
        const QString which = QStringLiteral("%1まいめ").arg(k + 1);
        const QString &sheet = pages[k];
        QVERIFY2(sheet.startsWith(title + which + header), qPrintable(sheet));
        problems << sheet.mid(title.size() + which.size() + header.size());
        // The answer page of this sheet has its problems, in order, each followed by results.
        QString answers = pages[count + blank + k];
        QVERIFY2(answers.startsWith(QStringLiteral("こたえ") + title + which), qPrintable(answers));
        answers.remove(QRegularExpression(
            QStringLiteral("^こたえ") + QRegularExpression::escape(title + which)));
        static const QRegularExpression problem(QStringLiteral("\\(\\d+\\)[^(]*"));
        QStringList written;
        for (const QRegularExpressionMatch &m : problem.globalMatch(problems.last()))
            written << m.captured();
        QStringList answered;
        for (const QRegularExpressionMatch &m : problem.globalMatch(answers))
            answered << m.captured();
        QCOMPARE(answered.size(), written.size());
        for (qsizetype p = 0; p < written.size(); ++p)
            QVERIFY2(answered[p].startsWith(written[p]) && answered[p] != written[p],
                qPrintable(answered[p]));
    }
    QCOMPARE(QSet<QString>(problems.cbegin(), problems.cend()).size(), distinct);
    QCOMPARE(screenState(m_screen.window.get()), before);
    QList<double> after;
    for (const DrillScreen::Graded &row : drillScreen(m_screen)->gradedRows())
        after << row.value;
    QCOMPARE(after, graded);
}

// The parent may leave the answer pages out, for the PDF as for the printer; the choice is
// kept for the next save.
void TestWorksheet::answersLeftOut()
{
    open("Form3");
    m_screen.click("Command4");
    clickInMenu("answerPages");
    saveThroughMenu(QStringLiteral("3"));
    QVERIFY2(m_told.isEmpty(), qPrintable(m_told.join(u'\n')));
    const QStringList pages = pdfPages(m_answer);
    QCOMPARE(pages.size(), 3);
    for (const QString &page : pages)
        QVERIFY2(!page.contains(QStringLiteral("こたえ")), qPrintable(page));
    QVERIFY(QFile::remove(m_answer));
    saveThroughMenu();
    QCOMPARE(pdfPages(m_answer).size(), 3);
}

void TestWorksheet::digitBoxesFitAPencil_data()
{
    QTest::addColumn<QByteArray>("screen");
    for (const char *name : {"Form3", "Form2", "Form1", "Form6"})
        QTest::newRow(name) << QByteArray(name);
}

// A child writes a digit with a pencil into a box of 12 mm or more, on A4 and on US Letter.
void TestWorksheet::digitBoxesFitAPencil()
{
    QFETCH(QByteArray, screen);
    open(screen);
    m_screen.click(screen == "Form6" ? "Command8" : "Command4");
    const Worksheet sheet = worksheetOf(*drillScreen(m_screen));
    QCOMPARE(sheet.problems.size(), sheet.places);
    for (QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        const QSizeF size = QPageSize(paper).size(QPageSize::Millimeter);
        const SheetLayout layout = SheetLayout::of(sheet, size, QRectF(QPointF(), size));
        QCOMPARE(layout.problems.size(), sheet.problems.size());
        for (const DrawnProblem &problem : layout.problems) {
            for (const QList<QRectF> &row : problem.answers) {
                for (const QRectF &box : row) {
                    QVERIFY(layout.area.contains(box));
                    QVERIFY(std::min(box.width(), box.height()) >= 12);
                }
            }
        }
    }
}

void TestWorksheet::proposedFileName()
{
    open("Form3");
    m_screen.click("Command5");
    saveThroughMenu();
    QCOMPARE(m_proposed.size(), 1);
    const QFileInfo proposed(m_proposed[0]);
    QCOMPARE(proposed.fileName(),
        QStringLiteral("たし算-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    QVERIFY(proposed.dir().exists());
}

// Controls keep their own right click (a cell its editing menu): the sheet's menu opens on the
// background only.
void TestWorksheet::menuOnlyOnBackground()
{
    open("Form3");
    QWidget *window = m_screen.window.get();
    for (const char *control : {"Command1", "Label5", "Label7(0)", "Text8"}) {
        QWidget *widget = m_screen.widget(control);
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
            widget->mapTo(window, widget->rect().center()));
        QCoreApplication::processEvents();
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY2(!popup || popup->objectName() != QLatin1String("sheetMenu"), control);
        if (popup)
            popup->close();
    }
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, backgroundPoint(window));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QApplication::activePopupWidget()->close();
}

void TestWorksheet::cancelledSave()
{
    open("Form2");
    m_screen.click("Command8");
    const QStringList before = screenState(m_screen.window.get());
    m_answer.clear();
    saveThroughMenu();
    QCOMPARE(m_proposed.size(), 1);
    QVERIFY(m_told.isEmpty());
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QCOMPARE(screenState(m_screen.window.get()), before);
}

void TestWorksheet::unwritableFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("no such folder") << QStringLiteral("missing");
    QTest::newRow("a file where the folder should be") << QStringLiteral("notafolder");
    QTest::newRow("read-only folder") << QStringLiteral("readonly");
    // Where not even the superuser may create a file.
    QTest::newRow("kernel's folder") << QStringLiteral("/proc");
}

void TestWorksheet::unwritableFolder()
{
    QFETCH(QString, folder);
    if (folder == QLatin1String("readonly")) {
        // Permissions bind everyone but the superuser; the two rows above fail for root too.
        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QVERIFY(QDir(m_dir->path()).mkdir(folder));
        QFile::setPermissions(m_dir->filePath(folder), QFile::ReadOwner | QFile::ExeOwner);
    } else if (folder == QLatin1String("notafolder")) {
        QFile file(m_dir->filePath(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_answer = QDir(m_dir->path()).filePath(folder + QStringLiteral("/sheet.pdf"));

    open("Form1");
    m_screen.click("Command4");
    const QStringList before = screenState(m_screen.window.get());
    saveThroughMenu();
    QCOMPARE(m_told.size(), 1);
    QVERIFY2(
        m_told[0].startsWith(QStringLiteral("PDFを保存できませんでした。")), qPrintable(m_told[0]));
    QVERIFY(m_told[0].contains(m_answer));
    QVERIFY(!QFile::exists(m_answer));
    QCOMPARE(screenState(m_screen.window.get()), before);
}

void TestWorksheet::noProblemSet_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why");
    const QString notSet = QStringLiteral("まだ問題がありません。");
    const QString unreadable = QStringLiteral("数字として読めない文字があるため");
    for (const char *name : {"Form3", "Form2", "Form1", "Form6"}) {
        QTest::addRow("%s, saving", name) << QByteArray(name) << false << " " << notSet;
        QTest::addRow("%s, printing", name) << QByteArray(name) << true << " " << notSet;
    }
    QTest::newRow("Form3, nothing readable") << QByteArray("Form3") << true << "７" << unreadable;
    QTest::newRow("Form6, nothing readable") << QByteArray("Form6") << false << "&HF" << unreadable;
}

// Blanks typed into operand cells set no problem either, and problems all left off leave
// nothing to print; nothing is asked and nothing written.
void TestWorksheet::noProblemSet()
{
    QFETCH(QByteArray, screen);
    QFETCH(bool, print);
    QFETCH(QString, typed);
    QFETCH(QString, why);
    open(screen);
    typeInto(m_screen,
        {
            {screen == "Form6" ? "Text1(0)" : "Text2(0)", typed.toUtf8().constData()}
    });
    const QStringList before = screenState(m_screen.window.get());
    if (print)
        QTest::keyClick(m_screen.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    else
        saveThroughMenu();
    QCOMPARE(m_told.size(), 1);
    QVERIFY2(m_told[0].contains(why), qPrintable(m_told[0]));
    QVERIFY(
        m_told[0].contains(QStringLiteral("「お母さんのための出題ヘルプ」のボタンで問題を出して")));
    QVERIFY(m_proposed.isEmpty());
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QCOMPARE(screenState(m_screen.window.get()), before);
}

// A program installed without its printer module still saves PDFs: asked to print, it says so
// and offers the PDF of the same sheets.
void TestWorksheet::missingPrinterModule()
{
    open("Form2", m_dir->filePath(QStringLiteral("piyomaru-printer.so")));
    m_screen.click("Command4");
    const QStringList before = screenState(m_screen.window.get());
    m_takeOffer = true;
    QTest::keyClick(m_screen.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_told.size(), 1);
    QVERIFY2(m_told[0].startsWith(QStringLiteral("プリントのしくみを読み込めませんでした。")),
        qPrintable(m_told[0]));
    QVERIFY2(m_told[0].contains(QStringLiteral("PDFにほぞんできます")), qPrintable(m_told[0]));
    QCOMPARE(m_proposed.size(), 1);
    QVERIFY(pdfPages(m_answer).value(0).startsWith(QStringLiteral("ひき算（筆算）")));
    QCOMPARE(screenState(m_screen.window.get()), before);
}

// Ctrl+P while "こたえあわせ" is held opens nothing: a dialog would keep its release away.
void TestWorksheet::notWhileHolding()
{
    open("Form3");
    m_screen.click("Command4");
    m_screen.click("Command1");
    QWindow *window = m_screen.window->windowHandle();
    QWidget *reveal = m_screen.widget("Command2");
    const QPoint middle = reveal->mapTo(m_screen.window.get(), reveal->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, middle);
    QVERIFY(m_screen.widget("Label9(0)")->isVisible());
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(m_told.isEmpty());
    QTest::mouseRelease(window, Qt::LeftButton, {}, middle);
    QVERIFY(!m_screen.widget("Label9(0)")->isVisible());
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_told.size(), 1);
}

void TestWorksheet::programsOwnDialogs_data()
{
    QTest::addColumn<bool>("setProblems");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("dialogTitle");
    QTest::newRow("message, Ctrl+P") << false << true << QStringLiteral("ぴよまる");
    QTest::newRow("message, menu") << false << false << QStringLiteral("ぴよまる");
    QTest::newRow("save dialog") << true << false << QStringLiteral("PDFにほぞんする");
}

// The program's own modal dialogs, closed with Escape: the screen keeps its cells, marks,
// register, selection and focus, and nothing is written.
void TestWorksheet::programsOwnDialogs()
{
    QFETCH(bool, setProblems);
    QFETCH(bool, print);
    QFETCH(QString, dialogTitle);
    m_screen = makeScreen("Form3");
    new SheetPrinting(drillScreen(m_screen));
    QVERIFY(m_screen.open());
    m_screen.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_screen.window.get()));
    if (setProblems)
        m_screen.click("Command4");
    typeInto(m_screen,
        {
            {"Text8", "7"}
    });
    m_screen.click("Command1");
    m_screen.click("Text8");
    const QStringList before = screenState(m_screen.window.get());

    QString title;
    QString proposed;
    escapeNextDialog([&](QWidget *dialog) {
        title = dialog->windowTitle();
        if (auto *files = qobject_cast<QFileDialog *>(dialog))
            proposed = files->selectedFiles().value(0);
    });
    if (print)
        QTest::keyClick(m_screen.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    else
        saveThroughMenu();

    QCOMPARE(title, dialogTitle);
    if (setProblems)
        QCOMPARE(proposed, SheetPrinting::proposedPath(worksheetOf(*drillScreen(m_screen))));
    // The offscreen platform has no window manager to hand the screen its activation back.
    m_screen.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_screen.window.get()));
    QCOMPARE(screenState(m_screen.window.get()), before);
}

// Saving a PDF needs only Qt GUI; Qt Print Support is loaded by the first print alone.
void TestWorksheet::startUpLeavesPrintSupportAlone()
{
    open("Form3");
    m_screen.click("Command4");
    saveThroughMenu();
    QVERIFY(QFile::exists(m_answer));
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libQt6PrintSupport"));
}

DRILL_TEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
