#pragma once

#include <QObject>
#include <QString>

// Opens homepage browser windows for the drill screens. Each open() gives a new, independent
// window on the given address; closeAll() closes every one of them (the program's end).
class HomepageLauncher : public QObject
{
    Q_OBJECT
public:
    explicit HomepageLauncher(QObject *parent = nullptr);
    ~HomepageLauncher() override;

    // The program's one setting: the address every new browser window starts on.
    static QString homepageAddress();

    void open(const QString &address);
    void closeAll();

signals:
    void opened(const QString &address);
};
