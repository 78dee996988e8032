// The yardstick for the homepage browser: a bare QWebEngineView program that speaks the helper's
// channel (browser/browserchannel.h). For each open command on standard input it shows a plain
// view on that address and reports it painted once the view has painted the page; quit or the
// end of input ends it.
// The engine is set up as the helper sets it up, so the two differ only in what the helper adds.
#include "browser/browserchannel.h"
#include "browser/window/browserengine.h"
#include "browser/window/pagepaint.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

namespace {

void open(const QString &address)
{
    auto *view = new QWebEngineView;
    view->setAttribute(Qt::WA_DeleteOnClose);
    // the browser window's size
    view->resize(436, 335);
    QObject::connect(new PagePaint(view), &PagePaint::painted, [] {
        std::fputs(BrowserChannel::paintedReport().constData(), stdout);
        std::fflush(stdout);
    });
    // Loading first, as Qt's own examples do: the page is there before the window is mapped, so
    // the view's surface is not made over again after the window has been shown.
    view->load(QUrl::fromUserInput(address));
    view->show();
}

}

int main(int argc, char *argv[])
{
    BrowserEngine::prepare();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        pending.append(buffer, count);
        for (const QByteArray &line : BrowserChannel::takeLines(pending)) {
            if (const std::optional<BrowserChannel::Open> command = BrowserChannel::parseOpen(line))
                open(command->address);
            else if (BrowserChannel::isQuit(line))
                QApplication::quit();
        }
    });
    const int code = app.exec();
    // The views go before the engine's profile does.
    for (QWidget *window : QApplication::topLevelWidgets())
        delete window;
    return code;
}
