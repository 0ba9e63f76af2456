#pragma once

#include <QSizeF>
#include <QString>
#include <QTextOption>

class QFont;
class QTextLayout;

// The one line-breaking rule of every multi-line text in the window (plain and attributed
// labels, measured cells): lines break between words, and inside a word that does not fit on
// a line of its own (a long number, an address, a run of letters without spaces), so nothing is
// clipped at the right edge.
namespace platform::textlines {

inline constexpr QTextOption::WrapMode kWrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;

// The text as a text layout reads it: "\n" becomes a line separator (a forced break).
QString forLayout(const QString& text);

// Lays out the layout's text (its font and formats already set) in lines of width (0: no limit
// but forced breaks), spacing points between lines, at most maxLines lines (0: all). Each line
// is one font line spacing high (leading included), so a height is a whole number of lines.
// Returns the widest line's width and the height.
QSizeF layOut(QTextLayout& layout, qreal width, int maxLines = 0, qreal spacing = 0);

// Whether the layout (after layOut) left text out below its last line.
bool isCut(const QTextLayout& layout);

// The height of text in font laid out by the rule within width.
int height(const QString& text, const QFont& font, int width, int maxLines = 0, qreal spacing = 0);

// The text on one line of width in font: line breaks as spaces, cut with "…" at its end when
// it does not fit (the one-line rule of labels, badges and button titles).
QString oneLine(const QString& text, const QFont& font, int width);

}  // namespace platform::textlines
