#pragma once

class QWebEngineProfile;

namespace BrowserEngine {
// Must run before the application object exists: Chromium reads its flags and Qt its
// context-sharing attribute only once.
void prepare();
// The one profile every browser window uses, with downloads refused.
QWebEngineProfile *profile();
}
