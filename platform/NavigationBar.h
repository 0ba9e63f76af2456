#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/NavigationItem.h"

class QLabel;
class QToolButton;

namespace platform {

class BarButtonItem;

// The bar at the top of a navigation controller: 20 points of status bar and 44 of bar. It shows
// the top screen's navigation item; the back button ("backButton") asks to pop.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr int kStatusBarHeight = 20;

    // The look every bar starts with, set once by the application.
    struct Appearance {
        QPixmap backgroundImage;
        QColor barTintColor = QColor(248, 248, 248);
        QFont titleFont;
        QColor titleColor = Qt::black;
        QFont buttonFont;
        QColor buttonColor = Qt::black;
        // Back buttons show only their arrow (the valuation home turns this on for good).
        bool hidesBackTitles = false;
    };
    static Appearance& appearance();

    explicit NavigationBar(QWidget* parent = nullptr);

    // Per-bar overrides of the appearance. An empty pixmap draws the bar tint colour.
    void setBackgroundImage(const QPixmap& image);
    // Back to the appearance's image.
    void resetBackgroundImage();
    std::optional<QPixmap> backgroundImageOverride() const { return m_backgroundImage; }
    void setBarTintColor(const QColor& color);
    void setTitleColor(const QColor& color);
    void setButtonColor(const QColor& color);

    // top: the shown item; back: the item under it, or null when top is the root.
    void setItems(NavigationItem* top, NavigationItem* back);
    NavigationItem* topItem() const { return m_top; }

    // What the bar shows, built now if the bar has not been shown since it changed.
    QLabel* titleLabel() const;
    QToolButton* backButton() const;

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void rebuildNow();
    void ensureBuilt() const;
    QWidget* widgetFor(BarButtonItem* item, const QString& defaultName);
    void layoutContent();

    QPointer<NavigationItem> m_top;
    QPointer<NavigationItem> m_back;
    std::optional<QPixmap> m_backgroundImage;
    std::optional<QColor> m_barTint;
    std::optional<QColor> m_titleColor;
    std::optional<QColor> m_buttonColor;
    QLabel* m_titleLabel = nullptr;
    QToolButton* m_backButton = nullptr;
    QList<QPointer<QWidget>> m_left;
    QList<QPointer<QWidget>> m_right;
    QList<QPointer<QWidget>> m_builtButtons;
    QPointer<QWidget> m_titleView;
    bool m_stale = false;
};

}  // namespace platform
