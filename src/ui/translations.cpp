/*
 * Loads Qt's Japanese catalogue and hands the translator to the application.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace Translations {

bool installQtJapanese(QCoreApplication *app)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(
            QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The parent deletes it once release() gives up ownership; a failed load frees it earlier.
    translator->setParent(app);
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace Translations
