#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include "platform/DrawnText.h"

namespace platform {

// The column of section titles at a table's right edge: a touch on a title, or a finger sliding
// over them, reports its index. The title kSearch is drawn as a magnifying glass. The titles
// reach assistive technology as drawn texts (the glass as "搜索").
class SectionIndexBar : public QWidget, public DrawnText {
    Q_OBJECT
public:
    static inline const QString kSearch = QStringLiteral("{search}");
    static constexpr int kWidth = 20;
    static constexpr int kTitleHeight = 15;

    explicit SectionIndexBar(QWidget* parent = nullptr);

    void setTitles(const QStringList& titles);
    QStringList titles() const { return m_titles; }
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    // The index of the title at y, or -1.
    int indexAt(int y) const;
    QSize sizeHint() const override;
    QList<Item> drawnTexts() const override;

Q_SIGNALS:
    void indexTouched(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void touch(int y);
    QRect cell(int index) const;

    QStringList m_titles;
    QColor m_textColor = QColor(0x8E, 0x8E, 0x93);
    QColor m_background = Qt::transparent;
    int m_lastIndex = -1;
};

}  // namespace platform
