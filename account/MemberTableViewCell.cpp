/*
 * Lays out one fixed-height list row and fills it from a JSON record. The constructor builds the
 * child views once, setInfo rewrites their contents each time the row is reused, and resizeEvent
 * places them from the current width. The row index given to setInfo is kept and sent back by the
 * chat button, so the receiver can look the record up in its own list.
 */
#include "account/MemberTableViewCell.h"

#include <QIcon>
#include <QPushButton>
#include <QUrl>

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/AttributedLabel.h"
#include "platform/DisplayText.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Theme.h"

namespace account {

const QString MemberTableViewCell::kIdentifier = QStringLiteral("MemberTableViewCell");

namespace {

// Gives the picture as a QImage, the form the avatar view takes. It serves the fresh cell, a
// record without an avatar, and the call that loads one from a URL.
QImage defaultAvatar() {
    return platform::imageNamed(QStringLiteral("qx_icon_avatar_default")).toImage();
}

}  // namespace

MemberTableViewCell::MemberTableViewCell(QWidget* parent) : TableViewCell(kIdentifier, parent) {
    setObjectName(kIdentifier);
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    userAvg = new platform::RemoteImageView(content);
    userAvg->setObjectName(QStringLiteral("userAvg"));
    userAvg->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    userAvg->setImage(defaultAvatar());
    userAvg->setAccessibleName(QStringLiteral("头像"));

    username = new platform::PlainLabel(content);
    username->setObjectName(QStringLiteral("username"));
    username->setFont(ui::theme::font(15));
    username->setTextColor(ui::theme::kText);
    jointime = new platform::PlainLabel(content);
    jointime->setObjectName(QStringLiteral("jointime"));
    jointime->setFont(ui::theme::font(12));
    jointime->setTextColor(ui::theme::kSecondaryText);
    num = new platform::PlainLabel(content);
    num->setObjectName(QStringLiteral("num"));
    num->setFont(ui::theme::font(12));
    num->setTextColor(ui::theme::kSecondaryText);
    // No font or colour is set here, unlike the plain labels: the amount and its unit differ in
    // size, so setInfo gives each run its own.
    money = new platform::AttributedLabel(content);
    money->setObjectName(QStringLiteral("money"));
    money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalMoney = new platform::PlainLabel(content);
    totalMoney->setObjectName(QStringLiteral("totalMoney"));
    totalMoney->setFont(ui::theme::font(12));
    totalMoney->setTextColor(ui::theme::kSecondaryText);
    totalMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    sendMsg = new QPushButton(content);
    sendMsg->setObjectName(QStringLiteral("sendMsg"));
    sendMsg->setAccessibleName(QStringLiteral("发消息"));
    sendMsg->setFlat(true);
    QIcon icon;
    icon.addPixmap(platform::imageNamed(QStringLiteral("qx_city_icon_chat01")), QIcon::Normal);
    // QIcon uses the Active pixmap while the pointer is over the button, and the Normal one
    // otherwise.
    icon.addPixmap(platform::imageNamed(QStringLiteral("qx_city_icon_chat02")), QIcon::Active);
    sendMsg->setIcon(icon);
    sendMsg->setIconSize(QSize(44, 44));
    sendMsg->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The lambda reads m_row at the click, not at construction, so one connection stays right
    // however often the cell is reused. Before the first setInfo it would send -1.
    connect(sendMsg, &QPushButton::clicked, this, [this] { Q_EMIT sendMsgTapped(m_row); });
}

// Both avatar branches set a picture, because skipping the empty case would leave the previous
// partner's face in a reused cell. The same holds for the texts, which are set without conditions.
void MemberTableViewCell::setInfo(const QJsonObject& record, int row) {
    m_row = row;
    const QString avatar = core::jsonText(record.value(QStringLiteral("avatar")));
    if (avatar.isEmpty()) {
        userAvg->setImage(defaultAvatar());
    } else {
        userAvg->setImageURL(QUrl(avatar), defaultAvatar());
    }
    username->setText(platform::withoutDirectionControls(
        core::jsonText(record.value(QStringLiteral("nickname")))));
    // Each row's "发消息" says whom it writes to.
    sendMsg->setAccessibleDescription(username->text());
    jointime->setText(
        core::Global::compareCurrentTime(core::jsonText(record.value(QStringLiteral("ctime")))));
    num->setText(
        QStringLiteral("报单量 %1").arg(core::jsonText(record.value(QStringLiteral("num")))));
    const QString amount = core::Global::countNumAndChangeformat(
        core::jsonText(record.value(QStringLiteral("money"))));
    // The amount is drawn at size 20 and the unit at 14, both in the same red. The unit's leading
    // space separates the two runs.
    money->setRuns(
        {platform::AttributedLabel::run(amount, ui::theme::font(20), kMoneyColor),
         platform::AttributedLabel::run(QStringLiteral(" 元"), ui::theme::font(14), kMoneyColor)});
    totalMoney->setText(core::jsonText(record.value(QStringLiteral("total"))));
}

void MemberTableViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // With w = 375 the texts start at 75 and are 110 wide, ending at 185 where the money column
    // begins. That column ends at 313, and the button spans 319 to 363. The texts take what the
    // fixed columns leave, so a width of 265 would give them nothing.
    const int w = width();
    userAvg->setGeometry(15, (kHeight - kAvatarSize) / 2, kAvatarSize, kAvatarSize);
    // Half the side length turns the square avatar into a circle.
    userAvg->setCornerRadius(kAvatarSize / 2.0);
    username->setGeometry(75, 12, w - 75 - 190, 22);
    jointime->setGeometry(75, 35, w - 75 - 190, 16);
    num->setGeometry(75, 54, w - 75 - 190, 16);
    money->setGeometry(w - 190, 12, 128, 28);
    totalMoney->setGeometry(w - 190, 44, 128, 18);
    // Centred by height: (80 - 44) / 2 puts the button 18 from the top. The avatar above is
    // centred the same way, at 15.
    sendMsg->setGeometry(w - 56, (kHeight - 44) / 2, 44, 44);
}

}  // namespace account
