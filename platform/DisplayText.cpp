/*
 * Cleans names and texts for display, and cuts a badge's initial from the cleaned name.
 */
#include "platform/DisplayText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace platform {

bool isDirectionControl(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
           u == 0x200F || u == 0x061C;
}

QString withoutDirectionControls(const QString& text) {
    // The usual text has no controls and goes back as it came, without building a second string.
    if (std::none_of(text.cbegin(), text.cend(), isDirectionControl)) {
        return text;
    }
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!isDirectionControl(c)) {
            shown.append(c);
        }
    }
    return shown;
}

QString initialOf(const QString& name) {
    const QString shown = withoutDirectionControls(name);
    qsizetype start = 0;
    // Format characters beyond the direction controls, such as a zero-width joiner, would
    // otherwise become an invisible initial.
    while (start < shown.size() &&
           (shown.at(start).isSpace() || shown.at(start).category() == QChar::Other_Format)) {
        ++start;
    }
    if (start == shown.size()) {
        return {};
    }
    const QString rest = shown.mid(start);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, rest);
    const qsizetype end = graphemes.toNextBoundary();
    // At least one unit is taken, even when the finder reports no boundary (-1).
    return rest.left(end > 0 ? end : 1);
}

}  // namespace platform
