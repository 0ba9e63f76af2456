/*
 * Draws a notice as a rounded pill that takes its size from its text. setDataModel sets the text,
 * sizes the label and then the pill, and only then lays the cell out, because layoutCell and
 * contentSize both read the pill's size. The base class's name and portrait are hidden again at
 * each layout.
 */
#include "messages/NotificationMessageCell.h"

#include "platform/Device.h"
#include "ui/Theme.h"

namespace messages {

NotificationMessageCell::NotificationMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : kits::im::RCMessageCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("NotificationMessageCell"));
    allowsLongPressMenu = false;
    messageBG = new QWidget(messageContentView);
    messageBG->setObjectName(QStringLiteral("messageBG"));
    messageBG->setAttribute(Qt::WA_StyledBackground);
    messageBG->setStyleSheet(QStringLiteral("#messageBG{background:%1;border-radius:5px;}")
                                 .arg(ui::theme::css(ui::theme::kBlack, 51)));
    title = new QLabel(QStringLiteral("您已经成功向对方提出交换手机号码申请"), messageBG);
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(ui::theme::font(12));
    title->setStyleSheet(QStringLiteral("color:white;"));
    title->adjustSize();
}

void NotificationMessageCell::setDataModel(const kits::im::RCMessage& model, const QString& text) {
    kits::im::RCMessageCell::setDataModel(model);
    title->setText(text);
    title->adjustSize();
    // The 8 extra leave 4 on each side of the label: a label of 180 by 16 gives a pill of 188 by
    // 24.
    messageBG->resize(title->width() + 8, title->height() + 8);
    title->move(4, 4);
    replaceStatusViews();
    layoutCell();
}

// The width does not matter, as the text is not wrapped; the answer fits the text last set.
QSize NotificationMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return messageBG->size();
}

void NotificationMessageCell::layoutCell() {
    // The base layout goes first, so that the changes below have the last word.
    kits::im::RCMessageCell::layoutCell();
    nicknameLabel->clear();
    nicknameLabel->hide();
    portraitImageView->hide();
    // The pill is centred on the screen, whatever the side of the message.
    const int screen = width() > 0 ? width() : platform::Device::screenSize().width();
    // On a cell 375 wide, a pill of 215 starts at 80.
    messageContentView->setGeometry((screen - messageBG->width()) / 2, kMargin, messageBG->width(),
                                    messageBG->height());
    messageBG->move(0, 0);
}

}  // namespace messages
