#pragma once

#include "common/drillscreen.h"
#include "support/screens.h"
#include "support/typing.h"
#include "ui/cell.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

// What the printing tests share: a drill screen with problems typed in as a parent would, the
// state the screen must keep, and poppler's reading of a PDF.

// One cell and what is typed into it.
struct Typed
{
    const char *cell;
    const char *text;
};
using TypedCells = QList<Typed>;
Q_DECLARE_METATYPE(TypedCells)

inline DrillScreen *drillScreen(const AnyScreen &screen)
{
    return qobject_cast<DrillScreen *>(screen.window.get());
}

inline void typeInto(const AnyScreen &screen, const TypedCells &cells)
{
    for (const Typed &t : cells) {
        auto *cell = qobject_cast<Cell *>(screen.widget(t.cell));
        QVERIFY2(cell, t.cell);
        cell->clear();
        typeText(cell, QString::fromUtf8(t.text));
    }
}

// Everything a print could disturb: every text, every label's visibility, every cell's caret and
// selection, and where the keyboard focus is.
inline QStringList screenState(QWidget *screen)
{
    QStringList state;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        // The screen's own controls, not those of its menus and dialogs.
        if (w->window() != screen)
            continue;
        if (auto *cell = qobject_cast<QLineEdit *>(w)) {
            state << w->objectName() + u'=' + cell->text() + u'|'
                    + QString::number(cell->cursorPosition()) + u'|' + cell->selectedText();
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            state << w->objectName() + u'=' + label->text() + (label->isVisible() ? u'+' : u'-');
        } else {
            state << w->objectName() + (w->isEnabled() ? u'+' : u'-');
        }
    }
    QWidget *focus = QApplication::focusWidget();
    state << QStringLiteral("focus=") + (focus ? focus->objectName() : QString());
    return state;
}

// A point of the screen's own background, where no control lies.
inline QPoint backgroundPoint(QWidget *screen)
{
    for (int y = screen->height() - 4; y > 0; y -= 3) {
        for (int x = screen->width() - 4; x > 0; x -= 3) {
            if (!screen->childAt(x, y))
                return {x, y};
        }
    }
    return {};
}

inline QString runPoppler(const char *tool, const QStringList &args)
{
    QProcess process;
    process.start(QString::fromLatin1(tool), args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(QLatin1String(tool), QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page in the order it was drawn, without the spaces and line breaks poppler
// puts between boxes.
inline QStringList pdfPages(const QString &path)
{
    QStringList pages = runPoppler("pdftotext", {QStringLiteral("-raw"), path, QStringLiteral("-")})
                            .split(u'\f', Qt::SkipEmptyParts);
    for (QString &page : pages)
        page.remove(QRegularExpression(QStringLiteral("\\s")));
    return pages;
}

inline bool popplerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

// Closes the next modal dialog with Escape as soon as it is open, as a parent who changes her
// mind would, and hands it to `look` first, while it is still open.
inline void escapeNextDialog(std::function<void(QWidget *dialog)> look)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, look] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        look(dialog);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    });
    timer->start();
}
