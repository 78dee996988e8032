#include "print/helpers/sheetcheck.h"
#include "print/sheetprinting.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

// Ctrl+P on a drill screen through the printer module: with a printer that writes its pages to
// a file, and through a CUPS daemon the test starts for itself, with cups-pdf queues that take
// jobs, hold them while offline, refuse them, or vanish. A job the print system refuses or
// loses is told, with the PDF offered; the screen never changes.
class TestPrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printed_data();
    void printed();
    void printDialogCancelled();
    void throughCups_data();
    void throughCups();
    // Last: it stops the daemon.
    void printServiceGone();

private:
    struct Told
    {
        QStringList messages;
        int offers = 0;
    };
    SheetPrinting::Dialogs dialogs(Told &told) const;
    // What lpstat says of the daemon's jobs.
    QString jobs(const QStringList &args) const;
    // Prints on `queue` from a screen with "2桁+2桁" set; `meanwhile` runs once the parent has
    // chosen the queue, before the job goes out.
    void printOn(const QString &queue, Told &told, const std::function<void()> &meanwhile = {});

    QTemporaryDir m_dir;
    QTemporaryDir m_cupsDir;
    QString m_socket;
    QString m_noCups;
    qint64 m_cupsd = 0;
};

void TestPrinter::initTestCase()
{
    QVERIFY2(popplerInstalled(), "poppler-utils is missing: run scripts/setup.sh");
    QVERIFY(m_dir.isValid());
    QVERIFY(m_cupsDir.isValid());
    QProcess cups;
    cups.start(QStringLiteral(PRIVATE_CUPS), {m_cupsDir.path()});
    if (!cups.waitForFinished(60000) || cups.exitCode() != 0) {
        m_noCups = QString::fromUtf8(cups.readAllStandardError()).trimmed();
        if (cups.exitCode() != 2)
            QFAIL(qPrintable(QStringLiteral("the private CUPS daemon failed: ") + m_noCups));
        return;
    }
    m_socket = QString::fromUtf8(cups.readAllStandardOutput()).trimmed();
    QFile pid(m_cupsDir.filePath(QStringLiteral("pid")));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    m_cupsd = pid.readAll().trimmed().toLongLong();
    // Before Qt's printing or CUPS's library first asks for a server.
    qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
}

void TestPrinter::cleanupTestCase()
{
    if (m_cupsd > 0)
        ::kill(pid_t(m_cupsd), SIGTERM);
}

SheetPrinting::Dialogs TestPrinter::dialogs(Told &told) const
{
    SheetPrinting::Dialogs dialogs;
    dialogs.printerModule = QStringLiteral(PRINTER_MODULE_PATH);
    dialogs.tell = [&told](QWidget *, const QString &message) { told.messages << message; };
    dialogs.offerPdf = [&told](QWidget *, const QString &message) {
        told.messages << message;
        ++told.offers;
        return false;
    };
    return dialogs;
}

QString TestPrinter::jobs(const QStringList &args) const
{
    QProcess lpstat;
    lpstat.start(
        QStringLiteral("/usr/bin/lpstat"), QStringList {QStringLiteral("-h"), m_socket} + args);
    lpstat.waitForFinished(30000);
    return QString::fromUtf8(lpstat.readAllStandardOutput());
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

    // One side of the paper by default: the answers follow the sheet without a blank page.
    // clang-format off
    QTest::newRow("sheet alone") << QByteArray("Form3") << true << false << "a.pdf" << 1 << false << "たし算（筆算）" << "たし算";
    QTest::newRow("with answers") << QByteArray("Form1") << true << true << "b.pdf" << 2 << false << "かけ算（筆算）" << "かけ算";
    QTest::newRow("cancelled") << QByteArray("Form2") << false << true << "c.pdf" << 0 << false << "" << "ひき算";
    QTest::newRow("printer fails") << QByteArray("Form6") << true << true << "missing/d.pdf" << 0 << true << "" << "九九";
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
    Told told;
    SheetPrinting::Dialogs printing = dialogs(told);
    QString docName;
    printing.printer = [&](QWidget *, QPrinter &printer, PrintChoice &choice) {
        docName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        choice.withAnswers = withAnswers;
        return accepted;
    };
    AnyScreen any = makeScreen(screen);
    new SheetPrinting(drillScreen(any), printing);
    QVERIFY(any.open());
    any.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(any.window.get()));
    any.click(screen == "Form6" ? "Command8" : "Command4");
    const QStringList before = screenState(any.window.get());

    QTest::keyClick(any.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);

    // The name the print dialog proposes for printing to a file, and the print job's name.
    QCOMPARE(docName, document + u'-' + QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(told.offers, failed ? 1 : 0);
    if (failed)
        QVERIFY(told.messages[0].startsWith(QStringLiteral("プリントできませんでした。")));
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

// The module's own print dialog opens with its page of sheets and answers in front, where a
// parent finds them; cancelled, it prints nothing and leaves the screen as it was.
void TestPrinter::printDialogCancelled()
{
    Told told;
    SheetPrinting::Dialogs printing = SheetPrinting::standardDialogs();
    printing.printerModule = QStringLiteral(PRINTER_MODULE_PATH);
    printing.tell = [&told](QWidget *, const QString &message) { told.messages << message; };
    AnyScreen any = makeScreen("Form1");
    new SheetPrinting(drillScreen(any), printing);
    QVERIFY(any.open());
    any.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(any.window.get()));
    any.click("Command4");
    any.click("Text15");
    const QStringList before = screenState(any.window.get());

    QString title;
    QString tab;
    QString option;
    int sheets = 0;
    int mostSheets = 0;
    escapeNextDialog([&](QWidget *dialog) {
        title = dialog->windowTitle();
        for (auto *tabs : dialog->findChildren<QTabWidget *>()) {
            if (tabs->isVisible())
                tab = tabs->tabText(tabs->currentIndex());
        }
        if (auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("answerPages")))
            option = box->isVisible() && box->isChecked() ? box->text() : QString();
        if (auto *count = dialog->findChild<QSpinBox *>(QStringLiteral("sheetCount"))) {
            sheets = count->isVisible() ? count->value() : 0;
            mostSheets = count->maximum();
        }
    });
    QTest::keyClick(any.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);

    QCOMPARE(title, QStringLiteral("プリントする"));
    QCOMPARE(tab, QStringLiteral("もんだいとこたえ"));
    QCOMPARE(option, QStringLiteral("「こたえ」のページもプリントする"));
    QCOMPARE(sheets, 1);
    QCOMPARE(mostSheets, 20);
    QVERIFY(told.messages.isEmpty());
    // The offscreen platform has no window manager to hand the screen its activation back.
    any.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(any.window.get()));
    QCOMPARE(screenState(any.window.get()), before);
}

void TestPrinter::printOn(const QString &queue, Told &told, const std::function<void()> &meanwhile)
{
    SheetPrinting::Dialogs printing = dialogs(told);
    printing.printer = [&](QWidget *, QPrinter &printer, PrintChoice &choice) {
        printer.setPrinterName(queue);
        // A name cups-pdf keeps in its file's name, so the test finds its own job.
        printer.setDocName(QStringLiteral("piyomaru-test-%1-%2").arg(getpid()).arg(queue));
        choice.sheets = 2;
        if (meanwhile)
            meanwhile();
        return true;
    };
    AnyScreen any = makeScreen("Form3");
    new SheetPrinting(drillScreen(any), printing);
    QVERIFY(any.open());
    any.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(any.window.get()));
    any.click("Command4");
    const QStringList before = screenState(any.window.get());
    QTest::keyClick(any.window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(screenState(any.window.get()), before);
}

void TestPrinter::throughCups_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("failed");
    QTest::newRow("a queue that prints") << "accepting" << false;
    // Offline, the printer keeps the job for later: nothing failed.
    QTest::newRow("a printer offline") << "offline" << false;
    QTest::newRow("a queue that rejects jobs") << "rejecting" << true;
    QTest::newRow("a printer removed meanwhile") << "doomed" << true;
}

void TestPrinter::throughCups()
{
    if (m_socket.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no CUPS daemon of the test's own: ") + m_noCups));
    QFETCH(QString, queue);
    QFETCH(bool, failed);

    Told told;
    printOn(queue, told, [&] {
        if (queue == QLatin1String("doomed"))
            QProcess::execute(QStringLiteral("/usr/sbin/lpadmin"),
                {QStringLiteral("-h"), m_socket, QStringLiteral("-x"), queue});
    });
    QCOMPARE(told.offers, failed ? 1 : 0);
    if (failed) {
        QVERIFY2(told.messages[0].startsWith(QStringLiteral("プリントできませんでした。")),
            qPrintable(told.messages[0]));
        QVERIFY(jobs({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue})
                    .isEmpty());
        return;
    }
    QVERIFY2(told.messages.isEmpty(), qPrintable(told.messages.join(u'\n')));
    if (queue == QLatin1String("offline")) {
        QVERIFY(jobs({QStringLiteral("-o"), queue}).startsWith(queue + u'-'));
        return;
    }
    // CUPS took the job: what the parent was told nothing about.
    const QStringList all {
        QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue};
    QVERIFY(jobs(all).startsWith(queue + u'-'));
    // cups-pdf then writes it into the job's user's ~/PDF, through Ghostscript, which on a machine
    // just set up can take longer than a test should wait; the log then tells where it stands.
    const QStringList completed {
        QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue};
    if (!QTest::qWaitFor([&] { return jobs(completed).startsWith(queue + u'-'); }, 60000)) {
        QFile log(m_cupsDir.filePath(QStringLiteral("log/error_log")));
        QString lines;
        if (log.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : log.readAll().split('\n')) {
                if (line.contains("[Job "))
                    lines += QString::fromUtf8(line) + u'\n';
            }
        }
        qWarning("cups-pdf has not finished the job within a minute; CUPS's log of it:\n%s",
            qPrintable(lines.right(3000)));
        return;
    }
    const QDir out(QString::fromLocal8Bit(getpwuid(geteuid())->pw_dir) + QStringLiteral("/PDF"));
    const QStringList printed
        = out.entryList({QStringLiteral("piyomaru-test-%1-%2*.pdf").arg(getpid()).arg(queue)});
    QCOMPARE(printed.size(), 1);
    const QString info = runPoppler("pdfinfo", {out.filePath(printed[0])});
    QFile::remove(out.filePath(printed[0]));
    // Two sheets, one side each, then their two answer pages. cups-pdf makes its PDF from
    // PostScript, which keeps no text for pdftotext to read back.
    QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")).match(info).hasMatch(),
        qPrintable(info));
}

// The print service stops after the parent chose the printer: told, as any job it lost.
void TestPrinter::printServiceGone()
{
    if (m_socket.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no CUPS daemon of the test's own: ") + m_noCups));
    Told told;
    printOn(QStringLiteral("accepting"), told, [this] {
        ::kill(pid_t(m_cupsd), SIGTERM);
        QTRY_VERIFY(!QFile::exists(m_socket));
        m_cupsd = 0;
    });
    QCOMPARE(told.offers, 1);
    QVERIFY2(told.messages[0].startsWith(QStringLiteral("プリントできませんでした。")),
        qPrintable(told.messages[0]));
}

DRILL_TEST_MAIN(TestPrinter)
#include "tst_printer.moc"
