#include "print/helpers/sheetcheck.h"
#include "print/sheetprinting.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPageSize>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

// Worksheets saved as PDF from every drill screen, checked with poppler the way a parent would
// look at the paper: the title, the problems in reading order, no answer the child typed, the
// results on the answer page, a Japanese font embedded; and what happens when saving cannot go
// ahead.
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
    // Right-clicks the background and picks 「PDFにほぞんする…」 from the menu that opens.
    void saveThroughMenu();

    std::unique_ptr<QTemporaryDir> m_dir;
    AnyScreen m_screen;
    QString m_answer;
    QStringList m_proposed;
    QStringList m_told;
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
    new SheetPrinting(drillScreen(m_screen), dialogs);
    QVERIFY(m_screen.open());
    m_screen.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_screen.window.get()));
}

void TestWorksheet::saveThroughMenu()
{
    QWidget *window = m_screen.window.get();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, backgroundPoint(window));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("プリントする…"));
    QCOMPARE(actions[1]->text(), QStringLiteral("PDFにほぞんする…"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions[1]).center());
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestWorksheet::savedSheet_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QByteArrayList>("presses");
    QTest::addColumn<TypedCells>("problems");
    QTest::addColumn<TypedCells>("childsAnswers");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("answers");

    // The child's digits (9 and 0) appear nowhere in the problems, so the sheet shows none.
    QTest::newRow("addition")
        << QByteArray("Form3") << QByteArrayList()
        << TypedCells {{"Text1(0)", "4"}, {"Text2(0)", "7"}, {"Text3(0)", "3"},
               {"Text4(0)", "8"}, {"Text2(4)", "5"}, {"Text4(4)", "6"}}
        << TypedCells {{"Text8", "0"}, {"Text5", "9"}, {"Text6", "9"}, {"Text17", "9"}}
        << QStringLiteral("たし算（筆算）なまえひづけはなまる(1)47+38(2)5+6")
        << QStringLiteral("こたえたし算（筆算）(1)47+3885(2)5+611");
    QTest::newRow("subtraction")
        << QByteArray("Form2") << QByteArrayList()
        << TypedCells {{"Text1(0)", "5"}, {"Text2(0)", "3"}, {"Text3(0)", "2"},
               {"Text4(0)", "1"}, {"Text5(0)", "4"}, {"Text2(5)", "6"}, {"Text3(5)", "1"},
               {"Text5(5)", "8"}}
        << TypedCells {{"Text9", "9"}, {"Text6", "0"}, {"Text7", "9"}, {"Text24", "9"}}
        << QStringLiteral("ひき算（筆算）なまえひづけはなまる(1)532-14(2)61-8")
        << QStringLiteral("こたえひき算（筆算）(1)532-14518(2)61-853");
    // Both partial-product rows and the product row stay empty on the sheet; the answer page
    // writes the second partial product of 7 × 6 as the 0 grading expects.
    QTest::newRow("multiplication")
        << QByteArray("Form1") << QByteArrayList()
        << TypedCells {{"Text1(0)", "2"}, {"Text2(0)", "3"}, {"Text3(0)", "4"},
               {"Text4(0)", "5"}, {"Text2(1)", "7"}, {"Text4(1)", "6"}}
        << TypedCells {{"Text15", "9"}, {"Text19", "9"}, {"Text24", "8"}, {"Text34", "9"},
               {"Text5", "999"}}
        << QStringLiteral("かけ算（筆算）なまえひづけはなまる(1)23×45(2)7×6")
        << QStringLiteral("こたえかけ算（筆算）(1)23×45115921035(2)7×642042");
    QTest::newRow("times table")
        << QByteArray("Form6") << QByteArrayList()
        << TypedCells {{"Text1(0)", "7"}, {"Text2(0)", "8"}, {"Text1(2)", "12"},
               {"Text2(2)", "3"}}
        << TypedCells {{"Text3(0)", "99"}, {"Text3(1)", "0"}, {"Text3(2)", "90"}}
        << QStringLiteral("九九なまえひづけはなまる(1)7×8=(2)12×3=")
        << QStringLiteral("こたえ九九(1)7×8=56(2)12×3=36");
    // "出題" fills all nine rows; each of the nine answers stays empty on the sheet.
    TypedCells zeros;
    for (const char *cell : {"Text3(0)", "Text3(1)", "Text3(2)", "Text3(3)", "Text3(4)", "Text3(5)",
             "Text3(6)", "Text3(7)", "Text3(8)"})
        zeros.append(Typed {cell, "0"});
    QTest::newRow("times table, a whole table")
        << QByteArray("Form6") << QByteArrayList {"Command8"} << TypedCells() << zeros
        << QStringLiteral(
               "九九なまえひづけはなまる(1)1×1=(2)1×2=(3)1×3=(4)1×4=(5)1×5=(6)1×6=(7)1×7="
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
    const QStringList pages = pdfPages(m_answer);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0], sheet);
    QCOMPARE(pages[1], answers);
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
// graded, row for row.
void TestWorksheet::resultsAreTheAnswerLabels()
{
    QFETCH(QByteArray, screen);
    QFETCH(QByteArray, button);
    open(screen);
    m_screen.click(button.constData());
    const Worksheet sheet = worksheetOf(*drillScreen(m_screen));
    m_screen.click("Command1");
    QStringList labels;
    for (const DrillScreen::Graded &row : drillScreen(m_screen)->gradedRows())
        labels << row.answer->text();
    QStringList results;
    for (const Worksheet::Problem &problem : sheet.problems)
        results << problem.results;
    QCOMPARE(results, labels);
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
        for (qsizetype k = 0; k < sheet.problems.size(); ++k) {
            const Worksheet::Problem &problem = sheet.problems[k];
            const QRectF onPaper(layout.problems[k], problem.size * layout.scale);
            QVERIFY(layout.area.contains(onPaper));
            for (const Worksheet::Item &item : problem.items) {
                if (item.kind == Worksheet::Item::Answer)
                    QVERIFY(std::min(item.place.width(), item.place.height()) * layout.scale >= 12);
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
    for (const char *name : {"Form3", "Form2", "Form1", "Form6"}) {
        QTest::addRow("%s, saving", name) << QByteArray(name) << false;
        QTest::addRow("%s, printing", name) << QByteArray(name) << true;
    }
}

// Blanks typed into operand cells set no problem either; nothing is asked and nothing written.
void TestWorksheet::noProblemSet()
{
    QFETCH(QByteArray, screen);
    QFETCH(bool, print);
    open(screen);
    typeInto(m_screen,
        {
            {screen == "Form6" ? "Text1(0)" : "Text2(0)", " "}
    });
    const QStringList before = screenState(m_screen.window.get());
    if (print)
        QTest::keyClick(m_screen.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    else
        saveThroughMenu();
    QCOMPARE(m_told.size(), 1);
    QVERIFY(
        m_told[0].contains(QStringLiteral("「お母さんのための出題ヘルプ」のボタンで問題を出して")));
    QVERIFY(m_proposed.isEmpty());
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QCOMPARE(screenState(m_screen.window.get()), before);
}

// A program installed without its printer module still saves PDFs, and says so when asked to
// print.
void TestWorksheet::missingPrinterModule()
{
    open("Form2", m_dir->filePath(QStringLiteral("piyomaru-printer.so")));
    m_screen.click("Command4");
    const QStringList before = screenState(m_screen.window.get());
    QTest::keyClick(m_screen.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_told.size(), 1);
    QVERIFY2(m_told[0].contains(QStringLiteral("「PDFにほぞんする…」")), qPrintable(m_told[0]));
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
