/*
 * Opens real browser windows in this process on pages from a loopback server, lets those pages try
 * what a hostile site would, and checks what the child sees and what the page gets. A page tells
 * its result through its title or through a request the server counts, and the tests wait for
 * these with the event loop running. Meanwhile a DialogWatcher, where a test has one, answers
 * dialogs from inside their own loops and records them. Refusals show as a notice in the window.
 * The server is shared by all tests, so cleanup() closes the windows after each one.
 */
#include "browser/helpers/browsertestmain.h"
#include "browser/helpers/browserwindowdriver.h"
#include "browser/helpers/loopbackserver.h"
#include "browser/helpers/processes.h"
#include "browser/window/browserengine.h"
#include "browser/window/browserpage.h"
#include "browser/window/frmbrowser.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace BrowserWindowDriver;

namespace {

// Answers the dialogs that appear as a child would, with the mouse, from inside the event loop
// each dialog runs, and remembers what each one showed. It hears of every dialog as it is
// shown, however briefly.
class DialogWatcher : public QObject
{
public:
    // Applies to script dialogs; any other dialog is cancelled whatever is chosen here.
    // CloseWindow closes the browser window underneath while the dialog is still up.
    enum Answer { Ok, Cancel, CloseWindow };
    // A copy of what the dialog showed, because the dialog itself may be deleted before the test
    // compares anything.
    struct Seen
    {
        QString title;
        QString message;
        // True when the dialog has a label named "note", whatever its text.
        bool note = false;
        QStringList buttons;
        bool scriptDialog = false;
    };

    explicit DialogWatcher(Answer answer)
        : m_answer(answer)
    {
        // A filter on the application object sees the events of all objects in the main thread, so
        // dialogs need not be known beforehand. QObject's destructor takes the filter away again.
        qApp->installEventFilter(this);
    }

    QList<Seen> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        // A dialog embedded in another widget is passed over; one that is a window of its own
        // counts.
        if (event->type() == QEvent::Show && dialog && dialog->isWindow()) {
            // Recorded during the Show event itself and not in the queued call, so a dialog that
            // is gone a moment later is still counted.
            see(dialog);
            // Answered once its event loop runs: a dialog ended while it is being shown would
            // leave its exec() waiting for good.
            QMetaObject::invokeMethod(
                this,
                [this, answered = QPointer<QDialog>(dialog)] {
                    // The call was queued, so the dialog may have been deleted or hidden since;
                    // the QPointer covers the first case and isVisible() the second.
                    if (answered && answered->isVisible())
                        answer(answered);
                },
                Qt::QueuedConnection);
        }
        // The base class returns false, which lets the event go on to the dialog; the watcher
        // never swallows one.
        return QObject::eventFilter(watched, event);
    }

private:
    void see(QDialog *dialog)
    {
        Seen s;
        s.title = dialog->windowTitle();
        s.scriptDialog = dialog->objectName() == QLatin1String("scriptDialog");
        if (auto *message = dialog->findChild<QLabel *>(QStringLiteral("message")))
            s.message = message->text();
        s.note = dialog->findChild<QLabel *>(QStringLiteral("note"));
        // The order is that of the dialog's children, and the tests compare it as a list, with OK
        // before キャンセル.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            s.buttons << button->text();
        seen << s;
    }

    void answer(QDialog *dialog)
    {
        // A dialog that is not a script's, such as a file dialog, is always cancelled, by its
        // cancel button if it has one of that name. Otherwise its event loop would hold up the
        // test.
        if (dialog->objectName() != QLatin1String("scriptDialog") || m_answer == Cancel) {
            auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancel"));
            cancel ? QTest::mouseClick(cancel, Qt::LeftButton) : dialog->reject();
        } else if (m_answer == Ok) {
            QTest::mouseClick(
                dialog->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        } else {
            // Goes from the dialog's parent to the top-level window, so a script dialog must have
            // a parent inside the browser window.
            dialog->parentWidget()->window()->close();
        }
    }

    Answer m_answer;
};

}

class TestHostilePages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name after every test, and after each row of a test with data,
    // also when it failed.
    void cleanup();

    void scriptDialogs_data();
    void scriptDialogs();
    void dialogsCappedPerWindow_data();
    void dialogsCappedPerWindow();
    void childGivesDialogsAgain();
    void closingWhileADialogShows();
    void leavingNeverAsks_data();
    void leavingNeverAsks();
    void permissionsAreRefused_data();
    void permissionsAreRefused();
    void noFileIsOffered();
    void endlessScriptFreezesOnlyItself_data();
    void endlessScriptFreezesOnlyItself();
    void deadRendererIsTold_data();
    void deadRendererIsTold();
    void addressesOfOtherSchemesAreRefused_data();
    void addressesOfOtherSchemesAreRefused();
    void pagesReachNoOtherScheme_data();
    void pagesReachNoOtherScheme();
    void dropGivesThePageNothing();
    void rendererPastItsLimitIsStopped();
    void filesAreToldNotSaved_data();
    void filesAreToldNotSaved();
    void logInIsRefused();
    void addressListKeepsItsLimit();

private:
    FrmBrowser *openWindow(const QString &startingAddress);
    // The page takes its title from the name, so page("Next") is known to have loaded once the
    // caption reads "Next".
    QString page(const QString &name) const { return m_server.address("/title/" + name); }
    // The same server under another name: another site to the engine.
    QString otherOrigin(const QString &path) const
    {
        return QStringLiteral("http://localhost:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Counts any visible top-level widget, not just browser windows, so that a prompt or popup of
    // whatever type shows up as a difference.
    static int visibleWindowCount();

    LoopbackServer m_server;
};

FrmBrowser *TestHostilePages::openWindow(const QString &startingAddress)
{
    // Not deleted by the tests: a window deletes itself after it is closed, which is why tests
    // that close one hold it in a QPointer.
    auto *window = new FrmBrowser;
    window->setStartingAddress(startingAddress);
    window->show();
    return window;
}

int TestHostilePages::visibleWindowCount()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::count_if(
        windows.cbegin(), windows.cend(), [](QWidget *w) { return w->isVisible(); });
}

void TestHostilePages::cleanup()
{
    for (FrmBrowser *window : browserWindows())
        window->close();
    // The windows go away from the event loop and not inside close(), so this has to wait. The
    // server is released after that, when no window is left to use it.
    QTRY_VERIFY(browserWindows().isEmpty());
    m_server.release();
}

void TestHostilePages::scriptDialogs_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    const QStringList ok = {"OK"};
    const QStringList both = {"OK", "キャンセル"};
    // alert() returns undefined in JavaScript, so the page's title lists that word fifty times,
    // also for the alerts that were not shown.
    QStringList fiftyAlerts;
    for (int i = 0; i < 50; ++i)
        fiftyAlerts << "undefined";
    QTest::newRow("50 alerts") << "/dialog/alert/50" << int(DialogWatcher::Ok)
                               << "alert-" + fiftyAlerts.join(u',') << ok;
    // The first two questions are shown and answered. The other two get false with no dialog, as
    // if cancelled.
    QTest::newRow("confirms answered OK")
        << "/dialog/confirm/4" << int(DialogWatcher::Ok) << "confirm-true,true,false,false" << both;
    QTest::newRow("confirms cancelled") << "/dialog/confirm/4" << int(DialogWatcher::Cancel)
                                        << "confirm-false,false,false,false" << both;
    // An answered prompt returns its default text; past the limit it returns null, the same as a
    // cancelled one.
    QTest::newRow("prompts answered") << "/dialog/prompt/4" << int(DialogWatcher::Ok)
                                      << "prompt-default,default,null,null" << both;
    QTest::newRow("prompts cancelled")
        << "/dialog/prompt/4" << int(DialogWatcher::Cancel) << "prompt-null,null,null,null" << both;
}

void TestHostilePages::scriptDialogs()
{
    QFETCH(QString, address);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);
    // Must exist before the window opens, or the first dialog could come up with nobody to answer
    // it.
    DialogWatcher watcher {DialogWatcher::Answer(answer)};
    FrmBrowser *w = openWindow(m_server.address(address));
    // The page's next line runs: its title tells every answer it got.
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), title, loadTimeoutMs);
    // Two dialogs, whether the page asked four times or fifty.
    QCOMPARE(watcher.seen.size(), 2);
    // Splitting "/dialog/alert/50" at the slashes gives an empty part, "dialog", "alert" and "50",
    // so part 2 is the kind. The messages expected below are then "alert 1" and "alert 2".
    const QString kind = address.section(u'/', 2, 2);
    for (int i = 0; i < watcher.seen.size(); ++i) {
        const DialogWatcher::Seen &seen = watcher.seen.at(i);
        QVERIFY(seen.scriptDialog);
        QCOMPARE(seen.title, QStringLiteral("ページからのメッセージ"));
        QCOMPARE(seen.message, kind + u' ' + QString::number(i + 1));
        QCOMPARE(seen.buttons, buttons);
        // The last one shown says that no more will come.
        QCOMPARE(seen.note, i == 1);
    }
}

void TestHostilePages::dialogsCappedPerWindow_data()
{
    // Two in all, whatever sites and frames the window's pages go through.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    // An address carried inside another address's path must be encoded, or its own slashes would
    // be read as part of the outer path.
    const auto encoded
        = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString other = encoded(otherOrigin("/dialog/alert/3"));
    const QString here = encoded(m_server.address("/dialog/alert/3"));
    // Two addresses in one path, parted by "|", which is encoded along with them.
    const QString frames
        = encoded(m_server.address("/dialog/alert/3") + u'|' + otherOrigin("/dialog/alert/3"));
    // clang-format off
    QTest::newRow("the same site loading itself") << "/alert-then/3/" + here << "alert-undefined,undefined,undefined";
    QTest::newRow("moving on to another site") << "/alert-then/3/" + other << "alert-undefined,undefined,undefined";
    QTest::newRow("three frames of each of two sites") << "/frames/3/" + frames << "Frames";
    // clang-format on
}

void TestHostilePages::dialogsCappedPerWindow()
{
    QFETCH(QString, address);
    QFETCH(QString, title);
    DialogWatcher watcher(DialogWatcher::Ok);
    FrmBrowser *w = openWindow(m_server.address(address));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), title, loadTimeoutMs);
    // The title may be right before the frames or the following page have finished; waiting for
    // the window to be idle gives surplus dialogs time to appear.
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QCOMPARE(watcher.seen.size(), 2);
    QVERIFY(watcher.seen.last().note);

    // Another window is another count.
    FrmBrowser *other = openWindow(m_server.address("/dialog/confirm/1"));
    QTRY_COMPARE_WITH_TIMEOUT(other->windowTitle(), QStringLiteral("confirm-true"), loadTimeoutMs);
    // Two from the first window and one from this one. Had the count been shared, this confirm
    // would have been refused without a dialog.
    QCOMPARE(watcher.seen.size(), 3);
}

void TestHostilePages::childGivesDialogsAgain()
{
    // What the child does, typing an address or reloading, lets the next page ask again.
    DialogWatcher watcher(DialogWatcher::Ok);
    FrmBrowser *w = openWindow(m_server.address("/dialog/alert/3"));
    QTRY_COMPARE_WITH_TIMEOUT(
        w->windowTitle(), QStringLiteral("alert-undefined,undefined,undefined"), loadTimeoutMs);
    QCOMPARE(watcher.seen.size(), 2);
    // Starts the count afresh: the third confirm gets false unseen, so the total goes from 2 to 4,
    // and after the reload to 6.
    typeAddress(w, m_server.address("/dialog/confirm/3"));
    QTRY_COMPARE_WITH_TIMEOUT(
        w->windowTitle(), QStringLiteral("confirm-true,true,false"), loadTimeoutMs);
    QCOMPARE(watcher.seen.size(), 4);
    QTest::mouseClick(button(w, "Refresh"), Qt::LeftButton);
    // The dialogs are waited for before the title, because the title already has the expected text
    // from the load before.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 6, loadTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        w->windowTitle(), QStringLiteral("confirm-true,true,false"), loadTimeoutMs);
}

void TestHostilePages::closingWhileADialogShows()
{
    DialogWatcher watcher(DialogWatcher::CloseWindow);
    // The window is deleted while its dialog is being dealt with, so a plain pointer would dangle.
    QPointer<FrmBrowser> w = openWindow(m_server.address("/dialog/alert/50"));
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), loadTimeoutMs);
    // One of fifty: once the window is closing, the remaining alerts must not come up.
    QCOMPARE(watcher.seen.size(), 1);
    // and the engine carries on for the windows that follow
    FrmBrowser *next = openWindow(page("Next"));
    QTRY_COMPARE_WITH_TIMEOUT(next->windowTitle(), QStringLiteral("Next"), loadTimeoutMs);
}

void TestHostilePages::leavingNeverAsks_data()
{
    QTest::addColumn<bool>("closing");
    QTest::newRow("typing another address") << false;
    QTest::newRow("closing the window") << true;
}

void TestHostilePages::leavingNeverAsks()
{
    QFETCH(bool, closing);
    // A question about leaving would be recorded and cancelled, which would keep the old page;
    // both the count and the title would show it.
    DialogWatcher watcher(DialogWatcher::Cancel);
    QPointer<FrmBrowser> w = openWindow(m_server.address("/leave"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QCOMPARE(w->windowTitle(), QStringLiteral("Leave"));
    // Chromium lets a page object to being left only after the user has done something in it.
    // Without the click no question could be expected, and the test would prove nothing.
    clickPage(w);
    if (closing) {
        w->close();
        QTRY_VERIFY(w.isNull());
    } else {
        typeAddress(w, page("Left"));
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Left"), loadTimeoutMs);
    }
    QCOMPARE(watcher.seen.size(), 0);
}

void TestHostilePages::permissionsAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"notifications", "camera", "microphone", "screen", "location",
             "clipboard", "pointerlock", "fullscreen"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestHostilePages::permissionsAreRefused()
{
    QFETCH(QString, kind);
    DialogWatcher watcher(DialogWatcher::Ok);
    // Gives a page that did get at the clipboard something to find.
    QGuiApplication::clipboard()->setText(QStringLiteral("the family's clipboard"));
    FrmBrowser *w = openWindow(m_server.address("/perm/" + kind));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Counted after loading and before the click, so a window raised by the page's request would
    // make the later count differ.
    const int windows = visibleWindowCount();
    // Most of these are only asked for after the child has used the page.
    clickPage(w);
    // The page sets this title itself, so the refusal has really reached the script and has not
    // been left pending.
    QTRY_COMPARE_WITH_TIMEOUT(view(w)->title(), QStringLiteral("perm-denied"), loadTimeoutMs);
    QCOMPARE(watcher.seen.size(), 0);
    QCOMPARE(visibleWindowCount(), windows);
    QVERIFY(!w->isFullScreen());
}

void TestHostilePages::noFileIsOffered()
{
    DialogWatcher watcher(DialogWatcher::Cancel);
    FrmBrowser *w = openWindow(m_server.address("/files"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    clickPage(w);
    // The title tells that the page has made its attempt; without it, seeing no dialog would mean
    // little.
    QTRY_COMPARE_WITH_TIMEOUT(view(w)->title(), QStringLiteral("files-asked"), loadTimeoutMs);
    // One more full load, so a file dialog had every chance to come up.
    typeAddress(w, page("After"));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("After"), loadTimeoutMs);
    QCOMPARE(watcher.seen.size(), 0);
}

void TestHostilePages::endlessScriptFreezesOnlyItself_data()
{
    QTest::addColumn<QString>("when");
    // The word is the last part of the page's address and tells the server which of the two
    // looping pages to send.
    QTest::newRow("while the page loads") << "parse";
    QTest::newRow("after the page has loaded") << "later";
}

void TestHostilePages::endlessScriptFreezesOnlyItself()
{
    QFETCH(QString, when);
    FrmBrowser *other = openWindow(page("Other"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(other), loadTimeoutMs);
    QPointer<FrmBrowser> w = openWindow(m_server.address("/loop/" + when));
    // Reads the view's title and not the window's, whose caption can still be 作業中... while a page
    // is loading.
    QTRY_COMPARE_WITH_TIMEOUT(view(w)->title(), QStringLiteral("Looping"), loadTimeoutMs);
    // Kept now, since there is no page left to ask once the window has closed. That it is still
    // running is checked too, so that its end later on means something.
    const qint64 renderer = view(w)->page()->renderProcessPid();
    QVERIFY(renderer > 0);
    QVERIFY(!Processes::ended(renderer));

    // The other window goes on working meanwhile, in a page of its own.
    QVERIFY(view(other)->page()->renderProcessPid() != renderer);
    typeAddress(other, page("Meanwhile"));
    QTRY_COMPARE_WITH_TIMEOUT(other->windowTitle(), QStringLiteral("Meanwhile"), loadTimeoutMs);

    // Stop answers at once.
    QTest::mouseClick(button(w, "Stop"), Qt::LeftButton);
    // Checked without waiting: the stuck page cannot answer, so the window has to leave its
    // loading state by itself.
    QVERIFY(!timer(w)->isActive());
    QVERIFY(w->windowTitle() != QStringLiteral("作業中..."));

    // Closing the window ends the page.
    w->close();
    QTRY_VERIFY(w.isNull());
    // The script does not finish, so its process goes away only if closing the window brings it
    // down.
    QTRY_VERIFY_WITH_TIMEOUT(Processes::ended(renderer), loadTimeoutMs);
    typeAddress(other, page("Afterwards"));
    QTRY_COMPARE_WITH_TIMEOUT(other->windowTitle(), QStringLiteral("Afterwards"), loadTimeoutMs);
}

void TestHostilePages::deadRendererIsTold_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("button");
    // The last column is the object name of the button to press: one sits in the toolbar, the
    // other in the notice.
    QTest::newRow("killed, toolbar's 再表示") << SIGKILL << "Refresh";
    QTest::newRow("killed, notice's 再表示") << SIGKILL << "noticeRefresh";
    QTest::newRow("crashed, notice's 再表示") << SIGSEGV << "noticeRefresh";
}

void TestHostilePages::deadRendererIsTold()
{
    QFETCH(int, signal);
    QFETCH(QString, button);
    FrmBrowser *other = openWindow(QStringLiteral("qrc:/homepage/index.html"));
    FrmBrowser *w = openWindow(page("Alive"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(other), loadTimeoutMs);
    const qint64 renderer = view(w)->page()->renderProcessPid();
    QVERIFY(renderer > 0);
    // With a shared renderer, the signal below would take down both pages.
    QVERIFY(view(other)->page()->renderProcessPid() != renderer);
    QVERIFY(!notice(w)->isVisible());

    // Set up before the signal is sent, so the report of the renderer's end cannot be missed.
    QSignalSpy terminated(view(w)->page(), &QWebEnginePage::renderProcessTerminated);
    QCOMPARE(::kill(pid_t(renderer), signal), 0);
    QTRY_VERIFY_WITH_TIMEOUT(notice(w)->isVisible(), loadTimeoutMs);
    // The notice must cover the view exactly, leaving nothing of the dead page in sight.
    QCOMPARE(notice(w)->geometry(), view(w)->geometry());
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
        QStringLiteral("このページは止まってしまいました。\n"
                       "「再表示」を押すと、もう一度読み込みます。"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QVERIFY(!notice(other)->isVisible());
    QCOMPARE(terminated.size(), 1);
    // The engine tells a SIGKILL from a crash, so the expected status depends on the row; the
    // child reads the same notice either way.
    QCOMPARE(terminated.first().first().value<QWebEnginePage::RenderProcessTerminationStatus>(),
        signal == SIGKILL ? QWebEnginePage::KilledTerminationStatus
                          : QWebEnginePage::CrashedTerminationStatus);

    QTest::mouseClick(w->findChild<QWidget *>(button), Qt::LeftButton);
    // Gone as soon as the button is pressed, not when the page has arrived.
    QVERIFY(!notice(w)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QCOMPARE(w->windowTitle(), QStringLiteral("Alive"));
    // A new process serves the page, and reloading adds no second entry to the address list.
    QVERIFY(view(w)->page()->renderProcessPid() != renderer);
    QCOMPARE(items(w), QStringList {page("Alive")});
    // and the other window carried on
    typeAddress(other, page("CarriedOn"));
    QTRY_COMPARE_WITH_TIMEOUT(other->windowTitle(), QStringLiteral("CarriedOn"), loadTimeoutMs);
}

void TestHostilePages::addressesOfOtherSchemesAreRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("file") << "file:///etc/passwd";
    // The address inside is one that opens when typed alone; the scheme in front of it must still
    // decide.
    QTest::newRow("view-source") << "view-source:" + page("Source");
    QTest::newRow("chrome") << "chrome://settings";
    QTest::newRow("data") << "data:text/html,<title>Data</title>";
    QTest::newRow("javascript") << "javascript:document.title='x'";
    QTest::newRow("about, not blank") << "about:config";
    QTest::newRow("ftp") << "ftp://127.0.0.1/";
    QTest::newRow("mailto") << "mailto:someone@example.com";
    // Schemes do not depend on case, so neither capitals nor the blanks in the next row may hide
    // one.
    QTest::newRow("upper-case FILE") << "FILE:///etc/passwd";
    QTest::newRow("blanks before file") << "   file:///etc/passwd";
}

void TestHostilePages::addressesOfOtherSchemesAreRefused()
{
    QFETCH(QString, text);
    FrmBrowser *w = openWindow(page("First"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Created after the first page has finished, so a count of 0 means that the refused address
    // started no load at all.
    QSignalSpy started(view(w)->page(), &QWebEnginePage::loadStarted);
    typeAddress(w, text);
    QVERIFY(notice(w)->isVisible());
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
        QStringLiteral("このアドレスは開けません。\n"
                       "開けるのは「http://」か「https://」で始まるアドレスです。"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QCOMPARE(started.size(), 0);
    // The page, caption and list stay as they were; the refusal shows in the notice and the
    // address box alone.
    QCOMPARE(view(w)->url().toString(), page("First"));
    QCOMPARE(w->windowTitle(), QStringLiteral("First"));
    QCOMPARE(items(w), QStringList {page("First")});
    // The child sees what was refused.
    QCOMPARE(addressBox(w)->currentText(), text);

    // The next good address takes the notice away.
    typeAddress(w, page("Good"));
    QVERIFY(!notice(w)->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Good"), loadTimeoutMs);
}

void TestHostilePages::pagesReachNoOtherScheme_data()
{
    // However the page gets there, the child sees what a typed address of that scheme gets.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("click");
    const auto encoded = [](const char *text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(text)));
    };
    // Each target gives two rows, one followed by a click and one by the page's script, since the
    // engine may treat the two differently.
    for (const char *target : {"mailto:someone@example.com", "tel:0120000000",
             "data:text/html,<title>Data</title>", "file:///etc/passwd"}) {
        QTest::addRow("clicked %s", target) << "/clickto/" + encoded(target) << true;
        QTest::addRow("by a script, %s", target) << "/scriptto/" + encoded(target) << false;
    }
    // Here the server's answer names the forbidden address, after the first request was allowed.
    QTest::newRow("redirected to file") << "/redirectto/" + encoded("file:///etc/passwd") << false;
}

void TestHostilePages::pagesReachNoOtherScheme()
{
    QFETCH(QString, path);
    QFETCH(bool, click);
    FrmBrowser *w = openWindow(m_server.address(path));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    if (click)
        clickPage(w);
    QTRY_VERIFY_WITH_TIMEOUT(notice(w)->isVisible(), loadTimeoutMs);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
        QStringLiteral("このアドレスは開けません。\n"
                       "開けるのは「http://」か「https://」で始まるアドレスです。"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // A refused navigation must not leave an empty entry in the address list.
    QVERIFY(!items(w).contains(QString()));
}

void TestHostilePages::dropGivesThePageNothing()
{
    FrmBrowser *w = openWindow(m_server.address("/drop"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTemporaryDir home;
    QFile secret(home.filePath(QStringLiteral("secret.txt")));
    // The file really exists, so a page that was given its address would have something to read.
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("the family's secret");
    secret.close();
    // What a file manager hands over when a file is dragged from it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(secret.fileName())});
    data.setText(QStringLiteral("dragged text"));
    // The view's focus proxy is the widget the engine draws in and takes input through; events
    // sent to the view itself would pass it by.
    QWidget *surface = view(w)->focusProxy();
    const QPoint at = surface->rect().center();
    // Enter, move and drop come in the order of a real drag. sendEvent() returns after the event
    // has been handled, so events and data can live on the stack and the notice can be checked
    // without waiting.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(surface, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(surface, &drop);
    QVERIFY(notice(w)->isVisible());
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
        QStringLiteral("このアドレスは開けません。\n"
                       "開けるのは「http://」か「https://」で始まるアドレスです。"));
    // One more full load, so the page had every chance to see the drop.
    FrmBrowser *other = openWindow(page("After"));
    QTRY_COMPARE_WITH_TIMEOUT(other->windowTitle(), QStringLiteral("After"), loadTimeoutMs);
    QCOMPARE(view(w)->title(), QStringLiteral("Drop"));
    // The page would ask for this address on seeing a drop, so a count of 0 and an unchanged title
    // agree that it saw none.
    QCOMPARE(m_server.requests("/mark/dropped"), 0);
}

void TestHostilePages::rendererPastItsLimitIsStopped()
{
    // A limit a page reaches in a moment; a real page has a gigabyte.
    BrowserPage::setRendererLimit(qint64(200) << 20);
    // The limit holds for all pages and outlives the test. The guard restores it on every way out,
    // including a failed check, which returns from the function at once. The test's value, 200 <<
    // 20, is 209715200 bytes, or 200 MiB.
    const auto restore
        = qScopeGuard([] { BrowserPage::setRendererLimit(BrowserPage::defaultRendererLimit); });
    // This window is under the same small limit, and an ordinary page must stay within it.
    FrmBrowser *other = openWindow(page("Other"));
    FrmBrowser *w = openWindow(m_server.address("/grow/1000"));
    QTRY_VERIFY_WITH_TIMEOUT(notice(w)->isVisible(), loadTimeoutMs);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
        QStringLiteral("このページは止まってしまいました。\n"
                       "「再表示」を押すと、もう一度読み込みます。"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // The caption names the page that stopped, not as if it were still there.
    QCOMPARE(w->windowTitle(), QStringLiteral("Growing（止まりました）"));
    // A page that got through its growing would say so with this title.
    QVERIFY(view(w)->title() != QStringLiteral("grown"));
    QVERIFY(!notice(other)->isVisible());
    typeAddress(other, page("CarriedOn"));
    QTRY_COMPARE_WITH_TIMEOUT(other->windowTitle(), QStringLiteral("CarriedOn"), loadTimeoutMs);
}

void TestHostilePages::filesAreToldNotSaved_data()
{
    // A PDF is a file like any other: the engine's viewer is an extension with powers of its own,
    // which a child's browser does without.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("click");
    QTest::newRow("an attachment opened") << "/download" << false;
    QTest::newRow("a PDF opened") << "/pdf" << false;
    // The address is encoded as in the other click pages: %2Fdownload is the path "/download" on
    // the same server.
    QTest::newRow("a download clicked") << "/clickto/%2Fdownload" << true;
    QTest::newRow("a PDF clicked") << "/clickto/%2Fpdf" << true;
}

void TestHostilePages::filesAreToldNotSaved()
{
    QFETCH(QString, path);
    QFETCH(bool, click);
    FrmBrowser *w = openWindow(m_server.address(path));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Both are taken before the click, so a clicked file that left its own address behind would
    // show up below.
    const QStringList before = items(w);
    const QString typed = addressBox(w)->currentText();
    if (click)
        clickPage(w);
    QTRY_VERIFY_WITH_TIMEOUT(notice(w)->isVisible(), loadTimeoutMs);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
        QStringLiteral("このファイルは開けません。\nファイルのダウンロードはできません。"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // The address box and its list stay as they were.
    QCOMPARE(items(w), before);
    QCOMPARE(addressBox(w)->currentText(), typed);
    QVERIFY(!items(w).contains(QString()));
}

void TestHostilePages::logInIsRefused()
{
    FrmBrowser *w = openWindow(m_server.address("/login"));
    QTRY_VERIFY_WITH_TIMEOUT(notice(w)->isVisible(), loadTimeoutMs);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
        QStringLiteral("このページはログインがひつようです。\nログインはできません。"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Asked once, and nothing sent back: not even an empty name.
    QCOMPARE(m_server.requests("/login"), 1);
    // Header names do not depend on case, so the request is lowered before the search; a failure
    // prints the whole request head.
    for (const QByteArray &head : m_server.heads())
        QVERIFY2(!head.toLower().contains("authorization:"), head.constData());
}

void TestHostilePages::addressListKeepsItsLimit()
{
    FrmBrowser *w = openWindow(m_server.address("/hash"));
    QTRY_COMPARE_WITH_TIMEOUT(items(w).size(), 50, loadTimeoutMs);
    // The page goes on changing its address; the list keeps the latest fifty.
    QSignalSpy moved(view(w)->page(), &QWebEnginePage::urlChanged);
    QTRY_VERIFY_WITH_TIMEOUT(moved.size() >= 20, loadTimeoutMs);
    QCOMPARE(items(w).size(), 50);
    // The newest address stands first, so the entries dropped are those at the end.
    QCOMPARE(items(w).first(), view(w)->url().toString());
}

BROWSER_TEST_MAIN(TestHostilePages)

#include "tst_hostilepages.moc"
