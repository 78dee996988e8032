#pragma once

#include "browser/window/browserengine.h"
#include "ui/translations.h"

#include <QApplication>
#include <QTest>

// main() of a browser test, set up as the browser program sets itself up: the engine prepared
// before the application exists, and Qt's own texts in Japanese.
#define BROWSER_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        BrowserEngine::prepare();                                                                  \
        QApplication app(argc, argv);                                                              \
        Translations::installQtJapanese(&app);                                                     \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
