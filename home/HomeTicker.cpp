/*
 * Scrolls a column of text lines upward by animating one offset, while each line keeps its place
 * until its own step has ended. timeElapse() picks the next tag, moves the target m_currentP on by
 * one line height and animates m_offset towards it. When that animation ends, the line of the tag
 * goes below the last one. setLines() resets tags, target and offset together, since they only fit
 * each other.
 */
#include "home/HomeTicker.h"

#include <QJsonObject>
#include <QPainter>
#include <algorithm>

#include "core/JsonText.h"
#include "platform/Animation.h"
#include "platform/TextLines.h"
#include "platform/Timer.h"
#include "platform/WindowRest.h"
#include "ui/Theme.h"

namespace home {

namespace {

const QColor kTickerGrey = ui::theme::counterGrey();
constexpr int kTextGap = 8;  // between a line's title and its content

}  // namespace

HomeTicker::HomeTicker(QWidget* parent) : QWidget(parent), m_timer(new platform::Timer(this)) {
    setObjectName(QStringLiteral("ticker"));
    // Opaque on the panel's colour (inherited): its frames never repaint what lies beneath.
    setAutoFillBackground(true);
    setFont(ui::theme::font(12));
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &platform::Timer::timeout, this, &HomeTicker::timeElapse);
    platform::WindowRest::holdWhileHidden(m_timer, this);
}

void HomeTicker::setLines(const QJsonArray& lines) {
    cancelStep();
    m_timer->stop();
    m_lines.clear();
    m_total = int(lines.size());
    for (int i = 0; i < m_total; ++i) {
        const QJsonObject entry = lines.at(i).toObject();
        m_lines.append({kFirstTag + i, kLineHeight * i,
                        core::jsonText(entry.value(QStringLiteral("title"))),
                        core::jsonText(entry.value(QStringLiteral("content")))});
    }
    m_startTag = kFirstTag - 1;
    m_currentP = QPoint(0, 0);
    m_offset = 0;
    update();
    platform::DrawnText::textsChanged(this);
    start();
}

void HomeTicker::start() {
    // Jumps to the target of a step cut short, so the next one starts on a line's edge.
    setContentOffset(m_currentP.y());
    m_timer->start();
    timeElapse();
}

void HomeTicker::stop() {
    // Ended first, or its next frame would overwrite the offset set here.
    cancelStep();
    setContentOffset(m_currentP.y());
    m_timer->stop();
}

void HomeTicker::pause() {
    m_timer->stop();
}

bool HomeTicker::isRunning() const {
    return m_timer->isActive();
}

void HomeTicker::timeElapse() {
    m_startTag += 1;
    // With three lines the tags run 500, 501, 502; 503 is past the end and becomes 500.
    if (m_startTag >= m_total + kFirstTag) {
        m_startTag = kFirstTag;
    }
    cancelStep();
    const int from = contentOffset();
    // Counted from the last target, not from the offset shown, so it stays a multiple of 25.
    const int to = m_currentP.y() + kLineHeight;
    m_currentP = QPoint(0, to);
    auto* step = new QObject(this);
    m_step = step;
    const int tag = int(m_startTag);
    platform::Animation::run(
        kStepMs, step, [this, from, to](qreal p) { setContentOffset(from + int((to - from) * p)); },
        [this, step, tag] {
            // Only a step that ran to its end moves its line; an empty ticker has none.
            if (Line* moved = line(tag)) {
                // m_currentP is already this step's target: with three lines the first step gives
                // 25 + 25 × 2 = 75, right under the last line at 50.
                moved->y = m_currentP.y() + kLineHeight * (m_total - 1);
                update();
            }
            step->deleteLater();
        });
}

HomeTicker::Line* HomeTicker::line(int tag) {
    for (Line& entry : m_lines) {
        if (entry.tag == tag) {
            return &entry;
        }
    }
    return nullptr;
}

int HomeTicker::lineY(int tag) const {
    for (const Line& entry : m_lines) {
        if (entry.tag == tag) {
            return entry.y;
        }
    }
    return -1;
}

QStringList HomeTicker::lineTexts(int tag) const {
    for (const Line& entry : m_lines) {
        if (entry.tag == tag) {
            return {entry.title, entry.content};
        }
    }
    return {};
}

void HomeTicker::setContentOffset(int y) {
    // A step covers 25 whole pixels, so frames that land on the same pixel cost no repaint.
    if (y != m_offset) {
        m_offset = y;
        update();
    }
}

// In widget coordinates. At width 355 the title column is int(248.5) = 248, less the gap of 8; the
// content takes the remaining 107.
QRect HomeTicker::titleRect(const Line& entry) const {
    return QRect(0, entry.y - m_offset, int(width() * 0.7) - kTextGap, kLineHeight);
}

QRect HomeTicker::contentRect(const Line& entry) const {
    const int titleWidth = int(width() * 0.7);
    return QRect(titleWidth, entry.y - m_offset, width() - titleWidth, kLineHeight);
}

QList<platform::DrawnText::Item> HomeTicker::drawnTexts() const {
    // In the order a person reads them: top to bottom as the lines stand now.
    QList<const Line*> order;
    for (const Line& entry : m_lines) {
        order.append(&entry);
    }
    // m_lines keeps the order of setLines() while finished steps move lines to the bottom, so the
    // order on screen comes from y.
    std::stable_sort(order.begin(), order.end(),
                     [](const Line* a, const Line* b) { return a->y < b->y; });
    QList<Item> items;
    for (const Line* entry : std::as_const(order)) {
        items.append({entry->title, titleRect(*entry)});
        items.append({entry->content, contentRect(*entry)});
    }
    return items;
}

void HomeTicker::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(kTickerGrey);
    for (const Line& entry : std::as_const(m_lines)) {
        const int top = entry.y - m_offset;
        if (top + kLineHeight <= 0 || top >= height()) {
            continue;
        }
        // Each cut with "…" at its end, the title short of the content: never cut mid-glyph,
        // never only the content's tail.
        const QRect title = titleRect(entry);
        const QRect content = contentRect(entry);
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                         platform::textlines::oneLine(entry.title, font(), title.width()));
        painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter,
                         platform::textlines::oneLine(entry.content, font(), content.width()));
    }
}

// Deletes at once; the QPointer then clears itself, so a second call does nothing.
void HomeTicker::cancelStep() {
    if (m_step) {
        delete m_step.data();
    }
}

}  // namespace home
