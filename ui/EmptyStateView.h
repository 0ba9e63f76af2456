#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace platform {
class PlainLabel;
}

namespace ui {

// What a list shows when it has no rows: the image "qx_icon_none" (149 × 72) centred, and 70
// points under the image's top one line of text, "Helvetica-light" 12, centred, 0x1F2124. It
// takes no touches, so a pull on an empty list still reaches the table under it.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kImageWidth = 149;
    static constexpr int kImageHeight = 72;
    static constexpr int kTextTop = 70;  // from the image's top
    static constexpr int kTextHeight = 21;
    static constexpr int kHeight = kTextTop + kTextHeight;

    explicit EmptyStateView(const QString& text = QString(), QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // A second line kTextHeight under the first (empty: none); the view grows to hold it.
    QString detailText() const;
    void setDetailText(const QString& text);

    QLabel* imageView() const { return m_image; }
    platform::PlainLabel* textLabel() const { return m_text; }
    platform::PlainLabel* detailLabel() const { return m_detail; }

    // Places the view across width with the image's centre at centerY.
    void placeImageCenter(int width, int centerY);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_image = nullptr;
    platform::PlainLabel* m_text = nullptr;
    platform::PlainLabel* m_detail = nullptr;
};

}  // namespace ui
