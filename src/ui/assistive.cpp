#include "ui/assistive.h"

#include "ui/cell.h"
#include "ui/holdbutton.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QAccessible::UpdateHandler passedOn = nullptr;

// Drops the caret and selection news of a cell a client does not know to have the focus.
// Without the focus its selection is none to a client (TextField), and Orca speaks every change
// of one it saw before as "Text unselected", whatever has the focus: on a reset, once per cell
// the child had tabbed through. With the focus just arriving, QLineEdit moves the caret and
// selects the text before Qt tells the focus, and Orca 43 takes a field whose caret moves as
// focused already: it follows it without a word, and the focus told next is old news to it.
void siftUpdate(QAccessibleEvent *event)
{
    const QAccessible::Event type = event->type();
    if (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved) {
        auto *field = qobject_cast<QWidget *>(event->object());
        if (field && field->inherits("Cell")
            && (!field->hasFocus() || field->property(Cell::takingFocusProperty).toBool()))
            return;
    }
    if (passedOn) {
        passedOn(event);
        return;
    }
    if (QPlatformAccessibility *platform
        = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->notifyAccessibilityUpdate(event);
}

class TextField : public QAccessibleWidget,
                  public QAccessibleTextInterface,
                  public QAccessibleEditableTextInterface
{
public:
    explicit TextField(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::EditableText)
    { }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(t);
    }

    // The whole text is one run of the field's one font.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // A selection kept while another control has the focus is for the keypad alone: it is not
    // painted, and a client does not see it either.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && selectionCount() > 0) {
            *startOffset = field()->selectionStart();
            *endOffset = *startOffset + field()->selectionLength();
        }
    }
    int selectionCount() const override
    {
        return field()->hasFocus() && field()->hasSelectedText() ? 1 : 0;
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QLineEdit *edit = field();
        QStyleOptionFrame option;
        option.initFrom(edit);
        const QRect contents
            = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QFontMetrics metrics = edit->fontMetrics();
        const QString text = edit->text();
        const int width = metrics.horizontalAdvance(text);
        int left = contents.left();
        if (edit->alignment() & Qt::AlignHCenter)
            left += (contents.width() - width) / 2;
        else if (edit->alignment() & Qt::AlignRight)
            left += contents.width() - width;
        const QRect rect(left + metrics.horizontalAdvance(text.left(offset)), contents.top(),
            metrics.horizontalAdvance(text.mid(offset, 1)), contents.height());
        return QRect(edit->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Q_UNUSED(startIndex);
        field()->setCursorPosition(endIndex);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // As if typed over a selection: the field's own limits (one character) still apply.
        if (field()->isReadOnly())
            return;
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->insert(text);
    }

private:
    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }
};

class HoldButtonReading : public QAccessibleWidget
{
public:
    explicit HoldButtonReading(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    { }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = button()->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            button()->holdForAssistiveTechnology();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    HoldButton *button() const { return static_cast<HoldButton *>(widget()); }
};

} // namespace

void siftCellNews()
{
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(&siftUpdate);
    if (current != &siftUpdate)
        passedOn = current;
}

QAccessibleInterface *textFieldInterface(QWidget *field)
{
    return new TextField(field);
}

QAccessibleInterface *holdButtonInterface(QWidget *button)
{
    return new HoldButtonReading(button);
}

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}
