#pragma once

#include <QHash>
#include <QPointer>
#include <QWebEnginePage>

class QDialog;

// The page of one browser window, made safe to leave a child alone with: script dialogs are in
// Japanese and a page gets two of them at most, every permission is refused without asking,
// no file is ever offered for upload, and only the addresses AddressPolicy allows are opened.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    // The dialogs one site may raise in a window; the rest are dropped as if closed at once.
    static constexpr int dialogsPerSite = 2;

    // view: the web view that shows the page; its window owns the page's dialogs.
    BrowserPage(QWebEngineProfile *profile, QWidget *view);

    // A dialog of this page is running (also one already closed whose call has not returned,
    // because a later dialog's event loop runs inside its own).
    bool dialogRunning() const { return m_dialogsRunning > 0; }
    // Ends a dialog the page is waiting on, as if it had been cancelled, and drops every later
    // one: the window is going.
    void closeDialogs();

signals:
    // The page itself tried to go to an address that AddressPolicy refuses.
    void addressRefused(const QUrl &address);
    // The last dialog has closed; the window may now go if it was asked to.
    void dialogClosed();

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
        const QString &defaultValue, QString *result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
        const QStringList &acceptedMimeTypes) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    QWidget *window() const;
    bool mayShowDialog(const QUrl &securityOrigin);
    bool runDialog(QDialog *dialog);

    QPointer<QWidget> m_view;
    QHash<QString, int> m_dialogsShown;
    QPointer<QDialog> m_dialog;
    int m_dialogsRunning = 0;
    bool m_dialogsClosed = false;
};
