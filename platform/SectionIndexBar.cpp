/*
 * Lays the titles out as fixed-height cells in a block centred vertically in the widget. Painting
 * and the drawn texts take their rectangles from cell(), and indexAt() does the reverse
 * calculation, so the two must keep the same top offset. Press and move events both go through
 * touch(), which uses the last reported index to emit once per title instead of once per event.
 */
#include "platform/SectionIndexBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

SectionIndexBar::SectionIndexBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sectionIndex"));
    setAccessibleName(QStringLiteral("索引"));
}

void SectionIndexBar::setTitles(const QStringList& titles) {
    m_titles = titles;
    updateGeometry();
    update();
    // The titles double as drawn texts, so a change must be announced there as well as repainted.
    DrawnText::textsChanged(this);
}

void SectionIndexBar::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void SectionIndexBar::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

QSize SectionIndexBar::sizeHint() const {
    return QSize(kWidth, kTitleHeight * int(m_titles.size()));
}

QRect SectionIndexBar::cell(int index) const {
    // Ten titles in a height of 300 give top 75, so title 2 starts at 105. When the titles are
    // taller than the widget, top is negative and both ends are cut off equally.
    const int top = (height() - kTitleHeight * int(m_titles.size())) / 2;
    return QRect(0, top + index * kTitleHeight, width(), kTitleHeight);
}

QList<DrawnText::Item> SectionIndexBar::drawnTexts() const {
    QList<Item> items;
    for (int i = 0; i < m_titles.size(); ++i) {
        items.append({m_titles.at(i) == kSearch ? tr("搜索") : m_titles.at(i), cell(i)});
    }
    return items;
}

int SectionIndexBar::indexAt(int y) const {
    if (m_titles.isEmpty()) {
        return -1;
    }
    const int top = (height() - kTitleHeight * int(m_titles.size())) / 2;
    const int index = (y - top) / kTitleHeight;
    // The division rounds towards zero, so a y up to 14 pixels above the first title would give
    // index 0; the test against top rules that out.
    return y < top ? -1 : (index < m_titles.size() ? index : -1);
}

void SectionIndexBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_background);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(m_textColor);
    for (int i = 0; i < m_titles.size(); ++i) {
        const QRect cell = this->cell(i);
        if (m_titles.at(i) == kSearch) {
            // A small magnifying glass.
            QPen pen(m_textColor, 1.5);
            painter.setPen(pen);
            // Shifted up and left to leave room for the handle, which starts about on the rim: 2.5
            // is close to 3.5 divided by the square root of 2.
            const QPointF centre = QPointF(cell.center()) - QPointF(1.5, 1.5);
            painter.drawEllipse(centre, 3.5, 3.5);
            painter.drawLine(centre + QPointF(2.5, 2.5), centre + QPointF(5.5, 5.5));
            painter.setPen(m_textColor);
        } else {
            painter.drawText(cell, Qt::AlignCenter, m_titles.at(i));
        }
    }
}

void SectionIndexBar::mousePressEvent(QMouseEvent* event) {
    // Forgets the previous touch, so pressing the same title again reports it again.
    m_lastIndex = -1;
    touch(int(event->position().y()));
}

void SectionIndexBar::mouseMoveEvent(QMouseEvent* event) {
    touch(int(event->position().y()));
}

void SectionIndexBar::touch(int y) {
    const int index = indexAt(y);
    // Leaving the titles keeps m_lastIndex, so sliding off and back onto the same title emits
    // nothing.
    if (index >= 0 && index != m_lastIndex) {
        m_lastIndex = index;
        Q_EMIT indexTouched(index);
    }
}

}  // namespace platform
