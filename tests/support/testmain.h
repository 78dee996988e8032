#pragma once

#include "app/application.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN, with the application set up as the program sets itself up (style, fonts, Qt's
// Japanese texts), so a test sees the screens as a child does.
#define DRILL_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        setUpApplication();                                                                        \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
