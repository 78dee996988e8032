#pragma once

class QCoreApplication;

namespace Translations {

// Installs Qt's own Japanese texts (the standard context menus and dialogs, from Debian's
// qt6-translations-l10n) on `app`, whatever the machine's locale: every word the program shows
// is Japanese. Needs QtCore only, so any of the project's programs can call it. False when the
// translation is not installed; the program then runs on with Qt's English words.
bool installQtJapanese(QCoreApplication *app);

} // namespace Translations
