/*
 * Lays out one row once, in the constructor, at fixed positions worked out from the row height and
 * the screen width. The texts, the avatar picture, the choice mark and what a tap on the message
 * button does are not set here; the public fields are there for the code that fills the row. The
 * one behaviour the cell has of its own is changing the chat icon while the button is held down.
 */
#include "transfers/ChooseTableViewCell.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Theme.h"

namespace transfers {

namespace {
constexpr int kChooseAvatar = 50;

platform::PlainLabel* chooseLabel(QWidget* parent, const QString& name, qreal size,
                                  quint32 colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    return l;
}
}  // namespace

// The width comes from the screen, not from the cell, and nothing here places the views again, so
// a later change of width does not move them. On a 375 wide screen the name ends at 40 + 65 + 130
// = 235, just where the step label begins (375 - 140).
ChooseTableViewCell::ChooseTableViewCell() : platform::TableViewCell(kIdentifier) {
    setObjectName(kIdentifier);
    setBackgroundColor(Qt::white);
    const int w = platform::Device::screenSize().width();
    QWidget* content = contentView();
    selectImageView = new QLabel(content);
    selectImageView->setObjectName(QStringLiteral("selectImageView"));
    selectImageView->setScaledContents(true);
    selectImageView->setGeometry(12, (kHeight - 22) / 2, 22, 22);

    backView = new QWidget(content);
    backView->setObjectName(QStringLiteral("backView"));
    backView->setGeometry(40, 0, 200, kHeight);
    auto* ring = new QWidget(backView);
    ring->setObjectName(QStringLiteral("avatarRing"));
    // The ring is 2 larger than the avatar and starts 1 further up and left: with a height of 89
    // it sits at y 18 and the picture at y 19. It is made first so that the avatar is stacked over
    // it.
    ring->setGeometry(4, (kHeight - kChooseAvatar) / 2 - 1, kChooseAvatar + 2, kChooseAvatar + 2);
    ring->setStyleSheet(QStringLiteral("#avatarRing{border:2px solid %1;border-radius:%2px;}")
                            .arg(ui::theme::css(ui::theme::kRingGrey))
                            .arg((kChooseAvatar + 2) / 2));
    avatarImageView = new platform::RemoteImageView(backView);
    avatarImageView->setObjectName(QStringLiteral("avatarImageView"));
    avatarImageView->setGeometry(5, (kHeight - kChooseAvatar) / 2, kChooseAvatar, kChooseAvatar);
    avatarImageView->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    avatarImageView->setCornerRadius(kChooseAvatar / 2.0);
    nameLabel = chooseLabel(backView, QStringLiteral("nameLabel"), 15, ui::theme::kText);
    nameLabel->setGeometry(65, 18, 130, 22);
    tTime = chooseLabel(backView, QStringLiteral("tTime"), 12, ui::theme::kSecondaryText);
    tTime->setGeometry(65, 48, 130, 20);

    status = chooseLabel(content, QStringLiteral("status"), 13, ui::theme::kSecondaryText);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->setGeometry(w - 140, 0, 70, kHeight);
    messageButton = new QPushButton(content);
    messageButton->setObjectName(QStringLiteral("messageButton"));
    messageButton->setAccessibleName(QStringLiteral("发消息"));
    messageButton->setFlat(true);
    messageButton->setIcon(QIcon(platform::imageNamed(QStringLiteral("qx_city_icon_chat01"))));
    messageButton->setIconSize(QSize(32, 32));
    messageButton->setStyleSheet(QStringLiteral("QPushButton{border:0;background:transparent;}"));
    messageButton->setGeometry(w - 60, (kHeight - 44) / 2, 44, 44);
    // Qt also sends released when the pointer is dragged off the button, so the held icon does not
    // stay behind after an abandoned press.
    connect(messageButton, &QPushButton::pressed, this, [this] {
        messageButton->setIcon(QIcon(platform::imageNamed(QStringLiteral("qx_city_icon_chat02"))));
    });
    connect(messageButton, &QPushButton::released, this, [this] {
        messageButton->setIcon(QIcon(platform::imageNamed(QStringLiteral("qx_city_icon_chat01"))));
    });
    ui::theme::filledView(content, QStringLiteral("line"), ui::theme::hex(ui::theme::kHairline))
        ->setGeometry(0, kHeight - 1, w, 1);
}

}  // namespace transfers
