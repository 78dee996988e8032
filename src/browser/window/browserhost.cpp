#include "browserhost.h"

#include "frmbrowser.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

BrowserHost::BrowserHost(QObject *parent)
    : QObject(parent)
{
    m_output.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &BrowserHost::readCommands);
}

void BrowserHost::open(const QString &address)
{
    auto *window = new FrmBrowser;
    window->setStartingAddress(address);
    connect(window, &QObject::destroyed, this, [this] {
        m_windows.removeIf([](const QPointer<FrmBrowser> &w) { return w.isNull(); });
        reportWindows();
    });
    m_windows.append(window);
    window->show();
    reportWindows();
}

void BrowserHost::quit()
{
    m_input->setEnabled(false);
    for (const QPointer<FrmBrowser> &window : std::as_const(m_windows)) {
        if (window)
            window->close();
    }
    // The pages must go before the engine's profile does, which is at the application's end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::quit();
}

void BrowserHost::readCommands()
{
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        quit();
        return;
    }
    m_pending.append(buffer, count);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        runCommand(line);
    }
}

void BrowserHost::runCommand(const QByteArray &line)
{
    if (line.startsWith("open "))
        open(QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(5))));
    else if (line == "quit")
        quit();
}

void BrowserHost::reportWindows()
{
    if (m_windows.size() == m_reported)
        return;
    m_reported = m_windows.size();
    m_output.write("windows " + QByteArray::number(m_reported) + '\n');
}
