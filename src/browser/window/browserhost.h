#pragma once

#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class FrmBrowser;
class QSocketNotifier;

// The helper program's side of its channel to the drill program (browser/browserchannel.h):
// each open command makes a new, independent browser window, brought to the front as the
// answer to the user's press; quit closes every window and ends. The end of standard input
// (the drill program ended or died) counts as quit.
class BrowserHost : public QObject
{
    Q_OBJECT
public:
    explicit BrowserHost(QObject *parent = nullptr);
    ~BrowserHost() override;

    // `keepClear` is the drill screen's button that asked for the window, in the desktop's
    // coordinates: the window opens on that monitor without covering it.
    void open(const QString &address, quint32 userTime = 0, const QRect &keepClear = {});
    void quit();
    int windowCount() const { return m_windows.size(); }

private:
    void readCommands();
    void runCommand(const QByteArray &line);
    void reportWindows();

    QSocketNotifier *m_input = nullptr;
    QByteArray m_pending;
    QFile m_output;
    QList<QPointer<FrmBrowser>> m_windows;
    int m_reported = -1;
};
