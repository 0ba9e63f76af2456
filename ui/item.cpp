#include "ui/item.h"

#include <QPainter>

#include "platform/Device.h"
#include "platform/PlainLabel.h"

namespace ui {

namespace {
constexpr int kMargin = 15;
constexpr int kArrowSpace = 24;

platform::PlainLabel* makeLabel(QWidget* parent, const QString& name, quint32 colour) {
    auto* label = new platform::PlainLabel(parent);
    label->setObjectName(name);
    label->setFontNamed(QStringLiteral("Helvetica-light"), 15);
    label->setTextColor(colour);
    return label;
}
}  // namespace

item::item(const QString& title, bool hasArrow, QWidget* parent)
    : QWidget(parent), m_hasArrow(hasArrow) {
    setObjectName(QStringLiteral("item"));
    m_title = makeLabel(this, QStringLiteral("titleLabel"), 0x212121);
    m_right = makeLabel(this, QStringLiteral("rightLabel"), 0x9B9B9B);
    m_noArrowRight = makeLabel(this, QStringLiteral("noArrowRightLabel"), 0x9B9B9B);
    m_right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_noArrowRight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_right->setVisible(hasArrow);
    m_noArrowRight->setVisible(!hasArrow);
    setTitle(title);
    resize(platform::Device::screenSize().width(), kHeight);
    layoutLabels();
}

void item::setTitle(const QString& title) {
    m_title->setText(title);
    setAccessibleName(title);
}

void item::setRightTile(const QString& text) {
    m_right->setText(text);
}

void item::setNoArrowRightTile(const QString& text) {
    m_noArrowRight->setText(text);
}

void item::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLabels();
}

void item::layoutLabels() {
    const int half = width() / 2;
    m_title->setGeometry(kMargin, 0, half - kMargin, height());
    m_right->setGeometry(half, 0, half - kMargin - kArrowSpace, height());
    m_noArrowRight->setGeometry(half, 0, half - kMargin, height());
}

void item::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0xE5, 0xE5, 0xE5));
    p.drawLine(kMargin, height() - 1, width(), height() - 1);
    if (m_hasArrow) {
        // A small chevron before the right edge.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xC7, 0xC7, 0xCC), 2));
        const int x = width() - kMargin - 6;
        const int y = height() / 2;
        p.drawLine(x - 5, y - 6, x, y);
        p.drawLine(x, y, x - 5, y + 6);
    }
}

}  // namespace ui
