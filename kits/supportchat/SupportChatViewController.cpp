/*
 * Builds the support-chat screen and moves text between its input field, the shared channel and
 * the list of bubbles. viewDidLoad() lays out the optional goods card, the list and the input bar;
 * openChannel() then picks the user, opens the channel if needed and sends the card. Typed text
 * goes through sendMessage() and incoming messages through received(); both end in append(), which
 * holds the record and the bubbles to the same limit. The scroll signals and append() share
 * m_followNewest, which decides whether the list sticks to its end.
 */
#include "kits/supportchat/SupportChatViewController.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>
#include <QVBoxLayout>

#include "kits/im/views/RCKitStyle.h"
#include "kits/supportchat/SupportChat.h"
#include "kits/supportchat/SupportChatChannel.h"
#include "platform/Color.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"

namespace kits::supportchat {

namespace {

// A guest of this run, when nobody is signed in to the kit.
QString guestId() {
    // Made once, so each chat screen of this run gets the same guest id and openChannel() can keep
    // a channel already open for it. The id is "guest_" and the first 12 hex digits of a UUID.
    static const QString id =
        QStringLiteral("guest_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    return id;
}

QString textOf(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    // A number becomes its text, 42 giving "42". Other kinds, such as null, a bool or an object,
    // fall through to an empty text, which received() does not show.
    if (value.isDouble()) {
        return QString::number(value.toDouble());
    }
    return {};
}

}  // namespace

// Empty fields are written too, as empty strings, so each card carries the same seven keys.
QJsonObject GoodsCard::toJson() const {
    return {{QStringLiteral("goodsType"), goodsType},
            {QStringLiteral("clientGoodsType"), clientGoodsType},
            {QStringLiteral("id"), id},
            {QStringLiteral("link"), link},
            {QStringLiteral("image"), image},
            {QStringLiteral("title"), title},
            {QStringLiteral("price"), price}};
}

SupportChatViewController::SupportChatViewController(SupportChatOptions options, QWidget* parent)
    : platform::ViewController(parent), m_options(std::move(options)) {
    setObjectName(QStringLiteral("SupportChatViewController"));
    setTitle(QStringLiteral("在线客服"));
}

SupportChatViewController::~SupportChatViewController() = default;

void SupportChatViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF2));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildGoodsCard(layout);

    messageList = new QScrollArea(this);
    messageList->setObjectName(QStringLiteral("messageList"));
    messageList->setAccessibleName(QStringLiteral("聊天记录"));
    messageList->setWidgetResizable(true);
    messageList->setFrameShape(QFrame::NoFrame);
    // No bars, as every list here: the wheel and the keys scroll it.
    messageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(10, 10, 10, 10);
    m_rowsLayout->setSpacing(8);
    // Stays the last item in the layout. It takes the spare height, so a few bubbles sit at the
    // top, and append() relies on it when it uses count() - 1.
    m_rowsLayout->addStretch(1);
    messageList->setWidget(m_rows);
    layout->addWidget(messageList, 1);
    // The list keeps to its newest message while it shows it, as a chat does; a person who
    // scrolls up to read stays where they are until the next message.
    QScrollBar* scroll = messageList->verticalScrollBar();
    connect(scroll, &QScrollBar::rangeChanged, this, [this, scroll](int, int maximum) {
        if (m_followNewest) {
            scroll->setValue(maximum);
        }
    });
    // With a maximum of 300, a value of 300 turns following on and 299 turns it off. Our own
    // setValue(maximum) passes through here too and keeps it on.
    connect(scroll, &QScrollBar::valueChanged, this,
            [this, scroll](int value) { m_followNewest = value == scroll->maximum(); });

    // The chat kit's input bar: the field in its white rounded box, "发送" in the tint.
    auto* bar = new kits::im::RCInputBar(this);
    bar->setObjectName(QStringLiteral("inputBar"));
    bar->setFixedHeight(50);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(14, 9, 8, 9);
    barLayout->setSpacing(14);
    inputField = new platform::TextField(bar);
    inputField->setObjectName(QStringLiteral("inputField"));
    inputField->setPlaceholder(QStringLiteral("请输入您要咨询的问题"));
    inputField->setLengthLimit(kMaxMessageChars, platform::TextField::LongInput::Cut);
    inputField->setFont(kits::im::style::font(kits::im::style::kTextSize));
    bar->setField(inputField);
    sendButton = new kits::im::RCFlatButton(QStringLiteral("发送"),
                                            kits::im::RCFlatButton::Look::Title, bar);
    sendButton->setObjectName(QStringLiteral("sendButton"));
    sendButton->setAccessibleName(QStringLiteral("发送"));
    sendButton->setFixedSize(50, 32);
    barLayout->addWidget(inputField, 1);
    barLayout->addWidget(sendButton);
    layout->addWidget(bar);

    connect(sendButton, &QPushButton::clicked, this, &SupportChatViewController::sendMessage);
    bar->setSendButton(sendButton);
    connect(inputField, &QLineEdit::returnPressed, this, &SupportChatViewController::sendMessage);
    // Comes last, so the rows and the input field exist before the first message can arrive.
    openChannel();
}

void SupportChatViewController::buildGoodsCard(QVBoxLayout* layout) {
    // Without a card goodsCardView stays null, so whoever uses that pointer has to check it.
    if (!m_options.goods) {
        return;
    }
    goodsCardView = new QWidget(this);
    goodsCardView->setObjectName(QStringLiteral("goodsCardView"));
    goodsCardView->setAutoFillBackground(true);
    auto* cardLayout = new QVBoxLayout(goodsCardView);
    cardLayout->setContentsMargins(12, 8, 12, 8);
    auto* title = new platform::PlainLabel(m_options.goods->title, goodsCardView);
    title->setObjectName(QStringLiteral("goodsTitle"));
    title->setFontNamed(QStringLiteral("Helvetica-light"), 15);
    title->setWordWrap(true);
    auto* price = new platform::PlainLabel(m_options.goods->price, goodsCardView);
    price->setObjectName(QStringLiteral("goodsPrice"));
    price->setFontNamed(QStringLiteral("Helvetica-light"), 13);
    price->setTextColor(platform::kTintColor);
    cardLayout->addWidget(title);
    cardLayout->addWidget(price);
    // Gives the card one accessible name, the title and the price with a blank between them.
    goodsCardView->setAccessibleName(m_options.goods->title + QLatin1Char(' ') +
                                     m_options.goods->price);
    layout->addWidget(goodsCardView);
}

void SupportChatViewController::openChannel() {
    SupportChatChannel* channel = SupportChatChannel::shared();
    const SupportChat& kit = SupportChat::shared();
    m_userId = kit.isLoggedIn() ? kit.userId() : guestId();
    // A channel already set to this user is left as it is. Calling open() while its socket is down
    // would clear the messages still waiting in its queue.
    if (channel->userId() != m_userId) {
        channel->open(m_userId);
    }
    // Qt ends this connection when the screen is destroyed. The channel is shared and nothing here
    // closes it, so it stays open after the screen has gone.
    connect(channel, &SupportChatChannel::messageReceived, this,
            &SupportChatViewController::received);
    if (m_options.goods) {
        // The agent sees what the customer is looking at first.
        channel->send({{QStringLiteral("groupId"), m_options.groupId},
                       {QStringLiteral("agentId"), m_options.agentId},
                       {QStringLiteral("goods"), m_options.goods->toJson()}});
    }
}

void SupportChatViewController::sendMessage() {
    // The method is public and can be called before viewDidLoad() has created the field.
    if (!inputField) {
        return;
    }
    // Trimmed before it is cut, so blanks around the text do not count toward the limit. Text of
    // blanks alone ends up empty and is not sent.
    const QString text = inputField->text().trimmed().left(kMaxMessageChars);
    if (text.isEmpty()) {
        return;
    }
    const bool sent = SupportChatChannel::shared()->send(
        {{QStringLiteral("text"), text},
         {QStringLiteral("groupId"), m_options.groupId},
         {QStringLiteral("agentId"), m_options.agentId},
         {QStringLiteral("sentTime"), QDateTime::currentMSecsSinceEpoch()}});
    // The channel refuses when its queue is full. The notice appears as an agent's bubble, and the
    // typed text stays in the field for another try.
    if (!sent) {
        append(true, QStringLiteral("消息发送失败，请稍后重试"));
        return;
    }
    // True also covers a queued message, so the bubble shows that the channel took the text, not
    // that it was delivered.
    inputField->clear();
    append(false, text);
}

void SupportChatViewController::received(const QJsonObject& content) {
    const QString text = textOf(content.value(QStringLiteral("text"))).left(kMaxMessageChars);
    if (!text.isEmpty()) {
        append(true, text);
    }
}

void SupportChatViewController::append(bool fromAgent, const QString& text) {
    m_messages.append({fromAgent, text});
    if (m_rowsLayout) {
        auto* label = new platform::PlainLabel(text, m_rows);
        label->setObjectName(fromAgent ? QStringLiteral("agentMessage")
                                       : QStringLiteral("userMessage"));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setFontNamed(QStringLiteral("Helvetica-light"), 15);
        label->setMargin(8);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, fromAgent ? Qt::white : QColor(0xE8, 0xD9, 0xF7));
        label->setPalette(pal);
        label->setAlignment(fromAgent ? Qt::AlignLeft : Qt::AlignRight);
        label->setAccessibleName((fromAgent ? QStringLiteral("客服：") : QStringLiteral("我：")) +
                                 text);
        // Above the stretch at the end.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, label);
        // The stretch is not a message. With 200 bubbles shown, one more makes count() 202; 202 -
        // 1 = 201 is over the limit, so one row leaves from the top.
        while (m_rowsLayout->count() - 1 > kMaxShownMessages) {
            QLayoutItem* oldest = m_rowsLayout->takeAt(0);
            // takeAt() hands over only the layout item; the label is still a child of m_rows and
            // would stay visible. It is reached through the item, so it has to be deleted first.
            delete oldest->widget();
            delete oldest;
        }
        // The list grows only once the layout has placed the new bubble, a turn or two later:
        // the scroll follows the range as it grows.
        m_followNewest = true;
        messageList->verticalScrollBar()->setValue(messageList->verticalScrollBar()->maximum());
    }
    while (m_messages.size() > kMaxShownMessages) {
        m_messages.removeFirst();
    }
    // Emitted last, when messages() and the list already hold the new entry and have been trimmed.
    Q_EMIT messageShown(fromAgent, text);
}

}  // namespace kits::supportchat
