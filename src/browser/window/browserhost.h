#pragma once

#include "browser/browserchannel.h"

#include <QFile>
#include <QList>
#include <QObject>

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
    // The windows one helper keeps open at most; decided from their memory (bench/README.md).
    static constexpr int maxWindows = 20;

    // Commands are read from the file descriptor `input`, reports written to `output`: the
    // helper's standard input and output.
    BrowserHost(int input, int output, QObject *parent = nullptr);
    ~BrowserHost() override;

    // A new window as the command says: on its address, brought to the front as the answer to
    // the press at its user time, on the monitor of the button it keeps clear, carrying its
    // startup id.
    void open(const BrowserChannel::Open &command);
    void quit();
    int windowCount() const { return m_windows.size(); }

private:
    void readCommands();
    void runCommand(const QByteArray &line);
    void reportWindows();

    int m_inputFd = -1;
    QSocketNotifier *m_input = nullptr;
    QByteArray m_pending;
    QFile m_output;
    // Each window with the object it is, which is what its end is told by.
    struct OpenWindow
    {
        QObject *object = nullptr;
        FrmBrowser *window = nullptr;
        bool operator==(const OpenWindow &other) const { return object == other.object; }
    };
    QList<OpenWindow> m_windows;
    int m_reported = -1;
    bool m_skippingLine = false;
};
