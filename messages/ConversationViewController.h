#pragma once

#include <QPushButton>
#include <QString>

#include "kits/im/RCIMReceiveMessageDelegate.h"
#include "kits/im/views/RCConversationViewController.h"
#include "messages/GetPhontCellDelegate.h"
#include "messages/phonMessageCellDelegate.h"
#include "ui/Theme.h"

namespace messages {

class PhoneNumberActions;

// The one-to-one chat: the kit's conversation view plus the exchange of mobile numbers (a bar
// with the exchange button, the request / agreement / refusal cards), a notice to the service
// after each message the user sends, and the actions on a shown number.
class ConversationViewController : public kits::im::RCConversationViewController,
                                   public kits::im::RCIMReceiveMessageDelegate,
                                   public phonMessageCellDelegate,
                                   public GetPhontCellDelegate {
    Q_OBJECT
public:
    static constexpr int kExchangeBarHeight = 50;

    ConversationViewController(int type, const QString& target, QWidget* parent = nullptr);
    ~ConversationViewController() override;

    QPushButton* askPhone = nullptr;
    QString phoneNum;  // null: no number known
    bool isAgree_recevie = false;
    QString userid;

    // The exchange button's action.
    void exchangePhone();
    // An exchange request is out and unanswered (the button reads "请求中..." and is off).
    bool isWaiting() const { return m_waiting; }

    // phonMessageCellDelegate / GetPhontCellDelegate
    bool answersAgreePhoneBack() const override { return true; }
    bool answersRejectPhoneBack() const override { return true; }
    void agreePhoneBack(QPushButton* agree, QPushButton* reject) override;
    void rejectPhoneBack(QPushButton* agree, QPushButton* reject) override;
    bool answersPhoneBack() const override { return true; }
    void PhoneBack() override;
    PhoneNumberActions* phoneActions() const { return m_actions; }

    // RCIMReceiveMessageDelegate
    void onRCIMReceiveMessage(const kits::im::RCMessage& message, int left) override;

    // The kit's hooks.
    kits::im::RCMessageCell* cellForItemAtIndexPath(int row) override;
    QSize sizeForItemAtIndexPath(int row) override;
    void willDisplayMessageCell(kits::im::RCMessageCell* cell, int row) override;
    void didSendMessage(int status, const kits::im::RCMessageContentPtr& content) override;

    // A number from a message field: a valid mobile number, else null.
    static QString acceptedNumber(const std::optional<QString>& field);

protected:
    void viewDidLoad() override;
    QRect messageListFrame() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setReady();
    void setWaiting();
    // The bar's "交换手机号" item: its title, colour and whether it can be tapped.
    void showAskPhone(const QString& title, quint32 colour, bool enabled);
    void requestPeerRecord();
    void sendNotice(const QString& format);
    bool requestPending(qint64 exceptMessageId) const;
    void answerCard(QPushButton* button);
    QString ownPhone() const;
    void redraw();

    QWidget* m_line = nullptr;
    PhoneNumberActions* m_actions = nullptr;
    bool m_sendingRequest = false;
    bool m_waiting = false;
};

}  // namespace messages
