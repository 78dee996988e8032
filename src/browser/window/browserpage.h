#pragma once

#include <QPointer>
#include <QWebEnginePage>

class QDialog;

// The page of one browser window, made safe to leave a child alone with: script dialogs are in
// Japanese and the window's pages get two of them at most, every permission and log-in is
// refused without asking, no file is ever offered for upload, and only the addresses
// AddressPolicy allows are opened.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    // The dialogs a window's pages may raise, whatever their sites and frames, until the child
    // opens another address or reloads; the rest are dropped as if closed at once.
    static constexpr int dialogsPerWindow = 2;

    // The memory a page's renderer may hold before it is ended: over ten times what the
    // homepage's takes, far less than a family computer has (bench/README.md).
    static constexpr qint64 defaultRendererLimit = qint64(1) << 30;
    // For all pages from now on.
    static void setRendererLimit(qint64 bytes);

    // view: the web view that shows the page; its window owns the page's dialogs.
    BrowserPage(QWebEngineProfile *profile, QWidget *view);

    // A dialog of this page is running (also one already closed whose call has not returned,
    // because a later dialog's event loop runs inside its own).
    bool dialogRunning() const { return m_dialogsRunning > 0; }
    // The child has opened another address or reloaded: pages may ask again.
    void allowDialogsAgain();
    // Ends a dialog the page is waiting on, as if it had been cancelled, and drops every later
    // one: the window is going.
    void closeDialogs();

signals:
    // The page itself tried to go to an address that AddressPolicy refuses.
    void addressRefused(const QUrl &address);
    // The last dialog has closed; the window may now go if it was asked to.
    void dialogClosed();
    // A page asked for a user name and password, and got none.
    void loginRefused();

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
        const QString &defaultValue, QString *result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
        const QStringList &acceptedMimeTypes) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
        int lineNumber, const QString &sourceID) override;

private:
    QWidget *window() const;
    bool mayShowDialog();
    bool lastDialog() const;
    bool runDialog(QDialog *dialog);

    QPointer<QWidget> m_view;
    int m_dialogsShown = 0;
    QPointer<QDialog> m_dialog;
    int m_dialogsRunning = 0;
    bool m_dialogsClosed = false;
};
