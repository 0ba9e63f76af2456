/*
 * Builds and fills the activity row that the lists share. The constructor makes the views once and
 * gives most of them frames based on the screen width. setActivity then writes one record into
 * them; since cells are reused, it has to set or clear whatever depends on the record, or the
 * previous row would show through. It also places what depends on the content: the people count,
 * the fee badge and the widths of the time and place. The cell does not handle chat clicks itself:
 * it keeps a tag, and the list connects the button and turns the tag back into a row.
 */
#include "activities/NewAcTableViewCell.h"

#include <QLabel>
#include <QPushButton>

#include "activities/ActivityRecord.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Theme.h"

namespace activities {

namespace {

// Pixels kept free between the time and place labels and the status stamp.
constexpr int kStampGap = 5;

// QWidget has no tag of its own, so the number is kept as a dynamic property, to be read back with
// property("tag").
platform::PlainLabel* rowLabel(QWidget* parent, const QString& name, int tag, qreal size,
                               quint32 colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setProperty("tag", tag);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    return l;
}

}  // namespace

NewAcTableViewCell::NewAcTableViewCell(QWidget* parent)
    : platform::TableViewCell(kIdentifier, parent) {
    setObjectName(QStringLiteral("NewAcTableViewCell"));
    setSelectionStyle(SelectionStyle::None);
    const int w = platform::Device::screenSize().width();
    QWidget* c = contentView();

    typeImage = new QLabel(c);
    typeImage->setObjectName(QStringLiteral("typeImage"));
    typeImage->setProperty("tag", 199);
    typeImage->setScaledContents(true);
    typeImage->setGeometry(15, 14, 20, 20);
    titleLabel = rowLabel(c, QStringLiteral("titleLabel"), 200, 16, ui::theme::kText);
    titleLabel->setGeometry(42, 12, w - 130, 24);
    timeLabel = rowLabel(c, QStringLiteral("timeLabel"), 205, 12, ui::theme::kSecondaryText);
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeLabel->setGeometry(w - 95, 12, 80, 24);

    auto* ring = new QWidget(c);
    ring->setObjectName(QStringLiteral("avatarRing"));
    // The ring is 67 square against the avatar's 65 and starts one pixel further up and left, so
    // it shows evenly all around. The avatar is created after it and therefore lies on top.
    ring->setGeometry(19, 49, 67, 67);
    ring->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: 33px;")
                            .arg(ui::theme::css(ui::theme::kRingGrey)));
    iconImage = new platform::RemoteImageView(c);
    iconImage->setObjectName(QStringLiteral("iconImage"));
    iconImage->setProperty("tag", 206);
    iconImage->setGeometry(20, 50, 65, 65);
    // Half of the 65 pixel side, which turns the square into a circle.
    iconImage->setCornerRadius(32.5);
    iconImage->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    nameLabel = rowLabel(c, QStringLiteral("nameLabel"), 201, 12, ui::theme::kSecondaryText);
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setGeometry(10, 120, 85, 20);

    infoTimeLabel = rowLabel(c, QStringLiteral("infoTimeLabel"), 202, 13, ui::theme::kText);
    infoTimeLabel->setGeometry(105, 48, w - 160, 20);
    infoPlaceLabel = rowLabel(c, QStringLiteral("infoPlaceLabel"), 204, 13, ui::theme::kText);
    infoPlaceLabel->setGeometry(105, 71, w - 160, 20);
    // Gets no frame here, nor does the fee badge: the width follows the number shown, so
    // setActivity places both.
    infoPeopleLabel = new platform::AttributedLabel(c);
    infoPeopleLabel->setObjectName(QStringLiteral("infoPeopleLabel"));
    infoPeopleLabel->setProperty("tag", 203);
    feiLabel = rowLabel(c, QStringLiteral("feiLabel"), 255, 11, ui::theme::kWhite);
    feiLabel->setAlignment(Qt::AlignCenter);
    statusImage = new QLabel(c);
    statusImage->setObjectName(QStringLiteral("statusImage"));
    statusImage->setProperty("tag", 207);
    statusImage->setScaledContents(true);
    statusImage->setGeometry(w - 75, 44, 56, 56);
    // Lets clicks pass through the stamp, so that a tap on it still reaches the row beneath.
    statusImage->setAttribute(Qt::WA_TransparentForMouseEvents);

    chatBtn = new QPushButton(c);
    chatBtn->setObjectName(QStringLiteral("chatBtn"));
    // The button shows an icon and no text, so this name is what a screen reader has to go by.
    chatBtn->setAccessibleName(QStringLiteral("与发起人聊天"));
    chatBtn->setIcon(QIcon(platform::imageNamed(QStringLiteral("qx_city_icon_chat01"))));
    chatBtn->setIconSize(QSize(26, 26));
    chatBtn->setFlat(true);
    chatBtn->setStyleSheet(QStringLiteral("QPushButton { border: 0; background: transparent; }"));
    chatBtn->setGeometry(w - 55, 100, 40, 40);

    auto* line = new QLabel(c);
    line->setObjectName(QStringLiteral("rowLine"));
    line->setPixmap(platform::imageNamed(QStringLiteral("qx_app_line_down")));
    line->setScaledContents(true);
    // Takes the last 8 of the row's 150 pixels, from y 142 down.
    line->setGeometry(0, kHeight - 8, w, 8);
    line->setStyleSheet(
        QStringLiteral("background: %1;").arg(ui::theme::css(ui::theme::kBackground)));
}

void NewAcTableViewCell::setActivity(const QJsonObject& record, int row, const QString& badge) {
    const QString icon = record::categoryIcon(core::jsonText(record, "category"));
    // With no icon for the category the picture is cleared, because a reused cell may still hold
    // the last row's icon.
    typeImage->setPixmap(icon.isEmpty() ? QPixmap() : platform::imageNamed(icon));
    // The icon is the only place the row shows its type.
    typeImage->setAccessibleName(record::categoryText(core::jsonText(record, "category")));
    const QJsonObject organiser = record.value(QLatin1String("userinfo")).toObject();
    const QImage placeholder = platform::imageNamed(QStringLiteral("add")).toImage();
    const QUrl avatar = activities::record::webAddress(core::jsonText(organiser, "avatar"));
    // Without an address the placeholder is set directly, which also replaces the avatar of the
    // row shown before.
    if (avatar.isEmpty()) {
        iconImage->setImage(placeholder);
    } else {
        iconImage->setImageURL(avatar, placeholder);
    }
    titleLabel->setText(core::jsonText(record, "title"));
    nameLabel->setText(core::jsonText(organiser, "nickname"));
    infoTimeLabel->setText(core::jsonText(record, "frienddate"));
    infoPlaceLabel->setText(core::jsonText(record, "address"));
    timeLabel->setText(core::Global::compareCurrentTime(core::jsonText(record, "ctime")));

    const QFont system = ui::theme::systemFont(11);
    // Three runs, so that the number alone takes its own colour.
    infoPeopleLabel->setRuns(
        {platform::AttributedLabel::run(QStringLiteral("邀请 "), system, ui::theme::kText),
         platform::AttributedLabel::run(core::jsonText(record, "num"), system,
                                        record::kNumberColour),
         platform::AttributedLabel::run(QStringLiteral(" 人"), system, ui::theme::kText)});
    infoPeopleLabel->setGeometry(105, 94, 80, 21);
    // The width of 80 was provisional; the label now takes the width of its text, and the fee
    // badge below is placed from that edge.
    infoPeopleLabel->resize(infoPeopleLabel->sizeHint().width(), 21);
    const QString fee = core::jsonText(record, "moneytypename");
    feiLabel->setText(fee);
    // QRect::right() is one less than left plus width, so + 1 gives the real edge and 8 is the
    // gap. A label 60 wide from x 105 has right() 164, and the badge starts at 173.
    feiLabel->setGeometry(infoPeopleLabel->geometry().right() + 1 + 8, 92, 42, 17);
    feiLabel->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; color: white;")
                                .arg(ui::theme::hex(record::feeBadgeColour(fee)).name()));
    // Keeps the colour readable without parsing the style sheet.
    feiLabel->setProperty("colour", ui::theme::hex(record::feeBadgeColour(fee)));

    m_badge = badge;
    statusImage->setPixmap(badge.isEmpty() ? QPixmap() : platform::imageNamed(badge));
    statusImage->setVisible(!badge.isEmpty());
    statusImage->setAccessibleName(record::badgeText(badge));
    // Beside a stamp the time and the place end before it, so a long place shows its "…".
    const int infoRight = badge.isEmpty() ? platform::Device::screenSize().width() - 55
                                          : statusImage->x() - kStampGap;
    // On a screen 375 wide, a row without a stamp lets both labels run to 320, a width of 215.
    // With a stamp at x 300 they stop at 295, a width of 190. Both cases set the width, as a
    // reused cell can change from one to the other.
    for (platform::PlainLabel* info : {infoTimeLabel, infoPlaceLabel}) {
        info->resize(infoRight - info->x(), info->height());
    }
    // The lists subtract kChatTag again to find the row, so row 3 is kept as 1003.
    m_chatTag = kChatTag + row;
    // One's own activity has no organiser to chat with.
    const QString organiserId = core::jsonText(organiser, "userid");
    // A record without an organiser id keeps its button, even if the session's own id is empty too
    // and the two would compare equal.
    chatBtn->setVisible(organiserId.isEmpty() || organiserId != core::Session::shared().userId());
    // A run of these buttons is told apart by whom and what each one is about.
    QStringList subject{nameLabel->text(), titleLabel->text()};
    // A null QString equals an empty one in Qt, so this drops a blank name or title and the join
    // leaves no stray comma.
    subject.removeAll(QString());
    chatBtn->setAccessibleDescription(subject.join(QStringLiteral("，")));
}

}  // namespace activities
