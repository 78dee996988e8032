#include "browser/window/browserpage.h"

#include "browser/addresspolicy.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineSettings>

namespace {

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

    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    // mailto:, tel: and the like would start another program on the desktop.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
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

bool BrowserPage::mayShowDialog(const QUrl &securityOrigin)
{
    // A dialog of a page that has no window left to show it in, or whose window is closing
    // (the page's script goes on until the window has gone), is dropped as well.
    return window() && !m_dialogsClosed
        && ++m_dialogsShown[securityOrigin.toString()] <= dialogsPerSite;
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

void BrowserPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!mayShowDialog(securityOrigin))
        return;
    const bool lastOne = m_dialogsShown.value(securityOrigin.toString()) == dialogsPerSite;
    runDialog(makeDialog(window(), DialogKind::Alert, msg, {}, lastOne));
}

bool BrowserPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // The engine asks a page's beforeunload question through here too, in its own words; the
    // answer is always to leave, so no page can keep the child on it.
    static const QString leaveQuestion = QCoreApplication::translate("QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    if (msg == leaveQuestion)
        return true;
    if (!mayShowDialog(securityOrigin))
        return false;
    const bool lastOne = m_dialogsShown.value(securityOrigin.toString()) == dialogsPerSite;
    return runDialog(makeDialog(window(), DialogKind::Confirm, msg, {}, lastOne));
}

bool BrowserPage::javaScriptPrompt(
    const QUrl &securityOrigin, const QString &msg, const QString &defaultValue, QString *result)
{
    if (!mayShowDialog(securityOrigin))
        return false;
    const bool lastOne = m_dialogsShown.value(securityOrigin.toString()) == dialogsPerSite;
    QDialog *dialog = makeDialog(window(), DialogKind::Prompt, msg, defaultValue, lastOne);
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

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (AddressPolicy::mayNavigate(url, isMainFrame))
        return true;
    emit addressRefused(url);
    return false;
}
