#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "ui/SCPopViewDelegate.h"
#include "ui/Theme.h"

class QPushButton;
class QToolButton;

namespace ui {

class SCNavTabBarDelegate;
class SCPopView;

// The strip of titles: one button per title sharing the screen width, a purple underline under
// the selected one, hairlines at the top and bottom, and an optional arrow that opens a
// drop-down list of every title.
class SCNavTabBar : public QWidget, public SCPopViewDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kArrowWidth = 44;
    static constexpr int kLineY = 41;
    static constexpr int kLineHeight = 3;
    static constexpr quint32 kSelectedColor = theme::kAccent;
    static constexpr quint32 kTitleColor = 0x212121;
    static constexpr quint32 kSeparatorColor = theme::kBorder;
    static constexpr int kLineSlideMs = 200;
    static constexpr int kRowScrollMs = 300;
    static constexpr int kMenuMs = 500;
    static constexpr int kMenuShowMs = 200;

    SCNavTabBar(const QRect& frame, bool showArrowButton, QWidget* parent = nullptr);

    bool showArrowButton() const { return m_showArrowButton; }
    QStringList itemTitles() const { return m_itemTitles; }
    void setItemTitles(const QStringList& titles) { m_itemTitles = titles; }
    void setArrowImage(const QPixmap& image);
    QPixmap arrowImage() const { return m_arrowImage; }
    // Recorded only: the underline is always the accent and the strip draws no shadow.
    void setLineColor(const QColor& color) { m_lineColor = color; }
    QColor lineColor() const { return m_lineColor; }
    void setIsShadow(bool shadow) { m_isShadow = shadow; }
    bool isShadow() const { return m_isShadow; }
    void setBackgroundColor(const QColor& color);
    void setDelegate(SCNavTabBarDelegate* delegate);

    // Builds the buttons and the underline from itemTitles; once.
    void updateData();

    int currentItemIndex() const { return m_currentItemIndex; }
    void setCurrentItemIndex(int index);
    void setBtnTitle(const QString& title, int index);

    bool popItemMenu() const { return m_popItemMenu; }
    // Opens or closes the drop-down list to match popItemMenu.
    void refresh();
    void itemPressedWithIndex(int index) override;

    QList<QPushButton*> items() const { return m_items; }
    QList<int> itemsWidth() const { return m_itemsWidth; }
    QWidget* line() const { return m_line; }
    QWidget* navgationTabBar() const { return m_navgationTabBar; }
    QToolButton* arrowButton() const { return m_arrowButton; }
    SCPopView* popView() const { return m_popView; }
    // The title row's horizontal scroll offset.
    int rowOffset() const { return m_rowOffset; }
    int visibleWidth() const;
    qreal arrowAngle() const { return m_arrowAngle; }

private:
    SCNavTabBarDelegate* liveDelegate() const;
    void itemTapped(int index);
    void markCurrent();
    void arrowPressed();
    void setRowOffset(int offset);
    void setArrowAngle(qreal degrees);
    void paintTitle(int index, quint32 color);
    int menuHeight() const;

    bool m_showArrowButton = false;
    QStringList m_itemTitles;
    SCNavTabBarDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    int m_currentItemIndex = 0;
    int m_lastItemIndex = 0;
    QList<QPushButton*> m_items;
    QList<int> m_itemsWidth;
    QWidget* m_navgationTabBar = nullptr;
    QWidget* m_rowContent = nullptr;
    QWidget* m_line = nullptr;
    QToolButton* m_arrowButton = nullptr;
    QPixmap m_arrowImage;
    qreal m_arrowAngle = 0;
    bool m_popItemMenu = false;
    SCPopView* m_popView = nullptr;
    QColor m_lineColor;
    bool m_isShadow = false;
    int m_rowOffset = 0;
    int m_lineGeneration = 0;
    int m_rowGeneration = 0;
};

}  // namespace ui
