#include "browser/window/browserpage.h"

#include "browser/addresspolicy.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>

#include <algorithm>
#include <array>
#include <csignal>

#include <unistd.h>

namespace {

// Chromium's errors for a redirect to a scheme it will not follow (file:, data:…) and for a
// scheme it does not know.
constexpr std::array refusedSchemeErrors = {-311 /* ERR_UNSAFE_REDIRECT */,
    -301 /* ERR_DISALLOWED_URL_SCHEME */, -302 /* ERR_UNKNOWN_URL_SCHEME */};

// What Chromium logs, in the page's console, when it keeps a page from going to a data: or
// file: address; a page that logs the same itself only gets the notice it asked for.
constexpr std::array refusedNavigationMessages
    = {"Not allowed to navigate top frame to data URL", "Not allowed to load local resource"};

// How often a page's renderer is weighed: a page that grows a gigabyte a second passes its
// limit by half a gigabyte at most.
constexpr int memoryWatchMs = 500;

qint64 rendererLimit = BrowserPage::defaultRendererLimit;

// What the process holds in memory now; 0 once it is gone.
qint64 residentBytes(qint64 pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// A page's message is cut here, so no page can make a dialog larger than the screen.
constexpr qsizetype maxMessageLength = 1000;

enum class DialogKind { Alert, Confirm, Prompt };

QString cut(const QString &text)
{
    return text.size() <= maxMessageLength ? text : text.left(maxMessageLength) + u'…';
}

QDialog *makeDialog(QWidget *window, DialogKind kind, const QString &message,
    const QString &defaultValue, bool lastOne)
{
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("scriptDialog"));
    dialog->setWindowTitle(QStringLiteral("ページからのメッセージ"));
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);

    // Whatever the page writes is shown as it stands, never read as markup.
    auto *text = new QLabel(cut(message), dialog);
    text->setObjectName(QStringLiteral("message"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);

    if (kind == DialogKind::Prompt) {
        auto *answer = new QLineEdit(cut(defaultValue), dialog);
        answer->setObjectName(QStringLiteral("answer"));
        layout->addWidget(answer);
    }
    if (lastOne) {
        auto *note = new QLabel(
            QStringLiteral("このページのメッセージは、これより後は出しません。"), dialog);
        note->setObjectName(QStringLiteral("note"));
        layout->addWidget(note);
    }

    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    if (kind != DialogKind::Alert) {
        QPushButton *cancel
            = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("cancel"));
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

}

BrowserPage::BrowserPage(QWebEngineProfile *profile, QWidget *view)
    : QWebEnginePage(profile, view)
    , m_view(view)
{
    // Nothing a page asks for is given, and nobody is asked: a child cannot judge the question.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
        [this](const QUrl &origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
        });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
        [](QWebEngineFullScreenRequest request) { request.reject(); });
    // A log-in is never answered, not even with an empty name, which the engine would send
    // again and again: a null authenticator ends the request.
    const auto refuseLogin = [this](const QUrl &, QAuthenticator *authenticator) {
        *authenticator = QAuthenticator();
        emit loginRefused();
    };
    connect(this, &QWebEnginePage::authenticationRequired, this, refuseLogin);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
        [refuseLogin](const QUrl &url, QAuthenticator *authenticator, const QString &) {
            refuseLogin(url, authenticator);
        });
    // Addresses of other schemes that a page reaches by a link, a script or a redirect are
    // refused by the engine before this page is asked: an unknown scheme's load stops, a
    // redirect to one fails. Each is told as a typed one is.
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const bool ended = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus
            || info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
        const bool refusedScheme
            = std::find(refusedSchemeErrors.cbegin(), refusedSchemeErrors.cend(), info.errorCode())
            != refusedSchemeErrors.cend();
        if (ended && (!AddressPolicy::allowed(info.url()) || refusedScheme))
            emit addressRefused(info.url());
    });

    // A renderer past its limit is ended; the window then tells that the page stopped.
    auto *memoryWatch = new QTimer(this);
    memoryWatch->setInterval(memoryWatchMs);
    connect(memoryWatch, &QTimer::timeout, this, [this] {
        const qint64 pid = renderProcessPid();
        if (pid > 0 && residentBytes(pid) > rendererLimit)
            ::kill(pid_t(pid), SIGKILL);
    });
    memoryWatch->start();

    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    // mailto:, tel: and the like would start another program on the desktop.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

void BrowserPage::setRendererLimit(qint64 bytes)
{
    rendererLimit = bytes;
}

QWidget *BrowserPage::window() const
{
    return m_view ? m_view->window() : nullptr;
}

void BrowserPage::closeDialogs()
{
    m_dialogsClosed = true;
    if (m_dialog)
        m_dialog->reject();
}

void BrowserPage::allowDialogsAgain()
{
    m_dialogsShown = 0;
}

bool BrowserPage::mayShowDialog()
{
    // A dialog of a page that has no window left to show it in, or whose window is closing
    // (the page's script goes on until the window has gone), is dropped as well.
    return window() && !m_dialogsClosed && ++m_dialogsShown <= dialogsPerWindow;
}

bool BrowserPage::lastDialog() const
{
    return m_dialogsShown == dialogsPerWindow;
}

bool BrowserPage::runDialog(QDialog *dialog)
{
    // exec() runs a nested event loop, in which the window could be asked to close; it waits
    // for dialogClosed() instead, so neither it nor this page goes while this call is running.
    QPointer<QDialog> guard = dialog;
    ++m_dialogsRunning;
    m_dialog = dialog;
    const bool accepted = dialog->exec() == QDialog::Accepted;
    --m_dialogsRunning;
    if (guard)
        guard->deleteLater();
    emit dialogClosed();
    return accepted;
}

void BrowserPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    if (!mayShowDialog())
        return;
    runDialog(makeDialog(window(), DialogKind::Alert, msg, {}, lastDialog()));
}

bool BrowserPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    // The engine asks a page's beforeunload question through here too, in its own words; the
    // answer is always to leave, so no page can keep the child on it.
    static const QString leaveQuestion = QCoreApplication::translate("QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    if (msg == leaveQuestion)
        return true;
    if (!mayShowDialog())
        return false;
    return runDialog(makeDialog(window(), DialogKind::Confirm, msg, {}, lastDialog()));
}

bool BrowserPage::javaScriptPrompt(
    const QUrl &, const QString &msg, const QString &defaultValue, QString *result)
{
    if (!mayShowDialog())
        return false;
    QDialog *dialog = makeDialog(window(), DialogKind::Prompt, msg, defaultValue, lastDialog());
    QPointer<QLineEdit> answer = dialog->findChild<QLineEdit *>(QStringLiteral("answer"));
    if (!runDialog(dialog) || !answer)
        return false;
    *result = answer->text();
    return true;
}

QStringList BrowserPage::chooseFiles(FileSelectionMode, const QStringList &, const QStringList &)
{
    // No page gets to look at the family's files.
    return {};
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
    const QString &message, int lineNumber, const QString &sourceID)
{
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
    if (level != ErrorMessageLevel)
        return;
    for (const char *refused : refusedNavigationMessages) {
        if (message.startsWith(QLatin1String(refused))) {
            // "…: <address>", sometimes with a full stop after it.
            QString address = message.section(QStringLiteral(": "), 1).trimmed();
            if (address.endsWith(u'.'))
                address.chop(1);
            emit addressRefused(QUrl(address));
            return;
        }
    }
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (AddressPolicy::mayNavigate(url, isMainFrame))
        return true;
    emit addressRefused(url);
    return false;
}
