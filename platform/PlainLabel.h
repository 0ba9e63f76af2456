#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

class QPainter;

namespace platform {

// A label that always shows its text as plain text: text from the service or from other users
// must never be rendered as HTML, so the format cannot be switched to rich text.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget* parent = nullptr);
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);

    // Ignores every format but Qt::PlainText; hides QLabel::setTextFormat.
    void setTextFormat(Qt::TextFormat format);

    // The phone's font names ("Helvetica-light", "Helvetica-Bold", "PingFangSC-Regular") at a
    // size in points, which are this application's pixels. A family that is not installed
    // stands for fontFamily(), so no substitute the system happens to pick decides widths.
    void setFontNamed(const QString& name, qreal size);
    void setTextColor(const QColor& color);
    void setTextColor(quint32 rgbHex);  // 0xRRGGBB
    // Qt::white and the like (without it they would be read as 0xRRGGBB numbers).
    void setTextColor(Qt::GlobalColor color) { setTextColor(QColor(color)); }

    // One line that does not fit is drawn cut with "…" at its end, as the phone's labels do
    // (on by default: a long name or title never shows cut mid-glyph, nor only its tail when
    // right-aligned); text() keeps the whole text. Off: the line is clipped at the edge.
    void setElidesTail(bool elides);
    bool elidesTail() const { return m_elidesTail; }
    // What the label draws: the text, or its cut form when it is cut.
    QString shownText() const;

    // With word wrap on, the label takes as many lines as the text needs, broken by the one
    // rule of platform::textlines (between words, and inside a word too long for a line).
    // Extra points between lines (0 by default):
    void setLineSpacing(qreal spacing);
    qreal lineSpacing() const { return m_lineSpacing; }
    // At most lines lines (0, the default: all); a text cut there ends in "…".
    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_lines; }
    // Whether the label shows all of its text in its current size (a cut with "…" asked for
    // by setElidesTail or setNumberOfLines counts as shown).
    bool showsWholeText() const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QFont fontNamed(const QString& name, qreal size);
    // The system font (the application's own family) at a size in points.
    static QFont systemFontOfSize(qreal size);
    // The installed family the phone's fonts stand for: one family for Latin and Chinese text
    // ("Noto Sans CJK SC" where installed, else the application's font).
    static QString fontFamily();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void forcePlainText();
    QRect textArea() const;
    void paintLines(QPainter& painter);

    bool m_elidesTail = true;
    qreal m_lineSpacing = 0;
    int m_lines = 0;
};

}  // namespace platform
