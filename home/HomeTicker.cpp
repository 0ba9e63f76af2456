#include "home/HomeTicker.h"

#include <QHBoxLayout>
#include <QJsonObject>

#include "core/JsonText.h"
#include "platform/Animation.h"
#include "platform/PlainLabel.h"
#include "platform/Timer.h"
#include "ui/Theme.h"
#include "ui/ViewTag.h"

namespace home {

namespace {

const QColor kTickerGrey = QColor::fromRgbF(0.53, 0.53, 0.53);

platform::PlainLabel* lineLabel(QWidget* parent, const QString& name, const QString& text,
                                Qt::Alignment alignment) {
    auto* label = new platform::PlainLabel(parent);
    label->setObjectName(name);
    label->setText(text);
    label->setFont(ui::theme::font(12));
    label->setTextColor(kTickerGrey);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

HomeTicker::HomeTicker(QWidget* parent)
    : QWidget(parent), m_content(new QWidget(this)), m_timer(new platform::Timer(this)) {
    setObjectName(QStringLiteral("ticker"));
    m_content->setObjectName(QStringLiteral("tickerContent"));
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &platform::Timer::timeout, this, &HomeTicker::timeElapse);
}

void HomeTicker::setLines(const QJsonArray& lines) {
    cancelStep();
    m_timer->stop();
    qDeleteAll(m_content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_total = int(lines.size());
    const int w = width();
    for (int i = 0; i < m_total; ++i) {
        const QJsonObject entry = lines.at(i).toObject();
        auto* line = new QWidget(m_content);
        line->setObjectName(QStringLiteral("tickerLine"));
        line->setProperty("tag", kFirstTag + i);
        line->setGeometry(0, kLineHeight * i, w, kLineHeight);
        const int titleWidth = int(w * 0.7);
        lineLabel(line, QStringLiteral("tickerTitle"),
                  core::jsonText(entry.value(QStringLiteral("title"))), Qt::AlignLeft)
            ->setGeometry(0, 0, titleWidth, kLineHeight);
        lineLabel(line, QStringLiteral("tickerContent"),
                  core::jsonText(entry.value(QStringLiteral("content"))), Qt::AlignRight)
            ->setGeometry(titleWidth, 0, w - titleWidth, kLineHeight);
        line->show();
    }
    m_content->setGeometry(0, 0, w, qMax(height(), kLineHeight * m_total));
    m_startTag = kFirstTag - 1;
    m_currentP = QPoint(0, 0);
    start();
}

void HomeTicker::start() {
    setContentOffset(m_currentP.y());
    m_timer->start();
    timeElapse();
}

void HomeTicker::stop() {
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
    if (m_startTag >= m_total + kFirstTag) {
        m_startTag = kFirstTag;
    }
    cancelStep();
    const int from = contentOffset();
    const int to = m_currentP.y() + kLineHeight;
    m_currentP = QPoint(0, to);
    auto* step = new QObject(this);
    m_step = step;
    const int tag = int(m_startTag);
    platform::Animation::run(
        kStepMs, step, [this, from, to](qreal p) { setContentOffset(from + int((to - from) * p)); },
        [this, step, tag] {
            // Only a step that ran to its end moves its line; an empty ticker has none.
            if (QWidget* line = lineWithTag(tag)) {
                line->move(0, m_currentP.y() + kLineHeight * (m_total - 1));
            }
            step->deleteLater();
        });
}

QWidget* HomeTicker::lineWithTag(int tag) const {
    return ui::ViewTag::find(m_content, tag, Qt::FindDirectChildrenOnly);
}

void HomeTicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_content->resize(width(), m_content->height());
}

void HomeTicker::setContentOffset(int y) {
    // The lines travel downwards without end; the content grows to hold them.
    const int needed = y + height() + kLineHeight * qMax(1, m_total);
    if (m_content->height() < needed) {
        m_content->resize(width(), needed);
    }
    m_content->move(0, -y);
}

void HomeTicker::cancelStep() {
    if (m_step) {
        delete m_step.data();
    }
}

}  // namespace home
