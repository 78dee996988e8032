// A window of a hundred widgets that reports its first paint and its memory, then ends.
// browserbench starts it as built plainly and as built with Qt WebEngine linked in.
#include "browser/homepagelauncher.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

// Twenty rows of five widgets each make up the hundred.
constexpr int rows = 20;

class ProbeWindow : public QWidget
{
public:
    ProbeWindow()
    {
        auto *grid = new QGridLayout(this);
        for (int row = 0; row < rows; ++row) {
            grid->addWidget(new QLabel(QString::number(row), this), row, 0);
            grid->addWidget(new QLineEdit(this), row, 1);
            grid->addWidget(new QLineEdit(this), row, 2);
            grid->addWidget(new QLabel(QStringLiteral("○"), this), row, 3);
            grid->addWidget(new QPushButton(QStringLiteral("さいてんする"), this), row, 4);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Qt may paint the window again before the loop ends; without this flag each further paint
        // would queue another report.
        if (m_painted)
            return;
        m_painted = true;
        // Leave after this paint has reached the screen, children included.
        QTimer::singleShot(0, qApp, [] {
            std::printf("painted %lld\n", residentKilobytes());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    static long long residentKilobytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        // The figure is in kB: a line "VmRSS: 51200 kB" loses its six-character label, is trimmed
        // and split at the space, and gives 51200. An unreadable file or a missing line gives 0.
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }

    bool m_painted = false;
};

}

int main(int argc, char *argv[])
{
    // Read from argv because no application object exists yet, and the shared-contexts attribute
    // below has to be set before one is constructed. The program's own name at index 0 is skipped.
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (args.contains(QStringLiteral("--share-contexts")))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it; it stays null without
    // --launcher and otherwise lives until the event loop has returned.
    std::unique_ptr<HomepageLauncher> launcher;
    if (args.contains(QStringLiteral("--launcher")))
        launcher = std::make_unique<HomepageLauncher>();
    ProbeWindow window;
    window.show();
    return app.exec();
}
