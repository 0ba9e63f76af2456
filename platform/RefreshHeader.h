#pragma once

#include <QDateTime>

#include "platform/RefreshControl.h"

namespace platform {

// Pull-to-refresh above a table's first row: pulled down past height() it starts refreshing.
// Shows its state and the time of the last finished refresh.
class RefreshHeader : public RefreshControl {
    Q_OBJECT
public:
    static constexpr int kHeight = 54;

    explicit RefreshHeader(QWidget* parent = nullptr);
    // Header whose start runs block while context lives.
    RefreshHeader(const QObject* context, std::function<void()> block);

    QLabel* lastUpdatedTimeLabel() const { return m_lastUpdatedLabel; }
    QDateTime lastUpdatedTime() const { return m_lastUpdated; }

    // The header's opacity follows how far it is pulled.
    void setAutomaticallyChangeAlpha(bool on);
    bool automaticallyChangeAlpha() const { return m_autoAlpha; }
    // 0 hidden, 1 pulled to its full height (or beyond).
    void setPullingPercent(qreal percent);
    qreal pullingPercent() const { return m_pullingPercent; }

protected:
    void stateDidChange(State oldState) override;
    void layoutLabels() override;

private:
    void updateLastUpdatedText();
    void applyAlpha();

    QLabel* m_lastUpdatedLabel = nullptr;
    QDateTime m_lastUpdated;
    bool m_autoAlpha = false;
    qreal m_pullingPercent = 0;
};

}  // namespace platform
