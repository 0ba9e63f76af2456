#pragma once

#include <QLabel>
#include <QSize>

#include "kits/im/RCMessage.h"
#include "platform/TableViewCell.h"

namespace platform {
class Timer;
}

namespace kits::im {

// The kit's message row: the sender's portrait, the sender's name (received messages), the
// content area a message type fills, and the status views (sending, failed, read). A long press
// on the row reports the message unless the cell turns the hook off; a tap on "发送失败"
// reports the failed message (the conversation offers to send it again).
class RCMessageCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kPortraitSide = 40;
    static constexpr int kMargin = 10;
    static constexpr int kNameHeight = 16;
    static constexpr int kLongPressMs = 500;

    explicit RCMessageCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // Sets the model and refreshes every view the row fills (rows are reused).
    virtual void setDataModel(const RCMessage& model);
    const RCMessage& model() const { return m_model; }

    QLabel* portraitImageView = nullptr;
    QLabel* nicknameLabel = nullptr;
    QWidget* messageContentView = nullptr;
    QLabel* statusView = nullptr;  // "发送中" / "发送失败" (tapped: messageFailedStatusTapped)
    QLabel* receiptView = nullptr;  // "已读"
    QWidget* messageFailedStatusView = nullptr;
    bool allowsLongPressMenu = true;

    // Replaces the status, read-receipt and failure views by fresh empty ones (cells that show
    // no sending state).
    void replaceStatusViews();
    // The content area's size for the model at a row width; cells override.
    virtual QSize contentSize(int width) const;
    // The row height the kit gives a message of this kind.
    int rowHeight(int width) const;
    // The same from the content's height alone (measuring without building a row).
    static int rowHeightFor(bool sent, int contentHeight);
    // The widest a content area may be in a row of that width.
    static int maxContentWidth(int width);

    // Ends a long press as if the finger had been held (tests, accessibility action).
    void longPress();
    // The row shows "发送失败" under a message of ours: a tap on it offers to send it again.
    bool showsFailedStatus() const;

    void prepareForReuse() override;

Q_SIGNALS:
    void longPressed(qint64 messageId, QWidget* view);
    void portraitTapped(const QString& userId);
    // "发送失败" was tapped on a message of ours.
    void messageFailedStatusTapped(qint64 messageId);

protected:
    virtual void layoutCell();
    // The width the row lays out in.
    int rowWidth() const;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isSent() const { return m_model.messageDirection == MessageDirection_Send; }

private:
    void refreshStatus();
    void statusTapped();
    void showPortrait();

    RCMessage m_model;
    platform::Timer* m_pressTimer = nullptr;
};

}  // namespace kits::im
