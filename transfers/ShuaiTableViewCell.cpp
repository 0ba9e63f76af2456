/*
 * Draws one transfer as a fixed-height row, shared by the saved list and the published and taken
 * lists. The constructor builds and places all the views once, from the screen's width; setInfo()
 * then only changes their content. Because tables reuse cells, setInfo() has to overwrite or clear
 * whatever an earlier record left. The occupation label's visibility is separate and stays as
 * setShowsOccupation() last set it.
 */
#include "transfers/ShuaiTableViewCell.h"

#include <QLabel>
#include <QUrl>

#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/DisplayText.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "transfers/TransferRecord.h"
#include "ui/Theme.h"

namespace transfers {

namespace {
constexpr int kAvatar = 50;
constexpr quint32 kRing = ui::theme::kRingGrey;
constexpr quint32 kText = ui::theme::kText;
constexpr quint32 kGrey = ui::theme::kSecondaryText;

platform::PlainLabel* makeLabel(QWidget* parent, const QString& name, qreal size, quint32 colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    return l;
}

QLabel* makeIcon(QWidget* parent, const QString& name, const QRect& frame) {
    auto* icon = new QLabel(parent);
    icon->setObjectName(name);
    icon->setGeometry(frame);
    // The pixmap is stretched to the frame, whatever its own size.
    icon->setScaledContents(true);
    return icon;
}
}  // namespace

ShuaiTableViewCell::ShuaiTableViewCell() : platform::TableViewCell(kIdentifier) {
    setObjectName(kIdentifier);
    setBackgroundColor(Qt::white);
    const int w = platform::Device::screenSize().width();
    QWidget* content = contentView();

    // The ring: one point larger than the avatar on each side.
    auto* ring = new QWidget(content);
    ring->setObjectName(QStringLiteral("avatarRing"));
    // Ring and avatar share the centre (37, 40): 11 + 52 / 2 and 12 + 50 / 2 across, 14 + 26 and
    // 15 + 25 down. The offsets are literals, so changing kAvatar alone leaves the two concentric
    // but moves them off the name's centre.
    ring->setGeometry(11, 14, kAvatar + 2, kAvatar + 2);
    // The colour is padded to six hex digits, as a value with leading zeros would otherwise give a
    // different or invalid colour. The radius is 52 / 2 = 26, which makes a circle. The selector
    // must match the object name set above.
    ring->setStyleSheet(QStringLiteral("#avatarRing{border:2px solid #%1;border-radius:%2px;}")
                            .arg(kRing, 6, 16, QLatin1Char('0'))
                            .arg((kAvatar + 2) / 2));
    // Created after the ring, so it lies above it and covers the inner point of the 2-point
    // border.
    avatarView = new platform::RemoteImageView(content);
    avatarView->setObjectName(QStringLiteral("avatarView"));
    avatarView->setGeometry(12, 15, kAvatar, kAvatar);
    avatarView->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    avatarView->setCornerRadius(kAvatar / 2.0);

    nameLabel = makeLabel(content, QStringLiteral("nameLabel"), 12, kGrey);
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setGeometry(0, 72, 74, 18);  // on the place's line

    catLabel = makeLabel(content, QStringLiteral("catLabel"), 15, kText);
    // Ends before the status beside it, with room between the two.
    catLabel->setGeometry(80, 12, w - 80 - 100 - 8, 22);
    statusLabel = makeLabel(content, QStringLiteral("statusLabel"), 13, kGrey);
    statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLabel->setGeometry(w - 100, 12, 88, 22);

    moneyLabel = new platform::AttributedLabel(content);
    moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    moneyLabel->setGeometry(80, 38, 150, 30);
    houseIcon = makeIcon(content, QStringLiteral("houseIcon"), QRect(240, 46, 18, 18));
    houseIcon->setAccessibleName(QStringLiteral("有房"));  // read with the row
    carIcon = makeIcon(content, QStringLiteral("carIcon"), QRect(264, 46, 18, 18));
    carIcon->setAccessibleName(QStringLiteral("有车"));

    placeLabel = makeLabel(content, QStringLiteral("placeLabel"), 12, kGrey);
    // Ends at w - 110, exactly where the time begins; the time itself ends 12 points from the
    // right edge, like the status.
    placeLabel->setGeometry(80, 72, w - 80 - 110, 18);
    timeLabel = makeLabel(content, QStringLiteral("timeLabel"), 12, kGrey);
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeLabel->setGeometry(w - 110, 72, 98, 18);

    occupationLabel = makeLabel(content, QStringLiteral("occupationLabel"), 12, kGrey);
    occupationLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    occupationLabel->setGeometry(w - 100, 46, 88, 18);
    occupationLabel->hide();

    auto* line = ui::theme::filledView(content, QStringLiteral("line"),
                                       QColor::fromRgb(ui::theme::kHairline));
    // Takes the last point inside the row, so the row height needs no extra space for it.
    line->setGeometry(0, kHeight - 1, w, 1);
}

void ShuaiTableViewCell::setInfo(const QJsonObject& record) {
    const auto field = [&record](const char* key) { return TransferRecord::text(record, key); };
    statusLabel->setText(field("statusname"));
    // The colour is chosen by "status", while the text shown is "statusname". An invalid colour
    // means no special one, and the label falls back to grey.
    const QColor colour = TransferRecord::listStatusColor(field("status"));
    statusLabel->setTextColor(colour.isValid() ? colour : QColor::fromRgb(kGrey));
    // Keeps the colour as looked up, even when invalid, so the grey fallback can be told from a
    // chosen colour.
    statusLabel->setProperty("statusColor", colour);

    QImage placeholder = platform::imageNamed(QStringLiteral("add")).toImage();
    const QString avatar = field("avatar");
    if (avatar.isEmpty()) {
        // The call is made even without an avatar, so that a reused cell's earlier address is
        // replaced.
        avatarView->setImageURL(QUrl(), placeholder);
    } else {
        avatarView->setImageURL(QUrl(avatar), placeholder);
    }
    catLabel->setText(field("catname"));
    timeLabel->setText(TransferRecord::relativeTime(field("ctime")));
    moneyLabel->setRuns(
        {platform::AttributedLabel::run(TransferRecord::wan(field("i_money")),
                                        ui::theme::pointFont(22), ui::theme::kAccent),
         platform::AttributedLabel::run(QStringLiteral(" 万"), ui::theme::pointFont(12),
                                        ui::theme::kAccent)});
    // Only the exact text "1" counts as yes; any other value clears and hides the icon.
    const bool house = field("hashouse") == QLatin1String("1");
    const bool car = field("hascar") == QLatin1String("1");
    houseIcon->setPixmap(house ? platform::imageNamed(QStringLiteral("qxgw_sss_icon_house_y"))
                               : QPixmap());
    houseIcon->setVisible(house);
    carIcon->setPixmap(car ? platform::imageNamed(QStringLiteral("qxgw_sss_icon_car_y"))
                           : QPixmap());
    carIcon->setVisible(car);
    // Unicode direction controls in a name could change the order in which its characters are
    // drawn.
    nameLabel->setText(platform::withoutDirectionControls(field("c_jname")));
    placeLabel->setText(QStringLiteral("%1 %2").arg(field("proname"), field("cityname")));
    // Set even while the label is hidden, so setShowsOccupation() may be called before or after
    // setInfo().
    occupationLabel->setText(TransferRecord::occupationText(field("i_typeid")));
}

void ShuaiTableViewCell::setShowsOccupation(bool shows) {
    occupationLabel->setVisible(shows);
}

}  // namespace transfers
