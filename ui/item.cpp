#include "ui/item.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "platform/Device.h"
#include "platform/PlainLabel.h"

namespace ui {

namespace {
constexpr int kMargin = 15;
constexpr int kArrowSpace = 24;
constexpr int kGap = 10;  // between the title and the value

// The width label's text takes when it may use up to room: its widest line as the label draws
// it there (cut with "…" when it does not fit).
int widthWithin(platform::PlainLabel* label, int room, int height) {
    if (label->text().isEmpty() || room <= 0) {
        return 0;
    }
    label->resize(room, height);
    const QFontMetricsF metrics(label->font());
    qreal widest = 0;
    const QStringList lines = label->shownText().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        widest = qMax(widest, metrics.horizontalAdvance(line));
    }
    return qMin(room, int(std::ceil(widest)));
}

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
    layoutLabels();
}

void item::setRightTile(const QString& text) {
    m_right->setText(text);
    layoutLabels();
}

void item::setNoArrowRightTile(const QString& text) {
    m_noArrowRight->setText(text);
    layoutLabels();
}

bool item::event(QEvent* event) {
    // A label whose text or font was changed directly asks for a new layout.
    if (event->type() == QEvent::LayoutRequest) {
        layoutLabels();
    }
    return QWidget::event(event);
}

void item::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLabels();
}

// The title takes what its text needs and the value the rest of the row, so a long value (an
// ID number) shows whole beside a short title. When the two do not fit together, the shorter
// keeps what it needs up to half of the room and the other is cut.
void item::layoutLabels() {
    if (!m_title || !m_right || !m_noArrowRight) {
        return;  // still being built
    }
    const int h = height();
    const int arrowEdge = width() - kMargin - kArrowSpace;
    const int plainEdge = width() - kMargin;
    // Only the value the row shows is measured; the hidden one follows the same title.
    platform::PlainLabel* value = m_hasArrow ? m_right : m_noArrowRight;
    const int room = qMax(0, (m_hasArrow ? arrowEdge : plainEdge) - kMargin - kGap);
    const int titleNeeds = widthWithin(m_title, room, h);
    const int valueNeeds = widthWithin(value, room, h);
    int titleWidth = titleNeeds;
    if (titleNeeds + valueNeeds > room) {
        const int half = room / 2;
        titleWidth = titleNeeds <= half ? titleNeeds : qMax(half, room - valueNeeds);
    }
    m_title->setGeometry(kMargin, 0, titleWidth, h);
    const int valueX = kMargin + titleWidth + kGap;
    m_right->setGeometry(valueX, 0, qMax(0, arrowEdge - valueX), h);
    m_noArrowRight->setGeometry(valueX, 0, qMax(0, plainEdge - valueX), h);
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
