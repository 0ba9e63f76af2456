/*
 * Builds a card of fixed size with a question and two buttons, and hands each click to the
 * delegate together with both buttons. A click does not change the card's look by itself: the
 * buttons turn grey through the static setAnswered, called by setDataModel for status 1 or by
 * whoever was given the two pointers. Recycling and setDataModel put the look back, so an answered
 * state does not carry over to another message.
 */
#include "messages/phonMessageCell.h"
#include "platform/PlainLabel.h"

#include <QLabel>

#include "ui/Theme.h"

namespace messages {

namespace {
// A button of the card: white text on its colour, the outer corner rounded.
QString buttonStyle(quint32 colour, const char* corner) {
    return QStringLiteral("background:%1;color:white;border:none;%2")
        .arg(ui::theme::css(colour), QLatin1String(corner));
}
const char* const kAgreeCorner = "border-bottom-left-radius:5px;";
const char* const kRejectCorner = "border-bottom-right-radius:5px;";
}  // namespace

phonMessageCell::phonMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : kits::im::RCMessageCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("phonMessageCell"));
    allowsLongPressMenu = false;
    messageBG = new QWidget(messageContentView);
    // The style sheet below selects by this name, which keeps the white background and border off
    // the label and buttons inside.
    messageBG->setObjectName(QStringLiteral("messageBG"));
    messageBG->setAttribute(Qt::WA_StyledBackground);
    messageBG->setStyleSheet(
        QStringLiteral("#messageBG{background:white;border:0.5px solid %1;border-radius:5px;}")
            .arg(ui::theme::css(ui::theme::kPanelGrey)));
    // The buttons fill the lower edge exactly: 53 + 30 = 83 is the card's height and 93 + 93 = 186
    // its width. contentSize returns the same pair, so these numbers have to change together.
    messageBG->setGeometry(0, 0, 186, 83);
    auto* label =
        new platform::PlainLabel(QStringLiteral("我想要和您交换手机号，您是否同意"), messageBG);
    label->setObjectName(QStringLiteral("questionLabel"));
    label->setWordWrap(true);
    label->setFont(ui::theme::font(14));
    label->setGeometry(8, 8, 171, 40);
    agree = new QPushButton(QStringLiteral("同意"), messageBG);
    agree->setObjectName(QStringLiteral("agree"));
    agree->setFont(ui::theme::plainFont(14));
    agree->setGeometry(0, 53, 93, 30);
    reject = new QPushButton(QStringLiteral("拒绝"), messageBG);
    reject->setObjectName(QStringLiteral("reject"));
    reject->setFont(ui::theme::plainFont(14));
    reject->setGeometry(93, 53, 93, 30);
    // Both buttons must exist by now, since setButtonsReady uses them without a null test.
    setButtonsReady();
    connect(agree, &QPushButton::clicked, this, &phonMessageCell::agreePhone);
    connect(reject, &QPushButton::clicked, this, &phonMessageCell::rejectPhone);
}

void phonMessageCell::setButtonsReady() {
    agree->setStyleSheet(buttonStyle(ui::theme::kAccent, kAgreeCorner));
    reject->setStyleSheet(buttonStyle(ui::theme::kRefuseRed, kRejectCorner));
    agree->setEnabled(true);
    reject->setEnabled(true);
}

// Needs no card, only the buttons, and skips a null one, so a delegate can call it with the
// pointers it received. Disabling them also stops a second click from sending another answer.
void phonMessageCell::setAnswered(QPushButton* agreeButton, QPushButton* rejectButton) {
    for (QPushButton* button : {agreeButton, rejectButton}) {
        if (button) {
            button->setStyleSheet(buttonStyle(ui::theme::kPlaceholderGrey, ""));
            button->setEnabled(false);
        }
    }
}

void phonMessageCell::setDataModel(const kits::im::RCMessage& model, int buttonstatus) {
    kits::im::RCMessageCell::setDataModel(model);
    // A recycled card takes its look from its own message only.
    if (buttonstatus == 1) {
        setAnswered(agree, reject);
    } else {
        setButtonsReady();
    }
}

void phonMessageCell::prepareForReuse() {
    kits::im::RCMessageCell::prepareForReuse();
    // The one-argument setDataModel inherited from the base does not touch the buttons, so for a
    // card filled that way this reset is what clears an earlier answered look.
    setButtonsReady();
}

QSize phonMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return {186, 83};
}

void phonMessageCell::layoutCell() {
    kits::im::RCMessageCell::layoutCell();
    // Only received requests are drawn with this card.
    const bool own = model().content && isSent();
    messageBG->setVisible(!own);
    if (own) {
        // Comes after the base layout so that the zero size has the last word.
        messageContentView->setGeometry(0, 0, 0, 0);
    }
}

// Runs the delegate only if it declares that it answers, which the interface denies by default.
// With no delegate, or one that declines, the click does nothing and both buttons stay enabled.
void phonMessageCell::agreePhone() {
    if (auto* d = delegateuser.get(); d && d->answersAgreePhoneBack()) {
        d->agreePhoneBack(agree, reject);
    }
}

void phonMessageCell::rejectPhone() {
    if (auto* d = delegateuser.get(); d && d->answersRejectPhoneBack()) {
        d->rejectPhoneBack(agree, reject);
    }
}

}  // namespace messages
