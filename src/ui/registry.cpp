/*
 * Lookups go through one shared instance: each method searches its own store for an exact match,
 * and on a miss builds the value, keeps it and returns a copy. Entries are never dropped, so the
 * stores grow with the number of distinct requests.
 */
#include "ui/registry.h"

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

QFont Registry::font(double points, bool bold, bool italic)
{
    for (const Font &known : std::as_const(m_fonts)) {
        // Sizes match exactly: 9.0 and 9.5 points become two entries.
        if (known.points == points && known.bold == bold && known.italic == italic)
            return known.font;
    }
    QFont f(Fonts::designFace());
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    m_fonts.append({points, bold, italic, f});
    return f;
}

QPalette Registry::coloured(const QPalette &base, Rgb text, Rgb background)
{
    for (const Coloured &known : std::as_const(m_coloured)) {
        // QPalette's == ignores the resolve mask and current group, so both are compared
        // separately; otherwise a widget could inherit different colours.
        if (known.text == text && known.background == background && known.base == base
            && known.base.resolveMask() == base.resolveMask()
            && known.base.currentColorGroup() == base.currentColorGroup())
            return known.palette;
    }
    QPalette palette = base;
    if (text != defaultColour) {
        const QColor colour = QColor::fromRgb(text);
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
        palette.setColor(QPalette::Text, colour);
    }
    if (background != defaultColour) {
        const QColor colour = QColor::fromRgb(background);
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::Button, colour);
    }
    m_coloured.append({base, text, background, palette});
    return palette;
}

QString Registry::spokenWords(const char *text, int unit)
{
    const auto key = std::pair {text, unit};
    if (const auto found = m_spokenWords.constFind(key); found != m_spokenWords.cend())
        return *found;
    const QString words = QString::fromUtf8(text);
    // With unit 3, "%1" becomes "3"; with unit 0 the text stays as written.
    return m_spokenWords
        .insert(key, unit > 0 && words.contains(QLatin1String("%1")) ? words.arg(unit) : words)
        .value();
}
