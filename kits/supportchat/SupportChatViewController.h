#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "platform/ViewController.h"

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace platform {
class PlainLabel;
class TextField;
}  // namespace platform

namespace kits::supportchat {

// A goods card: the product or order a customer asks about, shown above the chat and sent to
// the agent when the chat opens.
struct GoodsCard {
    QString goodsType;        // "3" a product
    QString clientGoodsType;  // "2"
    QString id;
    QString link;
    QString image;
    QString title;
    QString price;  // the price line

    QJsonObject toJson() const;
};

// How the chat opens: the customer-service group, an agent (empty: any), single-agent mode, how
// it is shown, the user's picture and an optional goods card.
struct SupportChatOptions {
    QString groupId;
    QString agentId;
    QString singleFlag = QStringLiteral("0");
    bool pushMode = true;
    QString userImage;
    std::optional<GoodsCard> goods;
};

// The support-chat kit's chat screen: the conversation with the customer-service group, over
// the kit's channel. Without a signed-in kit user it chats as a guest of this run. Everything
// shown from outside is plain text.
class SupportChatViewController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr int kMaxShownMessages = 200;
    static constexpr int kMaxMessageChars = 1000;

    explicit SupportChatViewController(SupportChatOptions options, QWidget* parent = nullptr);
    ~SupportChatViewController() override;

    const SupportChatOptions& options() const { return m_options; }

    struct Entry {
        bool fromAgent = false;
        QString text;
    };
    QList<Entry> messages() const { return m_messages; }

    // The send button: sends what inputField holds (trimmed, not empty) and clears it.
    void sendMessage();

Q_SIGNALS:
    void messageShown(bool fromAgent, const QString& text);

protected:
    void viewDidLoad() override;

private:
    void buildGoodsCard(QVBoxLayout* layout);
    void openChannel();
    void received(const QJsonObject& content);
    void append(bool fromAgent, const QString& text);

    SupportChatOptions m_options;
    QList<Entry> m_messages;
    QString m_userId;
    bool m_followNewest = true;  // the list shows its newest message and keeps to it

public:
    // Named controls.
    QScrollArea* messageList = nullptr;
    platform::TextField* inputField = nullptr;
    QPushButton* sendButton = nullptr;
    QWidget* goodsCardView = nullptr;

private:
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

}  // namespace kits::supportchat
