#include "app/application.h"

#include "ui/designpalette.h"
#include "ui/desktopentry.h"
#include "ui/look.h"
#include "ui/translations.h"

#include <QApplication>

void setUpApplication()
{
    DesktopEntry::apply();
    QApplication::setStyle(QLatin1String(designStyle));
    // The drill screens hide and show windows during a move; the program ends only by "終わる".
    QApplication::setQuitOnLastWindowClosed(false);
    Fonts::mapDesignFamily();
    Translations::installQtJapanese(QCoreApplication::instance());
}
