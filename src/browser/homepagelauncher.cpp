#include "homepagelauncher.h"

HomepageLauncher::HomepageLauncher(QObject *parent)
    : QObject(parent)
{
}

HomepageLauncher::~HomepageLauncher() = default;

QString HomepageLauncher::homepageAddress()
{
    return QStringLiteral("qrc:/homepage/index.html");
}

void HomepageLauncher::open(const QString &address)
{
    emit opened(address);
}

void HomepageLauncher::closeAll() { }
