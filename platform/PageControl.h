#pragma once

#include <QColor>
#include <QWidget>

class QKeyEvent;
class QPainter;

namespace platform {

// A row of dots, one per page, the current one highlighted. A tap right of the current dot
// moves one page forward, left of it one back (emitting valueChanged). With two pages or more it
// is a Tab stop: Right and Left move as those taps do, Home and End to the first and the last.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return m_count; }
    void setNumberOfPages(int count);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const QColor& color);
    void setCurrentPageIndicatorTintColor(const QColor& color);
    // Off for dots that only show what a control of their own turns (a carousel's).
    void setTakesKeys(bool takes);
    QColor pageIndicatorTintColor() const { return m_dotColor; }
    QColor currentPageIndicatorTintColor() const { return m_currentColor; }

    QSize sizeForNumberOfPages(int count) const;
    QSize sizeHint() const override;
    // Draws the dots as paintEvent does, in this control's coordinates: a carousel draws them
    // into its own frames while its pages glide.
    void drawDots(QPainter* painter) const;

Q_SIGNALS:
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect dotRect(int index) const;
    void refreshVisibility();
    void moveTo(int page);

    int m_count = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    bool m_takesKeys = true;
    QColor m_dotColor{255, 255, 255, 90};
    QColor m_currentColor{Qt::white};
};

}  // namespace platform
