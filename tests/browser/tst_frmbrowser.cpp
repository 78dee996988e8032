/*
 * Drives real browser windows with mouse and keys against a loopback server and checks what comes
 * of it: captions, the address list, layout, menus and spoken words. The usual rhythm is to open a
 * window, wait for idle(), act, then wait for the caption and idle() again before comparing, as
 * pages load only while the event loop runs. One server serves the whole class and counts the
 * requests for each path, which is how a test tells one load from two. It also holds slow pages
 * until release(). cleanup() closes the windows and releases what is held after each test, even
 * one that failed halfway.
 */
#include "browser/helpers/browsertestmain.h"
#include "browser/helpers/browserwindowdriver.h"
#include "browser/helpers/loopbackserver.h"
#include "browser/window/browserengine.h"
#include "browser/window/frmbrowser.h"
#include "browser/window/pagepaint.h"
#include "support/typing.h"
#include "ui/announce.h"
#include "ui/desktopentry.h"
#include "ui/translations.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace BrowserWindowDriver;

namespace {
// Kept as UTF-8 bytes, so it goes through QString::fromUtf8() before it is compared with a
// caption.
const char *const busyCaption = "作業中...";
}

class TestFrmBrowser : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void controls();
    void toolBarButtons_data();
    void toolBarButtons();
    void emptyStartingAddressShowsNoPage();
    void captionSequence();
    void titleBarShowsProgramNameForEmptyCaption();
    void contextMenu_data();
    void contextMenu();
    void contextMenuActions();
    void qtTextsInJapanese();
    void bundledHomepageWorksOffline();
    void pageReportedPaintedOnceShown_data();
    void pageReportedPaintedOnceShown();
    void redirectPutsNewAddressOnTop();
    void slowPageShowsBusyCaption();
    void stopEndsBusyCaption();
    void failingAddressGivesErrorPage_data();
    void failingAddressGivesErrorPage();
    void oddTextNeverBreaksTheWindow_data();
    void oddTextNeverBreaksTheWindow();
    void addressListOrder_data();
    void addressListOrder();
    void enterKeysNavigate_data();
    void enterKeysNavigate();
    void enterOnListedAddressNavigatesOnce();
    void leavingTheBoxDoesNotNavigate();
    void choosingFromTheList_data();
    void choosingFromTheList();
    void ownListRewriteNeverNavigates();
    void moveInsidePageGoesOnTheList();
    void toolBarNavigation();
    void toolBarIsHeard();
    void pageIsReadByAScreenReader();
    void twoIndependentWindows();
    void resizeLayout_data();
    void resizeLayout();
    void minimiseAndRestore();
    void downloadsAreRefused();
    void scriptPopupIsDropped();
    void clickedNewWindowLinkOpensHere();

private:
    FrmBrowser *openWindow(const QString &startingAddress);
    static QString path(const QString &name) { return QStringLiteral("/title/") + name; }
    // Two forms of one page: requests() of the server counts by path(), while typing and the
    // address list take the full address from page(). The name is also the page's title, so
    // page("Hello") has arrived when the caption reads Hello.
    QString page(const QString &name) const { return m_server.address(path(name)); }
    // A right click on the middle of the page, through the window; the menu it opens.
    static QMenu *rightClickPage(FrmBrowser *w);
    static void chooseFromMenu(QMenu *menu, const char *text);
    static void selectSomeText(FrmBrowser *w);
    static QStringList menuTexts(QMenu *menu);
    static QList<QWidget *> findBrowserWindows();
    static int visibleWindowCount();

    // The words a client last heard a widget's description change to, past Qt's bridge.
    struct Told
    {
        QWidget *widget;
        QString words;
    };
    // Static because record() is: it is handed over as the event sink without an object, so it can
    // reach static state alone. A test must clear it first, or it hears the words of an earlier
    // one.
    static inline QList<Told> told;
    static void record(
        QWidget *widget, const QString &, const QString &kind, int, const QVariant &data)
    {
        if (kind == QLatin1String("accessible-description"))
            told.append({widget, data.toString()});
    }
    static QString heard(QWidget *widget)
    {
        // Searched from the end, so the latest words win; a widget nothing was told about gives an
        // empty string.
        for (auto t = told.crbegin(); t != told.crend(); ++t) {
            if (t->widget == widget)
                return t->words;
        }
        return {};
    }

    LoopbackServer m_server;
};

FrmBrowser *TestFrmBrowser::openWindow(const QString &startingAddress)
{
    // The window deletes itself once closed, so nobody owns this pointer and it must not be used
    // after close(). cleanup() closes whatever a test leaves open.
    auto *window = new FrmBrowser;
    window->setStartingAddress(startingAddress);
    window->show();
    return window;
}

QMenu *TestFrmBrowser::rightClickPage(FrmBrowser *w)
{
    // The click is sent to the window, not to the view, so the middle of the page has to be mapped
    // into the window's coordinates.
    QWebEngineView *page = view(w);
    const QPoint middle = page->mapTo(w, page->rect().center());
    // The engine drops input until the page's first frame is on screen, which it does not
    // report; so the click is repeated until the menu opens.
    for (int tries = 0; tries < 30; ++tries) {
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, middle);
        // Up to 30 clicks with a second's wait after each, so about half a minute before giving
        // up. The result is null then, and also when the popup is no QMenu; callers check it.
        if (QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 1000))
            return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    return nullptr;
}

void TestFrmBrowser::selectSomeText(FrmBrowser *w)
{
    // Puts known words in place of the page's body and selects them all. The script runs in the
    // engine's own time, so the selection is waited for, and a caller may copy or right-click as
    // soon as this returns.
    view(w)->page()->runJavaScript(QStringLiteral(
        "document.body.textContent = 'ぴよまる'; getSelection().selectAllChildren(document.body)"));
    QTRY_COMPARE_WITH_TIMEOUT(view(w)->selectedText(), QStringLiteral("ぴよまる"), loadTimeoutMs);
}

// Each item's text without its shortcut.
QStringList TestFrmBrowser::menuTexts(QMenu *menu)
{
    QStringList texts;
    // The shortcut follows a tab in the item's text, so "X\tCtrl+C" gives "X". Separators are left
    // out, which lets the result be compared with a plain list of words.
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    return texts;
}

void TestFrmBrowser::chooseFromMenu(QMenu *menu, const char *text)
{
    // Takes the null that rightClickPage() may give. QVERIFY and QFAIL return from this helper
    // alone: the test is marked as failed but runs on to its own next check.
    QVERIFY(menu);
    for (QAction *action : menu->actions()) {
        // The whole text must match, access key and shortcut included, unlike in menuTexts(),
        // which cuts the shortcut off.
        if (action->text() == QString::fromUtf8(text)) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(text);
}

QList<QWidget *> TestFrmBrowser::findBrowserWindows()
{
    // Hidden windows are in this list too, so a window that is closed but not yet deleted still
    // counts. That is what cleanup() waits on.
    QList<QWidget *> windows = QApplication::topLevelWidgets();
    windows.removeIf([](QWidget *w) { return !qobject_cast<FrmBrowser *>(w); });
    return windows;
}

int TestFrmBrowser::visibleWindowCount()
{
    // Counts windows of whatever class, so that a pop-up which is no FrmBrowser would be noticed
    // as well.
    QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::count_if(
        windows.cbegin(), windows.cend(), [](QWidget *w) { return w->isVisible(); });
}

void TestFrmBrowser::cleanup()
{
    // close() only marks the window for deletion, which happens once the event loop runs; the
    // pointers in the list therefore stay good through the loop, and the wait below lets the
    // deletions take place.
    for (QWidget *window : findBrowserWindows())
        window->close();
    QTRY_VERIFY(findBrowserWindows().isEmpty());
    m_server.release();
}

void TestFrmBrowser::controls()
{
    FrmBrowser window;
    QCOMPARE(window.objectName(), QStringLiteral("frmBrowser"));
    QCOMPARE(window.windowTitle(), QString());
    QVERIFY(window.findChild<QToolBar *>(QStringLiteral("tbToolBar")));
    QVERIFY(window.findChild<QWidget *>(QStringLiteral("picAddress")));
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblAddress"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("ｱﾄﾞﾚｽ(&A):"));
    QCOMPARE(label->buddy(), addressBox(&window));
    // read out in kana: the label's half-width kana are misread
    QCOMPARE(addressBox(&window)->accessibleName(), QStringLiteral("アドレス"));
    QVERIFY(addressBox(&window)->isEditable());
    QVERIFY(view(&window));
    // In milliseconds. This is the poll that sets the busy caption; it must not run before there
    // is something to load.
    QCOMPARE(timer(&window)->interval(), 5);
    QVERIFY(!timer(&window)->isActive());
    QVERIFY(window.windowFlags().testFlag(Qt::Window));
    QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));

    // This window is a local variable, so it must not try to delete itself if it is closed.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // (3060, 3450) and 6540 x 5025 twips
    QCOMPARE(window.pos(), QPoint(204, 230));
    // Fifteen twips make a pixel here: 3060 / 15 = 204 and 3450 / 15 = 230 for the position, 6540
    // / 15 = 436 and 5025 / 15 = 335 for the size.
    QCOMPARE(window.size(), QSize(436, 335));
    // Fractions of a pixel are dropped in the figures from here on: 50 / 15 = 3.33 gives 3, (6540
    // - 100) / 15 = 429.33 gives 429, and (5025 - 1215 - 100) / 15 = 247.33 gives 247.
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("picAddress"))->geometry(),
        QRect(0, 36, 436, 45));
    QCOMPARE(label->geometry(), QRect(3, 4, 205, 17));
    // moved by the load to (50, 330) twips in the bar; W - 100 wide
    QCOMPARE(addressBox(&window)->geometry(), QRect(3, 22, 429, 20));
    // (50, 1215), W - 100 by H - 1215 - 100 twips
    QCOMPARE(view(&window)->geometry(), QRect(3, 81, 429, 247));
    QCOMPARE(window.homeAddress(), QUrl(QStringLiteral("qrc:/homepage/index.html")));
    QVERIFY(window.searchAddress().isValid());

    // The access key of the label moves the focus to the address box.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus is put in the page first, so that the box can have it afterwards only through the
    // access key. The key goes to the window handle, the way the platform delivers one, and not
    // straight to a widget.
    view(&window)->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(addressBox(&window)->hasFocus());
}

void TestFrmBrowser::toolBarButtons_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("toolTip");
    // What a screen reader is given, in full-width kana throughout, while the tool tip keeps its
    // kanji or half-width kana: 戻る is spoken as もどる, ﾎｰﾑ as ホーム.
    QTest::addColumn<QString>("spoken");
    // clang-format off
    QTest::newRow("Back") << 0 << "Back" << "戻る" << "もどる";
    QTest::newRow("Forward") << 1 << "Forward" << "進む" << "すすむ";
    QTest::newRow("Stop") << 2 << "Stop" << "中止" << "ちゅうし";
    QTest::newRow("Refresh") << 3 << "Refresh" << "再表示" << "さいひょうじ";
    QTest::newRow("Home") << 4 << "Home" << "ﾎｰﾑ" << "ホーム";
    QTest::newRow("Search") << 5 << "Search" << "検索" << "けんさく";
    // clang-format on
}

void TestFrmBrowser::toolBarButtons()
{
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QString, toolTip);
    QFETCH(QString, spoken);
    FrmBrowser window;
    auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("tbToolBar"));
    // Checked before at(), which needs a valid position; it also makes every row fail if a button
    // is added without a row of its own.
    QCOMPARE(toolBar->actions().size(), 6);
    QAction *action = toolBar->actions().at(position);
    QCOMPARE(action->objectName(), key);
    QCOMPARE(action->toolTip(), toolTip);
    // The tool bar makes this button for the action. Name and tool tip are checked on both, since
    // the action carries them and the button is what gets clicked and read out.
    auto *toolButton = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
    QVERIFY(toolButton);
    QCOMPARE(toolButton->objectName(), key);
    QCOMPARE(toolButton->toolTip(), toolTip);
    QCOMPARE(toolButton->accessibleName(), spoken);
    // Needed beside the check for kanji below, which an empty description would pass.
    QVERIFY(!toolButton->accessibleDescription().isEmpty());
    QVERIFY(std::none_of(toolButton->accessibleDescription().cbegin(),
        toolButton->accessibleDescription().cend(),
        [](QChar c) { return c.script() == QChar::Script_Han; }));
    // An icon whose picture cannot be found still exists as a QIcon but draws a null pixmap, so
    // the pixmap is what is tested.
    QVERIFY(!action->icon().pixmap(24, 24).isNull());
}

void TestFrmBrowser::emptyStartingAddressShowsNoPage()
{
    FrmBrowser *w = openWindow(QString());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // With no address there is nothing to wait for: caption, list, poll and view must all be as
    // they were in a window that has just been made.
    QCOMPARE(w->windowTitle(), QString());
    QCOMPARE(addressBox(w)->count(), 0);
    QVERIFY(!timer(w)->isActive());
    QVERIFY(view(w)->url().isEmpty());
}

void TestFrmBrowser::captionSequence()
{
    auto *w = new FrmBrowser;
    // Listens before show(), so that the very first change of caption is caught.
    QSignalSpy captions(w, &QWidget::windowTitleChanged);
    w->setStartingAddress(page("Hello"));
    // Setting the address changes nothing yet; the busy caption comes after show().
    QCOMPARE(w->windowTitle(), QString());
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Hello"), loadTimeoutMs);
    // The caption may be right before the load is quite over. Waiting on lets a late change get
    // into the list, where it would fail the comparison.
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QStringList seen;
    for (const QList<QVariant> &args : std::as_const(captions))
        seen << args.at(0).toString();
    // The complete sequence is compared, so a second busy caption or a moment of empty text
    // between the two would fail.
    QCOMPARE(seen, QStringList({QString::fromUtf8(busyCaption), QStringLiteral("Hello")}));
    QCOMPARE(addressBox(w)->currentText(), page("Hello"));
    QCOMPARE(items(w), QStringList {page("Hello")});
}

void TestFrmBrowser::titleBarShowsProgramNameForEmptyCaption()
{
    // Qt would fill an empty title bar with the program's file name; the caption stays empty,
    // the desktop is told the program's Japanese name.
    const QString name = DesktopEntry::name();
    QVERIFY(!name.isEmpty());
    QCOMPARE(FrmBrowser::emptyCaptionTitle(), name);
    auto *w = new FrmBrowser;
    w->setStartingAddress(page("Titled"));
    w->show();
    // There are two titles here: the widget's caption, which stays empty, and the title of its
    // QWindow, which is what the desktop shows. The handle exists only after show().
    QWindow *handle = w->windowHandle();
    QVERIFY(handle);
    // No event loop has run since show(), so the poll cannot have set the busy caption yet; a wait
    // put before these lines would break them.
    QCOMPARE(w->windowTitle(), QString());
    QCOMPARE(handle->title(), name);
    QSignalSpy titles(handle, &QWindow::windowTitleChanged);
    QTRY_COMPARE_WITH_TIMEOUT(handle->title(), QStringLiteral("Titled"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // The busy caption replaces the program's name directly, without an empty title in between.
    QCOMPARE(titles.first().at(0).toString(), QString::fromUtf8(busyCaption));
    QCOMPARE(w->windowTitle(), QStringLiteral("Titled"));

    // An empty caption later (here set by hand) shows the name again.
    w->setWindowTitle(QString());
    QCOMPARE(handle->title(), name);
    w->setWindowTitle(QStringLiteral("Again"));
    QCOMPARE(handle->title(), QStringLiteral("Again"));
}

void TestFrmBrowser::contextMenu_data()
{
    // The first visit is the address the window opens with, the rest are typed; "Back" is no page
    // but a press on the toolbar button.
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<bool>("selectText");
    // In the order of the menu's items: back, forward, refresh, copy.
    QTest::addColumn<QList<bool>>("enabled");
    // The items are always 戻る, 進む, 再表示, コピー; what changes is which of them work.
    QTest::newRow("first page") << QStringList {"One"} << false
                                << QList<bool> {false, false, true, false};
    QTest::newRow("second page") << QStringList {"One", "Two"} << false
                                 << QList<bool> {true, false, true, false};
    // One, Two, then back to One: nothing lies behind it and Two lies ahead, so back is off and
    // forward is on. Refresh works in each row, copy only with text selected.
    QTest::newRow("back again") << QStringList {"One", "Two", "Back"} << false
                                << QList<bool> {false, true, true, false};
    QTest::newRow("text selected")
        << QStringList {"One"} << true << QList<bool> {false, false, true, true};
}

void TestFrmBrowser::contextMenu()
{
    QFETCH(QStringList, visits);
    QFETCH(bool, selectText);
    QFETCH(QList<bool>, enabled);
    FrmBrowser *w = openWindow(page(visits.first()));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    for (const QString &visit : visits.mid(1)) {
        if (visit == QLatin1String("Back"))
            QTest::mouseClick(button(w, "Back"), Qt::LeftButton);
        else
            typeAddress(w, page(visit));
        // Both waits come before the next visit, so that the history the menu reflects is settled
        // and does not depend on how fast a page loads.
        QTRY_VERIFY_WITH_TIMEOUT(!timer(w)->isActive(), loadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    }
    if (selectText) {
        selectSomeText(w);
    }

    QMenu *menu = rightClickPage(w);
    QVERIFY(menu);
    QList<bool> states;
    // Skips separators just as menuTexts() does, so that the states line up with the texts.
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            states << action->isEnabled();
    }
    QCOMPARE(menuTexts(menu), QStringList({"戻る", "進む", "再表示", "コピー"}));
    QCOMPARE(states, enabled);
    // The menu has to be gone before the test ends: rightClickPage() takes whatever popup is
    // active and would be handed this one.
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestFrmBrowser::contextMenuActions()
{
    FrmBrowser *w = openWindow(page("First"));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    typeAddress(w, page("Second"));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Second"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);

    // コピー copies the selected text.
    QApplication::clipboard()->clear();
    // The clipboard has been emptied, so the text found there later can only come from the menu's
    // copy, not from something left over.
    selectSomeText(w);
    const QString selected = view(w)->selectedText();
    chooseFromMenu(rightClickPage(w), "コピー");
    // The engine fills the clipboard in its own time after the click, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), selected, loadTimeoutMs);

    // 戻る is the toolbar's "Back": busy caption, then the page before.
    chooseFromMenu(rightClickPage(w), "戻る");
    // Checked at once, with no wait before it: choosing the item must itself start the poll, and
    // by the time the page is there the poll may have stopped again.
    QVERIFY(timer(w)->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("First"), loadTimeoutMs);
    // The next right click needs a settled page, and the caption alone does not promise that.
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);

    // 進む and 再表示 likewise.
    chooseFromMenu(rightClickPage(w), "進む");
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Second"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Going back and forward may or may not have asked the server, so the refresh is measured
    // against the count just before it and not against a fixed number.
    const int requests = m_server.requests(path("Second"));
    chooseFromMenu(rightClickPage(w), "再表示");
    QVERIFY(timer(w)->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QCOMPARE(m_server.requests(path("Second")), requests + 1);
}

void TestFrmBrowser::qtTextsInJapanese()
{
    // The program loads Qt's Japanese translation whatever the locale (the tests run in C.UTF-8),
    // so the address box's own menu is Japanese too.
    FrmBrowser *w = openWindow(QString());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The box is a combo box; the menu belongs to the line edit inside it. As in rightClickPage(),
    // the click goes through the window and needs its coordinates.
    QLineEdit *edit = addressBox(w)->lineEdit();
    QTest::mouseClick(
        w->windowHandle(), Qt::RightButton, {}, edit->mapTo(w, edit->rect().center()));
    // Checks for a QMenu and not just for some popup, since the box can have a popup list of its
    // own.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // The access keys, such as (&U), are part of the translation and stay in the text; menuTexts()
    // takes off only what follows a tab.
    QCOMPARE(menuTexts(menu),
        QStringList({"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)", "貼り付け(&P)",
            "削除", "すべてを選択"}));
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The page is for a six-year-old, and a stock Japanese voice says "Chinese letter" for a kanji:
// it is written in kana.
void TestFrmBrowser::bundledHomepageWorksOffline()
{
    FrmBrowser *w = openWindow(QStringLiteral("qrc:/homepage/index.html"));
    QTRY_COMPARE_WITH_TIMEOUT(
        w->windowTitle(), QStringLiteral("さんすうドリルのホームページ"), loadTimeoutMs);
    QCOMPARE(items(w), QStringList {QStringLiteral("qrc:/homepage/index.html")});

    // The same file the engine loads as qrc:/, read here through Qt's resource path. The source is
    // checked and not the page as drawn, so the title and every attribute are covered too.
    QFile page(QStringLiteral(":/homepage/index.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // Guards the search for kanji, which an empty or wrong file would pass.
    QVERIFY(text.contains(QStringLiteral("ひっさんの れんしゅう")));
    // Ends at cend() when there is none. Otherwise the failure message shows twenty characters,
    // from ten before the first kanji, enough to find the place.
    const auto kanji = std::find_if(
        text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Han; });
    QVERIFY2(kanji == text.cend(), qPrintable(text.mid(kanji - text.cbegin() - 10, 20)));
}

void TestFrmBrowser::pageReportedPaintedOnceShown_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("text at once") << "/words/Shown";
    // The load ends here while the page is still blank, so a report made on the first paint after
    // the load would come too early and find one colour only.
    QTest::newRow("text a moment after the load") << "/late/Shown";
}

void TestFrmBrowser::pageReportedPaintedOnceShown()
{
    // What the helper reports as the page painted, and browserbench times: the first paint that
    // shows the page, which comes after the engine has reported the load.
    QFETCH(QString, path);
    // The window is made by hand and not with openWindow(), because PagePaint has to be watching
    // the view before it is first shown.
    auto *w = new FrmBrowser;
    w->setStartingAddress(m_server.address(path));
    auto *paint = new PagePaint(view(w));
    // For each report: whether the page had loaded, and whether the view showed more than one
    // colour.
    QList<QPair<bool, bool>> reports;
    bool loaded = false;
    connect(view(w), &QWebEngineView::loadFinished, paint, [&loaded] { loaded = true; });
    connect(paint, &PagePaint::painted, w, [&reports, &loaded, w] {
        // The focus proxy is the widget the page is drawn in; it is grabbed at the moment of the
        // report, as a later picture could show more than was there.
        const QImage shown = view(w)->focusProxy()->grab().toImage();
        bool colours = false;
        // Compares every pixel with the one in the top left corner and stops at the first that
        // differs. A blank page is one colour all over and leaves `colours` false.
        for (int y = 0; y < shown.height() && !colours; ++y) {
            for (int x = 0; x < shown.width() && !colours; ++x)
                colours = shown.pixel(x, y) != shown.pixel(0, 0);
        }
        reports.append({loaded, colours});
    });
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, loadTimeoutMs);
    // First that the load had finished, then that something was drawn: either one false means the
    // report came too soon.
    QCOMPARE(reports.first(), qMakePair(true, true));

    // The first page alone is reported.
    typeAddress(w, page("Next"));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Next"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // A second load has run to its end by now, so a second report would have had its chance to
    // arrive.
    QCOMPARE(reports.size(), 1);
}

void TestFrmBrowser::redirectPutsNewAddressOnTop()
{
    const QString start = m_server.address(QStringLiteral("/redirect/Landing"));
    FrmBrowser *w = openWindow(start);
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Landing"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // The address asked for goes on the list as well as the one it led to: the landing page is on
    // top, the redirecting address below it.
    QCOMPARE(items(w), QStringList({page("Landing"), start}));
    QCOMPARE(addressBox(w)->currentIndex(), 0);
    QCOMPARE(addressBox(w)->currentText(), page("Landing"));
}

void TestFrmBrowser::slowPageShowsBusyCaption()
{
    FrmBrowser *w = openWindow(page("First"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    typeAddress(w, m_server.address(QStringLiteral("/slow/Slow")));
    // Once the request is held the page cannot finish on its own, which leaves the busy state as
    // long as the test needs to look at it.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldRequests(), 1, loadTimeoutMs);
    // The caption is the poll's, whose next tick may come after the request is in: the page
    // is held, so the window is busy until it is released.
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString::fromUtf8(busyCaption), loadTimeoutMs);
    QVERIFY(timer(w)->isActive());
    // Lets the server answer; without it the window would stay busy until the waits below time
    // out.
    m_server.release();
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Slow"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Looked at again after idle(), in case a last tick of the poll put the busy caption back.
    QCOMPARE(w->windowTitle(), QStringLiteral("Slow"));
}

void TestFrmBrowser::stopEndsBusyCaption()
{
    FrmBrowser *w = openWindow(page("First"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    typeAddress(w, m_server.address(QStringLiteral("/slow/Stopped")));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldRequests(), 1, loadTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString::fromUtf8(busyCaption), loadTimeoutMs);

    // The busy state must be established first, or Stop would have nothing to end and the test
    // would pass for no reason.
    QTest::mouseClick(button(w, "Stop"), Qt::LeftButton);
    // No wait before these checks: the click itself must stop the poll and put the title back,
    // while the engine may take a moment longer to end its load, which is waited for below.
    QVERIFY(!timer(w)->isActive());
    QCOMPARE(w->windowTitle(), view(w)->title());
    QVERIFY(w->windowTitle() != QString::fromUtf8(busyCaption));
    QTRY_VERIFY_WITH_TIMEOUT(!view(w)->page()->isLoading(), loadTimeoutMs);
    // The held answer is let go only now that the load is over, and must change neither the
    // caption nor the address: the window is still on the page before.
    m_server.release();
    QCOMPARE(w->windowTitle(), QStringLiteral("First"));
    QCOMPARE(view(w)->url().toString(), page("First"));
}

void TestFrmBrowser::failingAddressGivesErrorPage_data()
{
    QTest::addColumn<QString>("address");
    // The engine's own error page speaks Japanese, whatever the locale.
    QTest::addColumn<QString>("message");
    // The system picks a free port for this server. Once it is closed nothing listens there, so a
    // connection is refused at once and needs no time-out.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    QTest::newRow("closed port") << QStringLiteral("http://127.0.0.1:%1/").arg(port)
                                 << QStringLiteral("このサイトにアクセスできません");
    QTest::newRow("missing bundled page") << QStringLiteral("qrc:/homepage/missing.html")
                                          << QStringLiteral("削除された可能性があります");
}

void TestFrmBrowser::failingAddressGivesErrorPage()
{
    QFETCH(QString, address);
    QFETCH(QString, message);
    FrmBrowser *w = openWindow(page("First"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Made after the first page is done, so that the one signal it gets belongs to the failing
    // address.
    QSignalSpy finished(view(w)->page(), &QWebEnginePage::loadFinished);
    typeAddress(w, address);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, loadTimeoutMs);
    // The load counts as failed even though a page, the engine's own, is then shown.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), view(w)->title());
    QCOMPARE(items(w).first(), view(w)->url().toString());
    // The first page and the failing address: the error page puts no further entry on the list.
    QCOMPARE(items(w).size(), 2);
    QString text;
    // The answer comes later through the callback, so the text is still empty on the next line and
    // has to be waited for.
    view(w)->page()->runJavaScript(QStringLiteral("document.body.innerText"),
        [&](const QVariant &result) { text = result.toString(); });
    QTRY_VERIFY2_WITH_TIMEOUT(text.contains(message), qPrintable(text), loadTimeoutMs);
}

void TestFrmBrowser::oddTextNeverBreaksTheWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("words") << QStringLiteral("hello world");
    QTest::newRow("colons") << QStringLiteral("::::");
    QTest::newRow("percents") << QStringLiteral("%%%");
    QTest::newRow("scheme only") << QStringLiteral("http://");
    QTest::newRow("script") << QStringLiteral("javascript:document.title='x'");
    QTest::newRow("data page") << QStringLiteral("data:text/html,<title>Data</title>");
    // A path of 30000 characters on the loopback server.
    QTest::newRow("long path") << m_server.address(QStringLiteral("/") + QString(30000, u'a'));
    QTest::newRow("past the box's limit")
        << m_server.address(QStringLiteral("/") + QString(3 * 1024 * 1024, u'b'));
}

void TestFrmBrowser::oddTextNeverBreaksTheWindow()
{
    QFETCH(QString, text);
    FrmBrowser *w = openWindow(page("First"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    typeAddress(w, text);
    // Some of these texts start no load at all; the window must come to rest after those just as
    // it does after a page.
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QVERIFY(w->windowTitle() != QString::fromUtf8(busyCaption));
    // Compared with the view's title and not with a fixed name, since a row may either lead to
    // another page or leave the first one in place.
    QCOMPARE(w->windowTitle(), view(w)->title());
    // and the window still works
    typeAddress(w, page("After"));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("After"), loadTimeoutMs);
    // The test's own page goes on top whatever the odd text has left on the list.
    QCOMPARE(items(w).first(), page("After"));
}

void TestFrmBrowser::addressListOrder_data()
{
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("new address on top") << QStringList {"A", "B"} << QStringList {"B", "A"};
    QTest::newRow("most recent first")
        << QStringList {"A", "B", "C"} << QStringList {"C", "B", "A"};
    // The list grows as A, then B A; the second visit to A moves it up, giving A B, and does not
    // add it twice.
    QTest::newRow("revisit moves to top") << QStringList {"A", "B", "A"} << QStringList {"A", "B"};
    // From C B A, going to B takes it out of the middle: B C A. The others keep their order.
    QTest::newRow("middle item moves to top")
        << QStringList {"A", "B", "C", "B"} << QStringList {"B", "C", "A"};
    QTest::newRow("same address twice") << QStringList {"A", "A"} << QStringList {"A"};
}

void TestFrmBrowser::addressListOrder()
{
    QFETCH(QStringList, visits);
    QFETCH(QStringList, expected);
    FrmBrowser *w = openWindow(page(visits.first()));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), visits.first(), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    for (const QString &name : visits.mid(1)) {
        typeAddress(w, page(name));
        // When the same page is visited twice the caption is right from the start, so this wait
        // can pass at once; the one for idle() has to follow it.
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), name, loadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    }
    QStringList expectedAddresses;
    for (const QString &name : std::as_const(expected))
        expectedAddresses << page(name);
    QCOMPARE(items(w), expectedAddresses);
    QCOMPARE(addressBox(w)->currentIndex(), 0);
    QCOMPARE(addressBox(w)->currentText(), expectedAddresses.first());
}

void TestFrmBrowser::enterKeysNavigate_data()
{
    QTest::addColumn<Qt::Key>("enter");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
}

void TestFrmBrowser::enterKeysNavigate()
{
    QFETCH(Qt::Key, enter);
    // The key's number makes a page of its own for each row. The server and its counts outlive a
    // row, so a shared name could break the count of 1 below.
    const QString typed = QStringLiteral("Typed") + QString::number(enter);
    FrmBrowser *w = openWindow(page("First"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    typeAddress(w, page(typed), enter);
    // Checked straight after the key, before any wait, as the poll must be started by Enter
    // itself.
    QVERIFY(timer(w)->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), typed, loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Exactly one request: the key must not be handled twice, by the line edit and again by the
    // combo box.
    QCOMPARE(m_server.requests(path(typed)), 1);
    QCOMPARE(items(w), QStringList({page(typed), page("First")}));
}

void TestFrmBrowser::enterOnListedAddressNavigatesOnce()
{
    const QString a = path("EnterA"), b = path("EnterB");
    FrmBrowser *w = openWindow(m_server.address(a));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    typeAddress(w, m_server.address(b));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("EnterB"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);

    // Made only now, so that it counts the third navigation and not the two before it.
    QSignalSpy started(view(w)->page(), &QWebEnginePage::loadStarted);
    // The text is that of an item further down the list.
    typeAddress(w, m_server.address(a));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("EnterA"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Enter and the choice of a matching item could each start a load; together they must start
    // one.
    QCOMPARE(started.size(), 1);
    // One from opening the window and one from the Enter just pressed.
    QCOMPARE(m_server.requests(a), 2);
    QCOMPARE(items(w), QStringList({m_server.address(a), m_server.address(b)}));
}

void TestFrmBrowser::leavingTheBoxDoesNotNavigate()
{
    const QString a = path("LeaveA");
    FrmBrowser *w = openWindow(m_server.address(a));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    typeAddress(w, page("LeaveB"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);

    QWindow *window = w->windowHandle();
    // Alt+A moves to the box by its label's access key, then Ctrl+A selects what stands there, so
    // that the typing replaces it.
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // The address is one already on the list, where merely leaving the box could be taken for a
    // choice of that item.
    typeText(w->focusWidget(), m_server.address(a));
    QTest::keyClick(window, Qt::Key_Tab);
    QVERIFY(!addressBox(w)->hasFocus());
    // Gives a navigation that was only queued the chance to start, so that the checks below do not
    // pass too early.
    QApplication::processEvents();
    QVERIFY(!timer(w)->isActive());
    QVERIFY(!view(w)->page()->isLoading());
    // The one request is from opening the window. Poll, engine and server are all asked, so a load
    // would show whatever stage it had reached.
    QCOMPARE(m_server.requests(a), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("LeaveB"));
}

void TestFrmBrowser::choosingFromTheList_data()
{
    QTest::addColumn<bool>("withPopup");
    // The row in the list before the choice, counted from the top: C is 0, B is 1 and A is 2.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("expected");
    // list before the choice: C, B, A
    QTest::newRow("oldest from the drop-down") << true << 2 << "A" << QStringList {"A", "C", "B"};
    QTest::newRow("middle from the drop-down") << true << 1 << "B" << QStringList {"B", "C", "A"};
    // The current item is C at the top, so one press of Down reaches B. There is no Enter: moving
    // to the item is enough to load it.
    QTest::newRow("next with the arrow key") << false << 1 << "B" << QStringList {"B", "C", "A"};
}

void TestFrmBrowser::choosingFromTheList()
{
    QFETCH(bool, withPopup);
    QFETCH(int, choice);
    QFETCH(QString, chosen);
    QFETCH(QStringList, expected);
    FrmBrowser *w = openWindow(page("A"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    for (const char *name : {"B", "C"}) {
        typeAddress(w, page(QString::fromLatin1(name)));
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString::fromLatin1(name), loadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    }
    // The rows share these pages and the server keeps counting, so only the difference is
    // meaningful.
    const int before = m_server.requests(path(chosen));
    QComboBox *box = addressBox(w);
    if (withPopup) {
        box->showPopup();
        QAbstractItemView *list = box->view();
        // An item has no usable place on screen until the list is shown.
        QTRY_VERIFY(list->isVisible());
        const QRect item = list->visualRect(list->model()->index(choice, 0));
        // visualRect() is in the viewport's coordinates, so the click has to go to the viewport
        // and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    } else {
        QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(w->windowHandle(), Qt::Key_Down);
    }
    QVERIFY(timer(w)->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), chosen, loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // One more request and no second: putting the chosen item on top afterwards selects it again,
    // which must not load it again.
    QCOMPARE(m_server.requests(path(chosen)), before + 1);
    QStringList expectedAddresses;
    for (const QString &name : std::as_const(expected))
        expectedAddresses << page(name);
    QCOMPARE(items(w), expectedAddresses);
    QCOMPARE(box->currentText(), page(chosen));
}

void TestFrmBrowser::ownListRewriteNeverNavigates()
{
    // Each completed navigation selects the top item, which is a click on the box; that click
    // must not navigate again.
    auto *w = new FrmBrowser;
    // Connected before the window is shown, so the first load is counted too.
    QSignalSpy started(view(w)->page(), &QWebEnginePage::loadStarted);
    w->setStartingAddress(m_server.address(path("OwnA")));
    w->show();
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    typeAddress(w, m_server.address(path("OwnB")));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Going back to a listed address makes the window move an item up and select it, not just
    // insert a new one.
    typeAddress(w, m_server.address(path("OwnA")));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // One for each address given to the window: OwnA, OwnB and OwnA again. A list update that
    // navigated would add to this and to the requests below.
    QCOMPARE(started.size(), 3);
    QCOMPARE(m_server.requests(path("OwnA")), 2);
    QCOMPARE(m_server.requests(path("OwnB")), 1);
}

void TestFrmBrowser::moveInsidePageGoesOnTheList()
{
    FrmBrowser *w = openWindow(page("Anchors"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Changing the hash gives the page a new address without loading it, so neither a busy caption
    // nor a request can be waited for; the list is what shows the move.
    view(w)->page()->runJavaScript(QStringLiteral("location.hash = 'part2'"));
    QTRY_COMPARE_WITH_TIMEOUT(
        items(w).first(), page("Anchors") + QStringLiteral("#part2"), loadTimeoutMs);
    QCOMPARE(items(w), QStringList({page("Anchors") + QStringLiteral("#part2"), page("Anchors")}));
    QCOMPARE(addressBox(w)->currentText(), items(w).first());
    QCOMPARE(w->windowTitle(), QStringLiteral("Anchors"));
}

void TestFrmBrowser::toolBarNavigation()
{
    FrmBrowser *w = new FrmBrowser;
    // Home and Search lead to the test's own server, so that the buttons can be tried without a
    // network and their requests counted.
    w->setHomeAddress(QUrl(page("Home")));
    w->setSearchAddress(QUrl(page("Search")));
    w->setStartingAddress(page("Start"));
    w->show();
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);

    struct Step
    {
        const char *key;
        const char *caption;
    };
    // The history is Start, Home, Search after the first two steps. Back then gives Home and
    // Start, and Forward gives Home again; the order matters, as each step begins where the last
    // one ended.
    constexpr Step steps[] = {
        {   "Home",   "Home"},
        { "Search", "Search"},
        {   "Back",   "Home"},
        {   "Back",  "Start"},
        {"Forward",   "Home"},
    };
    for (const Step &step : steps) {
        QTest::mouseClick(button(w, step.key), Qt::LeftButton);
        // Each button starts the poll at once, so this comes before the waits; on failure the
        // message names the button.
        QVERIFY2(timer(w)->isActive(), step.key);
        QTRY_COMPARE_WITH_TIMEOUT(
            w->windowTitle(), QString::fromLatin1(step.caption), loadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    }
    // Back and Forward may be served from the cache; a refresh always asks the server again.
    const int homeRequests = m_server.requests(path("Home"));
    QTest::mouseClick(button(w, "Refresh"), Qt::LeftButton);
    QVERIFY(timer(w)->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QCOMPARE(w->windowTitle(), QStringLiteral("Home"));
    QCOMPARE(m_server.requests(path("Home")), homeRequests + 1);
    // Each step moves its page to the top: Start; Home Start; Search Home Start; Home Search
    // Start; Start Home Search; and last Home Start Search. The refresh leaves this as it is.
    QCOMPARE(items(w), QStringList({page("Home"), page("Start"), page("Search")}));
}

// The toolbar is in the Tab order, and a button says what came of it: the page's title once it
// is there, or that there is no page to go back or forward to.
void TestFrmBrowser::toolBarIsHeard()
{
    // Emptied before the sink is set, so that only what this window says is heard.
    told.clear();
    // The sink is shared by the whole program. The guard puts the one before it back even when a
    // check below returns early, so later tests do not go on recording here.
    const ObjectEventSink before = setObjectEventSink(&record);
    const auto restore = qScopeGuard([before] { setObjectEventSink(before); });
    FrmBrowser *w = new FrmBrowser;
    w->setHomeAddress(QUrl(page("Home")));
    w->setStartingAddress(page("Start"));
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // It opens in the page, which a screen reader reads.
    QVERIFY(view(w)->isAncestorOf(QApplication::focusWidget()) || view(w)->hasFocus());

    // From the address box back into the toolbar, and on through it.
    addressBox(w)->setFocus(Qt::TabFocusReason);
    // One step back from the address box is the last button, so the toolbar comes right before the
    // box in the Tab order.
    QTest::keyClick(w->windowHandle(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), button(w, "Search"));
    button(w, "Back")->setFocus(Qt::TabFocusReason);
    QStringList reached {QStringLiteral("Back")};
    // Five Tabs from Back pass through the other five buttons; a button out of order, or one that
    // takes no focus, shows up in the list of names.
    for (int tab = 0; tab < 5; ++tab) {
        QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(reached, QStringList({"Back", "Forward", "Stop", "Refresh", "Home", "Search"}));

    struct Step
    {
        const char *key;
        const char *heard;
    };
    // On the starting page Back has nowhere to go and says so. Home loads a page and tells its
    // title; being the newest, it leaves Forward nothing; Back then returns to Start.
    constexpr Step steps[] = {
        {   "Back", "さいしょの ページです"},
        {   "Home",                            "Home"},
        {"Forward",    "さいごの ページです"},
        {   "Back",                           "Start"},
    };
    for (const Step &step : steps) {
        QToolButton *pressed = button(w, step.key);
        // The button is pressed with the keyboard, as someone who cannot see it would: Space acts
        // on the widget that has the focus.
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->windowHandle(), Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(heard(pressed), QString::fromUtf8(step.heard), loadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
        // Back is pressed twice, and its earlier words must not be taken for an answer to the
        // later press.
        told.clear();
    }
}

namespace {
// The words a screen reader's client finds at and below `root`. A page's nodes are made in
// QtWebEngineCore, which is built without RTTI, as Chromium is: UBSan's vptr check cannot tell
// their type, and is not asked to here.
__attribute__((no_sanitize("vptr"))) QString accessibleText(QAccessibleInterface *root)
{
    QStringList found;
    // The nodes still to visit: taken from the front and added at the back, so the tree is walked
    // level by level, without recursion however deep a page is.
    QList<QAccessibleInterface *> open {root};
    while (!open.isEmpty()) {
        QAccessibleInterface *node = open.takeFirst();
        // A child may be null, or gone from the page by the time it is reached; such a node is
        // passed over with all that is below it.
        if (!node || !node->isValid())
            continue;
        // Words can be a node's name or its text, so both are gathered. What turns up twice does
        // no harm, as the caller only looks for a phrase.
        found.append(node->text(QAccessible::Name));
        // textInterface() is the same call, inline in Qt's header and so checked there.
        if (auto *text = static_cast<QAccessibleTextInterface *>(
                node->interface_cast(QAccessible::TextInterface)))
            found.append(text->text(0, text->characterCount()));
        for (int i = 0; i < node->childCount(); ++i)
            open.append(node->child(i));
    }
    // The newline keeps nodes apart: a phrase is found only when it stands whole within one name
    // or text.
    return found.join(u'\n');
}
}

// Qt WebEngine shows a page to a screen reader on Linux only when the browser asks for it
// before the engine starts: the page's words are then there for a client to read.
void TestFrmBrowser::pageIsReadByAScreenReader()
{
    // Only checked here: the engine reads it when it starts, so setting it in the test would be
    // too late.
    QCOMPARE(qgetenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"), QByteArray("1"));
    QPlatformAccessibility *platform
        = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    // Acts as if a client had asked for accessibility. It holds for the whole program, so the
    // guard turns it off again for the tests after this one.
    platform->setActive(true);
    const auto restore = qScopeGuard([platform] { platform->setActive(false); });
    FrmBrowser *w = openWindow(QStringLiteral("qrc:/homepage/index.html"));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(w);
    QCOMPARE(window->role(), QAccessible::Window);
    // The engine hands the page's nodes over some time after the load, so the entire tree is
    // walked again on each try.
    QTRY_VERIFY_WITH_TIMEOUT(accessibleText(QAccessible::queryAccessibleInterface(view(w)))
                                 .contains(QStringLiteral("ひっさんの れんしゅう")),
        loadTimeoutMs);
}

void TestFrmBrowser::twoIndependentWindows()
{
    // QPointers, because a window deletes itself when closed: the pointer turns null at that
    // moment, which is what the test waits for below.
    QPointer<FrmBrowser> first = openWindow(page("One"));
    QPointer<FrmBrowser> second = openWindow(page("Two"));
    QTRY_COMPARE_WITH_TIMEOUT(first->windowTitle(), QStringLiteral("One"), loadTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(second->windowTitle(), QStringLiteral("Two"), loadTimeoutMs);
    // Each list holds its own window's page alone, though both windows are open at the same time.
    QCOMPARE(items(first), QStringList {page("One")});
    QCOMPARE(items(second), QStringList {page("Two")});

    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(second->isVisible());
    // Loading once more shows that the second window lost nothing it needs when the first was
    // deleted.
    typeAddress(second, page("Three"));
    QTRY_COMPARE_WITH_TIMEOUT(second->windowTitle(), QStringLiteral("Three"), loadTimeoutMs);
    QCOMPARE(items(second), QStringList({page("Three"), page("Two")}));
}

void TestFrmBrowser::resizeLayout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<QSize>("viewSize");
    QTest::newRow("as designed") << QSize(436, 335) << 429 << QSize(429, 247);
    // 800 x 600 pixels are 12000 x 9000 twips: (12000 - 100) / 15 = 793.3 and (9000 - 1215 - 100)
    // / 15 = 512.3, both cut to whole pixels.
    QTest::newRow("larger") << QSize(800, 600) << 793 << QSize(793, 512);
    // Too small for the margins: the steps that would go negative are skipped.
    QTest::newRow("no room below the bars") << QSize(7, 81) << 0 << QSize(0, 247);
    // Five pixels are 75 twips, less than the margin of 100, so the width is skipped too and 429
    // stays from the opening. With seven, as in the row above, 105 - 100 leaves 5 twips, which is
    // 0 pixels but not negative, and is set.
    QTest::newRow("tiny") << QSize(5, 5) << 429 << QSize(429, 247);
    QTest::newRow("zero") << QSize(0, 0) << 429 << QSize(429, 247);
}

void TestFrmBrowser::resizeLayout()
{
    QFETCH(QSize, size);
    QFETCH(int, boxWidth);
    QFETCH(QSize, viewSize);
    FrmBrowser *w = openWindow(page("Sized"));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->resize(size);
    // The hint is first cut down to `size`, so the expected value works out to `size` itself: the
    // window must accept even 0 x 0.
    QTRY_COMPARE(w->size(), size.expandedTo(w->minimumSizeHint().boundedTo(size)));
    QCOMPARE(addressBox(w)->width(), boxWidth);
    QCOMPARE(view(w)->size(), viewSize);
    QCOMPARE(view(w)->pos(), QPoint(3, 81));
    // and back: laid out again
    w->resize(436, 335);
    // Sizes that were skipped or set to nothing must not stick: at the designed size the designed
    // layout returns in full.
    QTRY_COMPARE(view(w)->size(), QSize(429, 247));
    QCOMPARE(addressBox(w)->width(), 429);
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Sized"), loadTimeoutMs);
}

void TestFrmBrowser::minimiseAndRestore()
{
    FrmBrowser *w = openWindow(page("Small"));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    w->showNormal();
    QTRY_VERIFY(!w->isMinimized());
    // Being minimised must not count as a resize that squeezes the page; the layout is that of a
    // window never minimised.
    QCOMPARE(view(w)->geometry(), QRect(3, 81, 429, 247));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Small"), loadTimeoutMs);
}

void TestFrmBrowser::downloadsAreRefused()
{
    FrmBrowser *w = openWindow(page("First"));
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // The request is announced by the profile and not by the page or the window, so that is where
    // to listen.
    QSignalSpy requested(BrowserEngine::profile(), &QWebEngineProfile::downloadRequested);
    typeAddress(w, m_server.address(QStringLiteral("/download")));
    QTRY_COMPARE_WITH_TIMEOUT(requested.size(), 1, loadTimeoutMs);
    auto *download = requested.at(0).at(0).value<QWebEngineDownloadRequest *>();
    // The program's own handler must have cancelled it already, so there is no wait here.
    QCOMPARE(download->state(), QWebEngineDownloadRequest::DownloadCancelled);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // A download replaces no page: the window comes to rest with the caption it had.
    QCOMPARE(w->windowTitle(), QStringLiteral("First"));
}

void TestFrmBrowser::scriptPopupIsDropped()
{
    FrmBrowser *w = openWindow(m_server.address(QStringLiteral("/popup")));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Opener"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    // Taken once the opening page is quite loaded, as the number to compare with after the next
    // navigation.
    const int windows = visibleWindowCount();
    // Give a pop-up every chance to show: one more full navigation.
    typeAddress(w, page("After"));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("After"), loadTimeoutMs);
    // The pop-up's page was never asked for, so it was dropped and not merely loaded out of sight.
    QCOMPARE(m_server.requests(path("Popup")), 0);
    QCOMPARE(visibleWindowCount(), windows);
    // Hidden windows are counted here as well, unlike in the line before.
    QCOMPARE(findBrowserWindows().size(), 1);
}

void TestFrmBrowser::clickedNewWindowLinkOpensHere()
{
    FrmBrowser *w = openWindow(m_server.address(QStringLiteral("/link")));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Links"), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    const int windows = visibleWindowCount();
    // The view hands its input to this widget, so a click on the view itself would not reach the
    // page.
    QWidget *surface = view(w)->focusProxy();
    QVERIFY(surface);
    // The link lies under the middle of the page, which is why no position has to be looked up.
    QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Linked"), loadTimeoutMs);
    // The new page goes through the same bookkeeping as a typed address and lands on top of the
    // list, with no second window made for it.
    QCOMPARE(items(w).first(), page("Linked"));
    QCOMPARE(visibleWindowCount(), windows);
    QCOMPARE(findBrowserWindows().size(), 1);
}

BROWSER_TEST_MAIN(TestFrmBrowser)

#include "tst_frmbrowser.moc"
