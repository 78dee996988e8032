#pragma once

#include "browser/window/frmbrowser.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

// A browser window's controls by their names, and the address box used as a child would.
namespace BrowserWindowDriver {

constexpr int loadTimeoutMs = 30000;
// Longer addresses go in through the clipboard; typing them key by key would take minutes.
constexpr int maxTypedLength = 2000;

inline QComboBox *addressBox(FrmBrowser *w)
{
    return w->findChild<QComboBox *>(QStringLiteral("cboAddress"));
}
inline QWebEngineView *view(FrmBrowser *w)
{
    return w->findChild<QWebEngineView *>(QStringLiteral("brwWebBrowser"));
}
inline QTimer *timer(FrmBrowser *w)
{
    return w->findChild<QTimer *>(QStringLiteral("timTimer"));
}
inline QToolButton *button(FrmBrowser *w, const char *key)
{
    return w->findChild<QToolButton *>(QString::fromLatin1(key));
}
inline QWidget *notice(FrmBrowser *w)
{
    return w->findChild<QWidget *>(QStringLiteral("notice"));
}

inline QStringList items(FrmBrowser *w)
{
    QStringList list;
    QComboBox *box = addressBox(w);
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

inline QList<FrmBrowser *> browserWindows()
{
    QList<FrmBrowser *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *browser = qobject_cast<FrmBrowser *>(w))
            windows << browser;
    }
    return windows;
}

// Neither polling nor loading; wait for it with QTRY, whose waits let the engine's own
// events through as they come.
inline bool idle(FrmBrowser *w)
{
    return !timer(w)->isActive() && !view(w)->page()->isLoading();
}

// As a desktop delivers keys: to the window, which hands them to its focus widget. Alt+A (the
// label's access key) reaches the address box, Ctrl+A selects what it holds, and the address
// is typed over it; a long one is pasted, as a parent would.
inline void typeAddress(FrmBrowser *w, const QString &text, Qt::Key enter = Qt::Key_Return)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QWindow *window = w->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    QVERIFY(addressBox(w)->hasFocus());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    if (text.size() > maxTypedLength) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    } else if (text.isEmpty()) {
        QTest::keyClick(window, Qt::Key_Delete);
    } else {
        typeText(w->focusWidget(), text);
    }
    // What is longer than the box holds is cut at its limit, as with any line edit.
    QCOMPARE(addressBox(w)->currentText(), text.left(addressBox(w)->lineEdit()->maxLength()));
    QTest::keyClick(window, enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

// A click in the middle of the page, which counts as the child having used it.
inline void clickPage(FrmBrowser *w)
{
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget *surface = view(w)->focusProxy();
    QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
}

}
