#pragma once

#include <QLabel>

#include "kits/im/RCConversation.h"
#include "platform/TableViewCell.h"

namespace kits::im {

// A row of the conversation list: portrait, name, the last message's digest, its time and the
// unread badge. Every view is refilled for each conversation (rows are reused).
class RCConversationCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("RCConversationCell");
    static constexpr int kHeight = 66;

    explicit RCConversationCell(QWidget* parent = nullptr);
    void setDataModel(const RCConversation& conversation, int portraitSide);
    const RCConversation& model() const { return m_model; }

    QLabel* headerImageView = nullptr;
    QLabel* conversationTitle = nullptr;
    QLabel* messageContentLabel = nullptr;
    QLabel* messageCreatedTimeLabel = nullptr;
    QLabel* bubbleTipView = nullptr;

    // "HH:mm" today, "yyyy-MM-dd" before.
    static QString timeText(qint64 msSince1970);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutRow();
    RCConversation m_model;
    int m_portrait = 46;
};

}  // namespace kits::im
