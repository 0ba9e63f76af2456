/*
 * Draws one row of a conversation list: portrait initial, title, digest, time and unread badge.
 * The constructor creates the labels once; setDataModel() then refills them for a conversation and
 * ends in layoutRow(), which also runs on each resize. Both paths place the labels from m_portrait
 * and the size of contentView().
 */
#include "kits/im/views/RCConversationCell.h"

#include <QDateTime>

#include "platform/AccessibleRole.h"
#include "platform/Clock.h"
#include "platform/DisplayText.h"
#include "platform/PlainLabel.h"

namespace kits::im {

RCConversationCell::RCConversationCell(QWidget* parent)
    : platform::TableViewCell(kIdentifier, parent) {
    auto plain = [this](const QString& name, const QString& style) {
        auto* label = new platform::PlainLabel(contentView());
        label->setObjectName(name);
        label->setStyleSheet(style);
        return label;
    };
    headerImageView = plain(QStringLiteral("headerImageView"),
                            QStringLiteral("background:#B695E8;color:white;font-size:18px;"));
    headerImageView->setAlignment(Qt::AlignCenter);
    // The name's first letter stands in for a picture: the name itself is read beside it.
    platform::accessible::setDecorative(headerImageView);
    // A long name or digest ends in "…" within its column.
    auto* title =
        plain(QStringLiteral("conversationTitle"), QStringLiteral("color:black;font-size:16px;"));
    title->setElidesTail(true);
    conversationTitle = title;
    auto* digest = plain(QStringLiteral("messageContentLabel"),
                         QStringLiteral("color:#8E8E93;font-size:13px;"));
    digest->setElidesTail(true);
    messageContentLabel = digest;
    messageCreatedTimeLabel = plain(QStringLiteral("messageCreatedTimeLabel"),
                                    QStringLiteral("color:#8E8E93;font-size:11px;"));
    messageCreatedTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bubbleTipView = plain(QStringLiteral("bubbleTipView"),
                          QStringLiteral("background:#FF3B30;color:white;border-radius:9px;"
                                         "font-size:11px;"));
    bubbleTipView->setAlignment(Qt::AlignCenter);
}

// Shows the clock time for a message of today and the date for other days. Calendar days are
// compared, not elapsed hours, so at 00:05 a message from 23:58 already shows its date. Zero or
// less counts as no time and gives an empty text.
QString RCConversationCell::timeText(qint64 msSince1970) {
    if (msSince1970 <= 0) {
        return {};
    }
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(msSince1970);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(platform::Clock::nowMs());
    return time.date() == now.date() ? time.toString(QStringLiteral("HH:mm"))
                                     : time.toString(QStringLiteral("yyyy-MM-dd"));
}

void RCConversationCell::setDataModel(const RCConversation& conversation, int portraitSide) {
    m_model = conversation;
    m_portrait = portraitSide;
    // The target id stands in for an empty title. Direction controls are removed before the
    // initial is taken, so the letter comes from the text shown.
    const QString title = platform::withoutDirectionControls(
        conversation.conversationTitle.isEmpty() ? conversation.targetId
                                                 : conversation.conversationTitle);
    conversationTitle->setText(title);
    headerImageView->setText(platform::initialOf(title));
    // Setting a style sheet replaces the earlier one, so the colours are repeated here. Half the
    // side as radius makes a circle: 46 gives 23.
    headerImageView->setStyleSheet(
        QStringLiteral("background:#B695E8;color:white;font-size:18px;border-radius:%1px;")
            .arg(portraitSide / 2));
    const RCMessageContentPtr& content = conversation.lastMessage.content;
    messageContentLabel->setText(
        content ? platform::withoutDirectionControls(content->conversationDigest()) : QString());
    messageCreatedTimeLabel->setText(timeText(conversation.lastMessage.sentTime));
    const int unread = conversation.unreadMessageCount;
    bubbleTipView->setVisible(unread > 0);
    // 99 shows as "99" and 100 as "99+". The text is set before the accessible name, which reads
    // it back.
    bubbleTipView->setText(unread > 99 ? QStringLiteral("99+") : QString::number(unread));
    // Read as what the red figure means, as the tab's badge is.
    bubbleTipView->setAccessibleName(
        unread > 0 ? QStringLiteral("%1 条未读").arg(bubbleTipView->text()) : QString());
    layoutRow();
}

void RCConversationCell::resizeEvent(QResizeEvent* event) {
    // The base class handles the new size first, so layoutRow() measures contentView() afterwards.
    platform::TableViewCell::resizeEvent(event);
    layoutRow();
}

void RCConversationCell::layoutRow() {
    const int w = contentView()->width();
    // Rows grow with larger portraits: everything stays centred in the row.
    const int h = qMax(kHeight, contentView()->height());
    // The offsets below are written for a row of kHeight; a row 20 taller moves the text down by
    // 10.
    const int dy = (h - kHeight) / 2;
    const int top = (h - m_portrait) / 2;
    headerImageView->setGeometry(10, top, m_portrait, m_portrait);
    const int x = 20 + m_portrait;
    // With w = 320 and a portrait of 46, x is 66 and the title gets 320 - 66 - 90 = 164, ending
    // where the time begins. In a very narrow row the width stops at 0 instead of going negative.
    conversationTitle->setGeometry(x, 10 + dy, qMax(0, w - x - 90), 24);
    messageCreatedTimeLabel->setGeometry(w - 90, 10 + dy, 80, 20);
    messageContentLabel->setGeometry(x, 36 + dy, qMax(0, w - x - 40), 20);
    // On the portrait's top right corner, clear of the name.
    bubbleTipView->setGeometry(m_portrait - 8, top - 4, 24, 18);
}

}  // namespace kits::im
