#include "browser/window/frmbrowser.h"

#include "browser/addresspolicy.h"
#include "browser/browseraddresses.h"
#include "browser/window/browserengine.h"
#include "browser/window/browserpage.h"
#include "browser/window/toolbaricons.h"
#include "ui/announce.h"
#include "ui/desktopentry.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

#include <functional>

namespace {

struct TwipsRect
{
    int left, top, width, height;
    QRect toPixels() const { return Twips::rect(left, top, width, height); }
};

// Window and controls in twips, as designed; the two bars are as wide as the window.
constexpr TwipsRect windowPlace = {3060, 3450, 6540, 5025};
constexpr TwipsRect toolBarPlace = {0, 0, 0, 540};
constexpr TwipsRect addressBarPlace = {0, 540, 0, 675};
constexpr TwipsRect addressLabelPlace = {45, 60, 3075, 255};
constexpr TwipsRect addressBoxPlace = {45, 300, 3795, 300};
constexpr TwipsRect webViewPlace = {50, 1215, 5393, 3734};
constexpr int addressBoxLoadedLeft = 50;
constexpr int addressBoxGap = 15;
constexpr int sideMargins = 100;
constexpr int bottomMargin = 100;

constexpr int pollIntervalMs = 5;
// A navigation the engine has not begun after this many ticks (2 s) was dropped by it.
constexpr int pendingTicksLimit = 400;

constexpr int toolIconSize = 24;

struct ToolButton
{
    const char *key;
    const char *toolTip;
    const char *themeIcon;
    // What a screen reader says: the tool tip in kana, as Debian's Japanese voice misreads
    // the kanji and the half-width kana, and what the button does, which it reads in place of
    // the tool tip.
    const char *spoken;
    const char *spokenDescription;
};

// clang-format off
constexpr ToolButton toolButtons[] = {
    { "Back",    "戻る",   "go-previous",  "もどる",       "まえの ページに もどる" },
    { "Forward", "進む",   "go-next",      "すすむ",       "つぎの ページに すすむ" },
    { "Stop",    "中止",   "process-stop", "ちゅうし",     "よみこみを とめる" },
    { "Refresh", "再表示", "view-refresh", "さいひょうじ", "もういちど よみこむ" },
    { "Home",    "ﾎｰﾑ",    "go-home",      "ホーム",       "さいしょの ページに いく" },
    { "Search",  "検索",   "edit-find",    "けんさく",     "けんさくの ページに いく" },
};
// clang-format on

const QString &busyCaption()
{
    static const QString caption = QStringLiteral("作業中...");
    return caption;
}

const char *const deadPageNotice = "このページは止まってしまいました。\n"
                                   "「再表示」を押すと、もう一度読み込みます。";
const char *const downloadNotice = "このファイルは開けません。\n"
                                   "ファイルのダウンロードはできません。";
const char *const loginNotice = "このページはログインがひつようです。\n"
                                "ログインはできません。";
// What the caption adds to the name of a page whose renderer has stopped.
const char *const stoppedCaption = "（止まりました）";

// The address list keeps this many addresses, the latest; a page that changes its address
// all the time cannot make it grow without end.
constexpr int maxListedAddresses = 50;

// Keeps whatever is dragged in from another program (a file, text, an address) from the page
// under it: the drop is taken by the window, which tells that it opens no files.
class DropGuard : public QObject
{
public:
    DropGuard(QWidget *view, std::function<void()> refused)
        : QObject(view)
        , m_refused(std::move(refused))
    {
        guard(view);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                guard(child);
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // A drag that started in this window's own page (text moved inside a form) stays
            // the page's.
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->source())
                break;
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            if (event->type() == QEvent::Drop)
                m_refused();
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void guard(QWidget *widget)
    {
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    std::function<void()> m_refused;
};

}

FrmBrowser::FrmBrowser(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_homeAddress(QUrl::fromUserInput(QString::fromUtf8(BrowserAddresses::homepage)))
    , m_searchAddress(QUrl::fromUserInput(QString::fromUtf8(BrowserAddresses::searchPage)))
{
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A screen reader's read-title key names the page the window shows.
    readWindowsAsFrames();
    setWindowTitle(QString());
    const QRect place = windowPlace.toPixels();
    move(place.topLeft());
    resize(place.size());

    m_toolBar = createToolBar();
    m_addressBar = createAddressBar();
    m_view = createWebView();
    m_notice = createNotice();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timTimer"));
    m_timer->setInterval(pollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &FrmBrowser::poll);
}

QToolBar *FrmBrowser::createToolBar()
{
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbToolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(toolIconSize, toolIconSize));
    toolBar->setGeometry(toolBarPlace.toPixels().adjusted(0, 0, width(), 0));
    for (const ToolButton &button : toolButtons) {
        const QString key = QString::fromLatin1(button.key);
        QAction *action = toolBar->addAction(
            QIcon::fromTheme(QString::fromLatin1(button.themeIcon), drawnToolbarIcon(key)),
            QString::fromUtf8(button.toolTip));
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(QString::fromUtf8(button.toolTip));
        QWidget *toolButton = toolBar->widgetForAction(action);
        toolButton->setObjectName(key);
        toolButton->setAccessibleName(QString::fromUtf8(button.spoken));
        toolButton->setAccessibleDescription(QString::fromUtf8(button.spokenDescription));
        // Qt leaves a toolbar out of the Tab order; a child who cannot see it gets there too.
        toolButton->setFocusPolicy(Qt::TabFocus);
    }
    connect(toolBar, &QToolBar::actionTriggered, this, [this](QAction *action) {
        m_tellPage = true;
        buttonClick(action->data().toString());
    });
    return toolBar;
}

QWidget *FrmBrowser::createAddressBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("picAddress"));
    bar->setGeometry(addressBarPlace.toPixels().adjusted(0, 0, width(), 0));

    m_addressLabel = new QLabel(QStringLiteral("ｱﾄﾞﾚｽ(&A):"), bar);
    m_addressLabel->setObjectName(QStringLiteral("lblAddress"));
    m_addressLabel->setGeometry(addressLabelPlace.toPixels());

    m_addressBox = new QComboBox(bar);
    m_addressBox->setObjectName(QStringLiteral("cboAddress"));
    m_addressBox->setGeometry(addressBoxPlace.toPixels());
    m_addressBox->setEditable(true);
    // The window alone keeps the list: typing never adds to it or completes from it.
    m_addressBox->setInsertPolicy(QComboBox::NoInsert);
    m_addressBox->setCompleter(nullptr);
    // On Enter and on losing the focus an editable box would pick the item matching its text
    // and report that as a choice from the list; Enter navigates by itself, and leaving the
    // box must not navigate at all. The keys of a real keyboard go to the box, which has the
    // focus, and it hands them to its line edit by a direct call that no event filter sees;
    // the line edit's own signal is what both Enter keys reliably end in.
    QLineEdit *edit = m_addressBox->lineEdit();
    disconnect(edit, &QLineEdit::returnPressed, m_addressBox, nullptr);
    disconnect(edit, &QLineEdit::editingFinished, m_addressBox, nullptr);
    connect(edit, &QLineEdit::returnPressed, this, &FrmBrowser::addressClick);
    // A choice from the drop-down list or with the arrow keys is the box's click.
    connect(m_addressBox, &QComboBox::activated, this, &FrmBrowser::addressClick);
    m_addressLabel->setBuddy(m_addressBox);
    m_addressBox->setAccessibleName(QStringLiteral("アドレス"));
    return bar;
}

QWebEngineView *FrmBrowser::createWebView()
{
    auto *view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("brwWebBrowser"));
    auto *page = new BrowserPage(BrowserEngine::profile(), view);
    view->setPage(page);
    view->setGeometry(webViewPlace.toPixels());
    // The engine's loading flag drops a moment before it reports the end of the load; the
    // window stays busy until that report, which is what updates the address list.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        m_loading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
        m_requestPending = false;
    });
    // The engine reports the end of a page's load once, whether it succeeded or ended on an
    // error page; that one report finishes both the navigation and the download.
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        navigationFinished();
        downloadFinished();
    });
    // Moves inside a page (anchors, history.pushState) finish without a load of their own.
    connect(page, &QWebEnginePage::urlChanged, this, [this] {
        if (!isBusy())
            navigationFinished();
    });
    connect(page, &QWebEnginePage::newWindowRequested, this, &FrmBrowser::newWindowRequested);
    connect(page, &BrowserPage::addressRefused, this,
        [this] { showNotice(AddressPolicy::notice(AddressPolicy::Verdict::Refused)); });
    connect(page, &BrowserPage::loginRefused, this,
        [this] { showNotice(QString::fromUtf8(loginNotice)); });
    // The engine itself cancels every download (BrowserEngine::profile()); the window tells it.
    connect(page->profile(), &QWebEngineProfile::downloadRequested, this,
        [this](QWebEngineDownloadRequest *download) {
            if (download->page() == m_view->page())
                showNotice(QString::fromUtf8(downloadNotice));
        });
    new DropGuard(view, [this] {
        activateWindow();
        showNotice(AddressPolicy::notice(AddressPolicy::Verdict::Refused));
    });
    connect(page, &BrowserPage::dialogClosed, this, [this] {
        // Called from inside the page's dialog call; the window goes once that has returned.
        if (m_closeAfterDialog)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status) {
            if (status != QWebEnginePage::NormalTerminationStatus)
                renderProcessDied();
        });
    // The engine's own menu offers saving the page, its source and the inspector, and is in
    // English; a child's browser has its own, in Japanese, with what the toolbar offers.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &FrmBrowser::showContextMenu);
    return view;
}

QString FrmBrowser::emptyCaptionTitle()
{
    return DesktopEntry::name();
}

bool FrmBrowser::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WinIdChange)
        showCaption();
    return handled;
}

void FrmBrowser::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        showCaption();
}

// On X11 and Wayland Qt never leaves a title bar empty: for an empty caption it shows the
// application's name, which is the helper's file name or the desktop's class. The caption itself
// stays empty, as designed; only what the desktop is told becomes the program's name.
void FrmBrowser::showCaption()
{
    if (QWindow *handle = windowHandle())
        handle->setTitle(windowTitle().isEmpty() ? emptyCaptionTitle() : windowTitle());
}

QWidget *FrmBrowser::createNotice()
{
    // Shown in place of the page when the window cannot or will not show one.
    auto *notice = new QWidget(this);
    notice->setObjectName(QStringLiteral("notice"));
    notice->setAutoFillBackground(true);
    notice->setGeometry(m_view->geometry());
    auto *layout = new QVBoxLayout(notice);
    m_noticeText = new QLabel(notice);
    m_noticeText->setObjectName(QStringLiteral("noticeText"));
    m_noticeText->setTextFormat(Qt::PlainText);
    m_noticeText->setWordWrap(true);
    m_noticeText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noticeText);
    auto *refresh = new QPushButton(QStringLiteral("再表示"), notice);
    refresh->setAccessibleName(QStringLiteral("さいひょうじ"));
    refresh->setObjectName(QStringLiteral("noticeRefresh"));
    connect(
        refresh, &QPushButton::clicked, this, [this] { buttonClick(QStringLiteral("Refresh")); });
    layout->addWidget(refresh, 0, Qt::AlignHCenter);
    layout->addStretch();
    notice->hide();
    return notice;
}

void FrmBrowser::showNotice(const QString &text)
{
    m_tellPage = false;
    m_noticeText->setText(text);
    m_notice->setGeometry(m_view->geometry());
    m_notice->raise();
    m_notice->show();
}

void FrmBrowser::renderProcessDied()
{
    // A dead page loads nothing more; the poll must not wait for it.
    m_loading = false;
    m_requestPending = false;
    m_pageStopped = true;
    setWindowTitle(locationName());
    showNotice(QString::fromUtf8(deadPageNotice));
}

void FrmBrowser::closeEvent(QCloseEvent *event)
{
    // A page's dialog runs an event loop inside the page's own call; the window and its page
    // must outlive that call, so the dialog is ended first and the window goes after it.
    if (page()->dialogRunning()) {
        m_closeAfterDialog = true;
        page()->closeDialogs();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void FrmBrowser::setVisible(bool visible)
{
    // The window loads before it is first shown. Its page then exists before the window's
    // native window does, which Qt would otherwise make over again for the engine's surface.
    if (visible && !m_loaded) {
        m_loaded = true;
        load();
    }
    QWidget::setVisible(visible);
}

void FrmBrowser::load()
{
    m_toolBar->update();
    layOut();
    m_addressBox->move(Twips::px(addressBoxLoadedLeft),
        m_addressLabel->y() + m_addressLabel->height() + Twips::px(addressBoxGap));
    if (m_startingAddress.isEmpty())
        return;
    m_addressBox->setEditText(m_startingAddress);
    m_addressBox->addItem(m_addressBox->currentText());
    // The window opens in the page, which a screen reader then reads, not on the toolbar's
    // first button.
    m_view->setFocus(Qt::OtherFocusReason);
    m_timer->start();
    navigate(QUrl::fromUserInput(m_startingAddress));
}

void FrmBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void FrmBrowser::layOut()
{
    // The two bars are docked: they follow the window's width on their own.
    m_toolBar->resize(width(), m_toolBar->height());
    m_addressBar->resize(width(), m_addressBar->height());

    // A step whose size would be negative (a window smaller than its margins, or minimised)
    // is skipped; the next resize lays the window out again.
    const int widthTwips = width() * Twips::perPixel;
    const int heightTwips = height() * Twips::perPixel;
    const int boxWidth = widthTwips - sideMargins;
    if (boxWidth >= 0)
        m_addressBox->resize(Twips::px(boxWidth), m_addressBox->height());
    const int viewWidth = widthTwips - sideMargins;
    if (viewWidth >= 0)
        m_view->resize(Twips::px(viewWidth), m_view->height());
    const int viewHeight
        = heightTwips - (addressBarPlace.top + addressBarPlace.height) - bottomMargin;
    if (viewHeight >= 0)
        m_view->resize(m_view->width(), Twips::px(viewHeight));
    m_notice->setGeometry(m_view->geometry());
}

void FrmBrowser::poll()
{
    if (m_requestPending && ++m_pendingTicks > pendingTicksLimit)
        m_requestPending = false;
    if (isBusy()) {
        setWindowTitle(busyCaption());
    } else {
        m_timer->stop();
        setWindowTitle(locationName());
    }
}

void FrmBrowser::buttonClick(const QString &key)
{
    m_timer->start();
    if (key != QLatin1String("Stop"))
        page()->allowDialogsAgain();
    struct Action
    {
        const char *key;
        void (FrmBrowser::*run)();
    };
    static constexpr Action buttonActions[] = {
        {   "Back",    &FrmBrowser::goBack},
        {"Forward", &FrmBrowser::goForward},
        {"Refresh",   &FrmBrowser::refresh},
        {   "Home",    &FrmBrowser::goHome},
        { "Search",  &FrmBrowser::goSearch},
        {   "Stop",      &FrmBrowser::stop},
    };
    for (const Action &action : buttonActions) {
        if (key == QLatin1String(action.key)) {
            (this->*action.run)();
            return;
        }
    }
}

// A toolbar button says what came of it: the page's title once the page is there, or that
// there is no page to go to.
void FrmBrowser::tellPage(const QString &words)
{
    if (!std::exchange(m_tellPage, false))
        return;
    announce(this, words);
}

void FrmBrowser::goBack()
{
    if (!m_view->history()->canGoBack()) {
        tellPage(QStringLiteral("さいしょの ページです"));
        return;
    }
    expectLoad();
    m_view->back();
}

void FrmBrowser::goForward()
{
    if (!m_view->history()->canGoForward()) {
        tellPage(QStringLiteral("さいごの ページです"));
        return;
    }
    expectLoad();
    m_view->forward();
}

void FrmBrowser::refresh()
{
    m_notice->hide();
    if (m_view->url().isEmpty())
        return;
    expectLoad();
    m_view->reload();
}

void FrmBrowser::goHome()
{
    navigate(m_homeAddress);
}

void FrmBrowser::goSearch()
{
    navigate(m_searchAddress);
}

void FrmBrowser::stop()
{
    m_timer->stop();
    m_requestPending = false;
    m_view->stop();
    setWindowTitle(locationName());
    tellPage(locationName());
}

void FrmBrowser::navigate(const QUrl &address)
{
    open(AddressPolicy::check(address));
}

void FrmBrowser::open(const AddressPolicy::Decision &decision)
{
    // What the window will not open is told, in place of the page.
    if (decision.verdict == AddressPolicy::Verdict::Nothing)
        return;
    if (decision.verdict != AddressPolicy::Verdict::Open) {
        showNotice(AddressPolicy::notice(decision.verdict));
        return;
    }
    expectLoad();
    m_view->load(decision.address);
}

void FrmBrowser::expectLoad()
{
    m_notice->hide();
    m_pageStopped = false;
    m_requestPending = true;
    m_pendingTicks = 0;
}

void FrmBrowser::addressClick()
{
    if (m_suppressNavigation)
        return;
    m_timer->start();
    page()->allowDialogsAgain();
    // Blank text opens nothing and says nothing.
    open(AddressPolicy::read(m_addressBox->currentText()));
}

void FrmBrowser::downloadFinished()
{
    setWindowTitle(locationName());
    tellPage(locationName());
}

void FrmBrowser::navigationFinished()
{
    setWindowTitle(locationName());
    const QString location = m_view->url().toString();
    // A load that ended on nothing (a download, a file that is not shown) leaves the box and
    // the list as they were.
    if (location.isEmpty())
        return;
    int found = -1;
    for (int i = 0; i < m_addressBox->count(); ++i) {
        if (m_addressBox->itemText(i) == location) {
            found = i;
            break;
        }
    }
    m_suppressNavigation = true;
    if (found >= 0)
        m_addressBox->removeItem(found);
    m_addressBox->insertItem(0, location);
    while (m_addressBox->count() > maxListedAddresses)
        m_addressBox->removeItem(m_addressBox->count() - 1);
    selectAddress(0);
    m_suppressNavigation = false;
}

void FrmBrowser::selectAddress(int index)
{
    // Choosing an item from code counts as a click on the box, as a choice from the list does.
    m_addressBox->setCurrentIndex(index);
    m_addressBox->setEditText(m_addressBox->itemText(index));
    addressClick();
}

void FrmBrowser::newWindowRequested(QWebEngineNewWindowRequest &request)
{
    // No page opens windows of its own. A link the child clicked opens here instead;
    // anything a script opens unasked is dropped.
    if (AddressPolicy::opensInPlace(request.requestedUrl(), request.isUserInitiated())) {
        m_timer->start();
        navigate(request.requestedUrl());
    }
}

void FrmBrowser::showContextMenu(const QPoint &position)
{
    auto *menu = new QMenu(m_view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Going back, forward or reloading from here is the toolbar's button, busy caption included.
    QAction *back = menu->addAction(QStringLiteral("戻る"), this, [this] { buttonClick("Back"); });
    back->setEnabled(m_view->history()->canGoBack());
    QAction *forward
        = menu->addAction(QStringLiteral("進む"), this, [this] { buttonClick("Forward"); });
    forward->setEnabled(m_view->history()->canGoForward());
    menu->addAction(QStringLiteral("再表示"), this, [this] { buttonClick("Refresh"); });
    menu->addSeparator();
    QAction *copy = menu->addAction(QStringLiteral("コピー"), this,
        [this] { m_view->page()->triggerAction(QWebEnginePage::Copy); });
    const QWebEngineContextMenuRequest *request = m_view->lastContextMenuRequest();
    copy->setEnabled(
        request && request->editFlags().testFlag(QWebEngineContextMenuRequest::CanCopy));
    menu->popup(m_view->mapToGlobal(position));
}

BrowserPage *FrmBrowser::page() const
{
    return static_cast<BrowserPage *>(m_view->page());
}

bool FrmBrowser::isBusy() const
{
    return m_requestPending || m_loading || m_view->page()->isLoading();
}

QString FrmBrowser::locationName() const
{
    return m_pageStopped ? m_view->title() + QString::fromUtf8(stoppedCaption) : m_view->title();
}
