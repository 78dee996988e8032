#include "ui/cell.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBoundaryFinder>
#include <QValidator>

namespace {

// Where the first `count` characters of `text` end.
qsizetype endOfCharacters(QStringView text, int count)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    for (int k = 0; k < count && end < text.size(); ++k)
        end = boundaries.toNextBoundary();
    return end < 0 ? text.size() : end;
}

int characterCount(QStringView text, int atMost)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    int count = 0;
    while (count <= atMost && boundaries.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

// QLineEdit counts its limit in UTF-16 units and so cuts an emoji in half; this one counts
// characters and sees every change, by code too. A text that grew too long keeps what stood
// before the insertion and behind the caret, and the insertion is cut to the room left.
class Cell::Limit : public QValidator
{
public:
    Limit(int characters, QObject *parent)
        : QValidator(parent)
        , m_characters(characters)
    { }

    int characters() const { return m_characters; }
    void setCharacters(int characters, const QString &text)
    {
        m_characters = characters;
        m_accepted = text;
    }

    State validate(QString &input, int &pos) const override
    {
        if (characterCount(input, m_characters) > m_characters) {
            pos = std::clamp<int>(pos, 0, input.size());
            QStringView behind = QStringView(input).mid(pos);
            if (!QStringView(m_accepted).endsWith(behind))
                behind = {};
            const qsizetype keptEnd = m_accepted.size() - behind.size();
            qsizetype before = 0;
            while (before < keptEnd && before < pos && m_accepted[before] == input[before])
                ++before;
            const QStringView inserted = QStringView(input).mid(before, pos - before);
            const int room = m_characters
                - characterCount(QStringView(input).left(before), m_characters)
                - characterCount(behind, m_characters);
            const qsizetype taken = room > 0 ? endOfCharacters(inserted, room) : 0;
            QString cut = input.left(before);
            cut += inserted.left(taken);
            cut += behind;
            pos = int(before + taken);
            if (characterCount(cut, m_characters) > m_characters) {
                cut.truncate(endOfCharacters(cut, m_characters));
                pos = std::min<int>(pos, cut.size());
            }
            input = cut;
        }
        m_accepted = input;
        return Acceptable;
    }

private:
    int m_characters;
    // The text as it stood after the last change: what an insertion went into.
    mutable QString m_accepted;
};

Cell::Cell(QWidget *parent)
    : QLineEdit(parent)
{ }

void Cell::setCharacterLimit(int characters)
{
    if (characters <= 0) {
        setValidator(nullptr);
        return;
    }
    if (!m_limit)
        m_limit = new Limit(characters, this);
    m_limit->setCharacters(characters, text());
    setValidator(m_limit);
    if (characterCount(text(), characters) > characters)
        setText(text().left(endOfCharacters(text(), characters)));
}

int Cell::characterLimit() const
{
    return m_limit && validator() == m_limit ? m_limit->characters() : 0;
}

QVariant Cell::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The one answer ibus and fcitx5 both heed: they then send the plain key, with no pre-edit
    // that could be drawn past the cell or copied into the next one.
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

// QLineEdit answers every activation of its window with a queued call, for each field, that
// drops the selection of a field without the focus: a cell with no selection has nothing to
// drop, and a screen has dozens of cells.
bool Cell::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !hasSelectedText())
        return QWidget::event(event);
    return QLineEdit::event(event);
}

// A full cell refuses a typed character before QLineEdit tries it, so nothing is inserted and
// taken back again for the limit to see.
void Cell::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && QChar::isPrint(typed.toUcs4().front())
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int limit = characterLimit();
    if (printable && limit > 0 && !hasSelectedText() && !isReadOnly()
        && characterCount(text(), limit) >= limit) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void Cell::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    QLineEdit::mousePressEvent(event);
}

// A click is a press and a release on the same cell, as on any button; the cell has placed its
// caret by then, so the keypad inserts where the child pointed.
void Cell::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    const bool wasPressed = std::exchange(m_pressed, false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Cell::focusInEvent(QFocusEvent *event)
{
    setSelectionPainted(true);
    setProperty(takingFocusProperty, true);
    QLineEdit::focusInEvent(event);
    setProperty(takingFocusProperty, false);
}

void Cell::focusOutEvent(QFocusEvent *event)
{
    const int start = selectionStart();
    const int length = selectionLength();
    const bool caretAtStart = hasSelectedText() && cursorPosition() == start;
    QLineEdit::focusOutEvent(event);
    if (length > 0 && !hasSelectedText()) {
        // QLineEdit drops the selection on leaving; put it back as it was, caret end included.
        if (caretAtStart)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }
    // A context menu opened on the cell is about its selection, which stays in sight.
    if (hasSelectedText() && event->reason() != Qt::PopupFocusReason)
        setSelectionPainted(false);
}

// QLineEdit paints any selection it has; an unfocused cell paints its kept one in the colours
// of plain text, which leaves it where it is for the keypad.
void Cell::setSelectionPainted(bool painted)
{
    if (painted == !m_selectionHidden)
        return;
    m_selectionHidden = !painted;
    if (painted) {
        if (m_ownPalette)
            setPalette(m_focusedPalette);
        else
            setPalette(QPalette());
        return;
    }
    hideSelectionColours();
}

void Cell::hideSelectionColours()
{
    m_ownPalette = testAttribute(Qt::WA_SetPalette);
    m_focusedPalette = palette();
    QPalette plain = m_focusedPalette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        plain.setBrush(group, QPalette::Highlight, Qt::NoBrush);
        plain.setColor(group, QPalette::HighlightedText, plain.color(group, QPalette::Text));
    }
    setPalette(plain);
}

// A palette set from outside (a desktop's theme, the window putting its own back) brings the
// highlight of a hidden selection back with it.
void Cell::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_selectionHidden
        && palette().brush(QPalette::Highlight).style() != Qt::NoBrush)
        hideSelectionColours();
}
