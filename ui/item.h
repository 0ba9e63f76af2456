#pragma once

#include <QWidget>

namespace platform {
class PlainLabel;
}

namespace ui {

// A form row: a title on the left and a value on the right, either before an arrow
// (setRightTile, the label the scenes tag 6) or without one (setNoArrowRightTile, tag 7). The
// value takes the room the title leaves; it is cut with "…" only when it does not fit there.
class item : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    explicit item(const QString& title = QString(), bool hasArrow = true,
                  QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setRightTile(const QString& text);
    void setNoArrowRightTile(const QString& text);

    platform::PlainLabel* titleLabel() const { return m_title; }
    platform::PlainLabel* rightLabel() const { return m_right; }
    platform::PlainLabel* noArrowRightLabel() const { return m_noArrowRight; }
    bool hasArrow() const { return m_hasArrow; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutLabels();

    bool m_hasArrow = true;
    platform::PlainLabel* m_title = nullptr;
    platform::PlainLabel* m_right = nullptr;
    platform::PlainLabel* m_noArrowRight = nullptr;
};

}  // namespace ui
