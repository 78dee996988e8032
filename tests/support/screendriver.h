#pragma once

#include "support/labels.h"
#include "support/typing.h"
#include "ui/cell.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

// One drill screen, fresh for every test function, and the hands that use it: controls by
// their objectName, a mouse click, typing into a cell. A screen test derives from it next to
// QObject, opens the screen in init() and closes it in cleanup(), so each test starts on the
// screen exactly as the program shows it.
template <typename Form> class ScreenDriver
{
protected:
    // False when the window never appears, which init() turns into a failure.
    [[nodiscard]] bool openScreen()
    {
        m_form = std::make_unique<Form>();
        m_form->show();
        return QTest::qWaitForWindowExposed(m_form.get());
    }
    void closeScreen() { m_form.reset(); }

    Form *form() const { return m_form.get(); }

    Cell *cell(const QString &name) const { return m_form->controls().cell(name); }
    QLabel *label(const QString &name) const { return m_form->controls().label(name); }
    QPushButton *button(const QString &name) const { return m_form->controls().button(name); }
    void click(const QString &name) const
    {
        QTest::mouseClick(m_form->controls().widget(name), Qt::LeftButton);
    }
    // What is in the cell goes first, so the cell holds exactly `text` afterwards.
    void type(const QString &cellName, const QString &text) const
    {
        cell(cellName)->clear();
        typeText(cell(cellName), text);
    }
    // Types one character per cell, '_' leaving the cell empty.
    void typeCells(const QStringList &cellNames, const QString &characters) const
    {
        for (int k = 0; k < cellNames.size(); ++k)
            type(cellNames[k], characters[k] == u'_' ? QString() : QString(characters[k]));
    }

    // What the named labels or cells show, joined by `separator`; how many of them are shown.
    QString texts(const QStringList &names, const QString &separator = {}) const
    {
        return Labels::texts(m_form->controls(), names).join(separator);
    }
    int visibleCount(const QStringList &names) const
    {
        return Labels::visibleCount(m_form->controls(), names);
    }

private:
    std::unique_ptr<Form> m_form;
};
