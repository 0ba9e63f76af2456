#include "messages/GetPhontCell.h"

#include <QMouseEvent>

#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "ui/Theme.h"

namespace messages {

GetPhontCell::GetPhontCell(const QString& reuseIdentifier, QWidget* parent)
    : kits::im::RCMessageCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("GetPhontCell"));
    allowsLongPressMenu = false;
    messageBG = new QWidget(messageContentView);
    messageBG->setObjectName(QStringLiteral("messageBG"));
    // The card is 200 wide; the phone circle reaches past it to 235 and must not be clipped.
    messageBG->setGeometry(0, 0, 235, 60);
    auto* bar = new QWidget(messageBG);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background:white;border-radius:5px;"));
    bar->setGeometry(0, 15, 230, 30);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    title = new QLabel(messageBG);
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    // An installed font: the number must end before the phone circle at 175.
    title->setFont(ui::theme::installedFont(14));
    QPalette ink = title->palette();
    ink.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(ink);
    title->setGeometry(5, 15, 200, 30);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* circle = new QWidget(messageBG);
    circle->setAttribute(Qt::WA_StyledBackground);
    circle->setStyleSheet(QStringLiteral("background:white;border-radius:30px;"));
    circle->setGeometry(175, 0, 60, 60);
    circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    v2_btn = new QPushButton(messageBG);
    v2_btn->setObjectName(QStringLiteral("v2_btn"));
    v2_btn->setAccessibleName(QStringLiteral("对方手机号"));
    v2_btn->setFlat(true);
    v2_btn->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    v2_btn->setIcon(QIcon(platform::imageNamed(QStringLiteral("qx_ui_phonenormal"))));
    v2_btn->setIconSize(QSize(52, 52));
    v2_btn->setGeometry(179, 4, 52, 52);
    // The icon has no action of its own: the tap goes to the cell.
    v2_btn->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GetPhontCell::setDataModel(const kits::im::RCMessage& model, const QString& number) {
    kits::im::RCMessageCell::setDataModel(model);
    title->setText(QStringLiteral("对方手机号: %1").arg(number));
    replaceStatusViews();
    layoutCell();
}

QSize GetPhontCell::contentSize(int width) const {
    Q_UNUSED(width);
    return {235, 60};
}

void GetPhontCell::layoutCell() {
    kits::im::RCMessageCell::layoutCell();
    nicknameLabel->clear();
    const int screen = width() > 0 ? width() : platform::Device::screenSize().width();
    messageContentView->setGeometry((screen - 235) / 2 - 20, 20, 235, 60);
}

void GetPhontCell::mouseReleaseEvent(QMouseEvent* event) {
    kits::im::RCMessageCell::mouseReleaseEvent(event);
    btnclick();
}

void GetPhontCell::btnclick() {
    if (auto* d = delegateuser.get(); d && d->answersPhoneBack()) {
        d->PhoneBack();
    }
}

}  // namespace messages
