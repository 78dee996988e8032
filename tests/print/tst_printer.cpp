#include "print/helpers/sheetcheck.h"
#include "print/sheetprinting.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

// Ctrl+P on a drill screen through the printer module, with a printer that writes its pages
// to a file (a test machine has no printer): the answer page only when the parent asks for it,
// nothing on a cancel, a message when the printer fails.
class TestPrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printed_data();
    void printed();
    void printDialogCancelled();

private:
    QTemporaryDir m_dir;
};

void TestPrinter::initTestCase()
{
    QVERIFY2(popplerInstalled(), "poppler-utils is missing: run scripts/setup.sh");
    QVERIFY(m_dir.isValid());
}

void TestPrinter::printed_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("withAnswers");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("document");

    // clang-format off
    QTest::newRow("sheet alone") << QByteArray("Form3") << true << false << "a.pdf" << 1 << false
        << "たし算（筆算）" << "たし算";
    QTest::newRow("with answers") << QByteArray("Form1") << true << true << "b.pdf" << 2 << false
        << "かけ算（筆算）" << "かけ算";
    QTest::newRow("cancelled") << QByteArray("Form2") << false << true << "c.pdf" << 0 << false
        << "" << "ひき算";
    QTest::newRow("printer fails") << QByteArray("Form6") << true << true << "missing/d.pdf" << 0
        << true << "" << "九九";
    // clang-format on
}

void TestPrinter::printed()
{
    QFETCH(QByteArray, screen);
    QFETCH(bool, accepted);
    QFETCH(bool, withAnswers);
    QFETCH(QString, output);
    QFETCH(int, pages);
    QFETCH(bool, failed);
    QFETCH(QString, title);
    QFETCH(QString, document);

    const QString path = m_dir.filePath(output);
    QStringList told;
    SheetPrinting::Dialogs dialogs;
    dialogs.printerModule = QStringLiteral(PRINTER_MODULE_PATH);
    dialogs.tell = [&told](QWidget *, const QString &message) { told << message; };
    QString docName;
    dialogs.printer = [&](QWidget *, QPrinter &printer, bool &answers) {
        docName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        answers = withAnswers;
        return accepted;
    };
    AnyScreen any = makeScreen(screen);
    new SheetPrinting(drillScreen(any), dialogs);
    QVERIFY(any.open());
    any.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(any.window.get()));
    any.click(screen == "Form6" ? "Command8" : "Command4");
    const QStringList before = screenState(any.window.get());

    QTest::keyClick(any.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);

    // The name the print dialog proposes for printing to a file, and the print job's name.
    QCOMPARE(docName, document + u'-' + QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(told.size(), failed ? 1 : 0);
    if (failed)
        QVERIFY(told[0].startsWith(QStringLiteral("プリントできませんでした。")));
    QCOMPARE(QFile::exists(path), pages > 0);
    if (pages > 0) {
        const QStringList text = pdfPages(path);
        QCOMPARE(text.size(), pages);
        QVERIFY2(text[0].startsWith(title + QStringLiteral("なまえ")), qPrintable(text[0]));
        if (pages == 2)
            QVERIFY(text[1].startsWith(QStringLiteral("こたえ")));
    }
    QCOMPARE(screenState(any.window.get()), before);
}

// The module's own print dialog opens with the 「こたえ」 tab in front, where a parent finds the
// answer page; cancelled, it prints nothing and leaves the screen as it was.
void TestPrinter::printDialogCancelled()
{
    QStringList told;
    SheetPrinting::Dialogs dialogs = SheetPrinting::standardDialogs();
    dialogs.printerModule = QStringLiteral(PRINTER_MODULE_PATH);
    dialogs.tell = [&told](QWidget *, const QString &message) { told << message; };
    AnyScreen any = makeScreen("Form1");
    new SheetPrinting(drillScreen(any), dialogs);
    QVERIFY(any.open());
    any.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(any.window.get()));
    any.click("Command4");
    any.click("Text15");
    const QStringList before = screenState(any.window.get());

    QString title;
    QString tab;
    QString option;
    escapeNextDialog([&](QWidget *dialog) {
        title = dialog->windowTitle();
        for (auto *tabs : dialog->findChildren<QTabWidget *>()) {
            if (tabs->isVisible())
                tab = tabs->tabText(tabs->currentIndex());
        }
        for (auto *box : dialog->findChildren<QCheckBox *>()) {
            if (box->isVisible() && box->text().contains(QStringLiteral("こたえ")))
                option = box->text();
        }
    });
    QTest::keyClick(any.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);

    QCOMPARE(title, QStringLiteral("プリントする"));
    QCOMPARE(tab, QStringLiteral("こたえ"));
    QCOMPARE(option, QStringLiteral("2まいめに「こたえ」のページもプリントする"));
    QVERIFY(told.isEmpty());
    // The offscreen platform has no window manager to hand the screen its activation back.
    any.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(any.window.get()));
    QCOMPARE(screenState(any.window.get()), before);
}

DRILL_TEST_MAIN(TestPrinter)
#include "tst_printer.moc"
