/*
 * Adds to the shared refresh control a second label with the time of the last refresh and an
 * opacity that can follow the pull. State changes arrive through stateDidChange(), which stamps
 * the time and resets the pull after a refresh; setPullingPercent() brings in the pull distance,
 * and both end in applyAlpha().
 */
#include "platform/RefreshHeader.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

#include "platform/Clock.h"

namespace platform {

RefreshHeader::RefreshHeader(QWidget* parent)
    : RefreshControl(QStringLiteral("refreshHeader"), kHeight, 13, parent) {
    m_lastUpdatedLabel = new QLabel(this);
    m_lastUpdatedLabel->setObjectName(QStringLiteral("lastUpdatedTimeLabel"));
    m_lastUpdatedLabel->setTextFormat(Qt::PlainText);
    m_lastUpdatedLabel->setAlignment(Qt::AlignCenter);
    QFont timeFont = font();
    timeFont.setPixelSize(12);
    m_lastUpdatedLabel->setFont(timeFont);
    m_lastUpdatedLabel->setPalette(stateLabel()->palette());
    setTitle(QStringLiteral("下拉刷新数据"), State::Idle);
    setTitle(QStringLiteral("释放立即刷新"), State::Pulling);
    setTitle(QStringLiteral("刷新中..."), State::Refreshing);
    updateLastUpdatedText();
}

RefreshHeader::RefreshHeader(const QObject* context, std::function<void()> block)
    : RefreshHeader() {
    setRefreshingBlock(context, std::move(block));
}

void RefreshHeader::setAutomaticallyChangeAlpha(bool on) {
    m_autoAlpha = on;
    applyAlpha();
}

void RefreshHeader::setPullingPercent(qreal percent) {
    // A pull past the full height, say 1.5, is kept as 1.
    m_pullingPercent = std::clamp(percent, 0.0, 1.0);
    applyAlpha();
}

void RefreshHeader::applyAlpha() {
    if (!m_autoAlpha) {
        // Qt deletes the installed effect here, so the header is drawn at full opacity again.
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(isRefreshing() ? 1.0 : m_pullingPercent);
}

void RefreshHeader::stateDidChange(State oldState) {
    // Only a finished refresh counts; a pull given up goes from Pulling to Idle and keeps the old
    // time.
    if (oldState == State::Refreshing && state() == State::Idle) {
        m_lastUpdated = Clock::now();
        updateLastUpdatedText();
        m_pullingPercent = 0;
    }
    applyAlpha();
}

void RefreshHeader::updateLastUpdatedText() {
    QString when;
    if (!m_lastUpdated.isValid()) {
        when = QStringLiteral("无记录");
    } else {
        const QDateTime now = Clock::now();
        // Calendar days are compared, not hours passed: 23:50 is no longer today at 00:10.
        if (m_lastUpdated.date() == now.date()) {
            when = QStringLiteral("今天 ") + m_lastUpdated.toString(QStringLiteral("HH:mm"));
        } else if (m_lastUpdated.date().year() == now.date().year()) {
            when = m_lastUpdated.toString(QStringLiteral("MM-dd HH:mm"));
        } else {
            when = m_lastUpdated.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        }
    }
    m_lastUpdatedLabel->setText(QStringLiteral("最后更新：") + when);
}

void RefreshHeader::layoutLabels() {
    // At a height of 54 both labels are 23 pixels tall, at 4 and 27, leaving 4 free above and
    // below.
    const int half = height() / 2;
    stateLabel()->setGeometry(0, 4, width(), half - 4);
    m_lastUpdatedLabel->setGeometry(0, half, width(), height() - half - 4);
}

}  // namespace platform
