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

    static QFont fontNamed(const QString& name, qreal size);
    // The system font (the application's own family) at a size in points.
    static QFont systemFontOfSize(qreal size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void forcePlainText();
};

}  // namespace platform
