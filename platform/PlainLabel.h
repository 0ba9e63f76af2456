#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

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
    // size in points, which are this application's pixels.
    void setFontNamed(const QString& name, qreal size);
    void setTextColor(const QColor& color);
    void setTextColor(quint32 rgbHex);  // 0xRRGGBB
    // Qt::white and the like (without it they would be read as 0xRRGGBB numbers).
    void setTextColor(Qt::GlobalColor color) { setTextColor(QColor(color)); }

    // One line that does not fit is drawn cut with "…" at its end, as the phone's labels do;
    // text() keeps the whole text. Off by default.
    void setElidesTail(bool elides);
    bool elidesTail() const { return m_elidesTail; }
    // What the label draws: the text, or its cut form when it is cut.
    QString shownText() const;

    static QFont fontNamed(const QString& name, qreal size);
    // The system font (the application's own family) at a size in points.
    static QFont systemFontOfSize(qreal size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void forcePlainText();
    QRect textArea() const;

    bool m_elidesTail = false;
};

}  // namespace platform
