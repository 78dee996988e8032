#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QProcess;

// Opens homepage browser windows for the drill screens. Each open() gives a new, independent
// window on the given address; closeAll() closes every one of them (the program's end).
//
// The windows live in the helper program piyomaru-browser, started on the first open(), so the
// drill program never loads the web engine and nothing a page does can take the drill screens
// down. If the helper dies, the next open() starts it again.
class HomepageLauncher : public QObject
{
    Q_OBJECT
public:
    explicit HomepageLauncher(QObject *parent = nullptr);
    // Ends the helper with all its windows, like closeAll().
    ~HomepageLauncher() override;

    // The program's one setting: the address every new browser window starts on.
    static QString homepageAddress();
    // The X server time of the last press of a key or mouse button in this program's windows,
    // which Qt keeps as their _NET_WM_USER_TIME; 0 where the platform is not X11.
    static quint32 userActionTime();

    // The helper to start; by default piyomaru-browser beside the running program.
    void setHelperProgram(const QString &path) { m_helperProgram = path; }

    // A new window on `address`, brought to the front as the answer to the user's last press in
    // this program (userActionTime()), on the monitor of `keepClear` (the button pressed, in
    // the desktop's coordinates) and not covering it.
    void open(const QString &address, const QRect &keepClear = {});
    // The same for the press at `userTime`, an X server time; 0 for none.
    void open(const QString &address, quint32 userTime, const QRect &keepClear = {});
    void closeAll();

    // Browser windows open now, as last reported by the helper; 0 while it is not running.
    int windowCount() const { return m_windowCount; }
    // 0 while the helper is not running.
    qint64 helperProcessId() const;

signals:
    void opened(const QString &address);
    void windowCountChanged(int count);
    // A window of the helper has painted the first page it loaded.
    void pagePainted();

private:
    bool startHelper();
    void readHelper();
    void setWindowCount(int count);

    QString m_helperProgram;
    QProcess *m_helper = nullptr;
    int m_windowCount = 0;
};
