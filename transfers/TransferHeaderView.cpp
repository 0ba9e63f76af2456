/*
 * Builds the head of a transfer's detail at fixed coordinates and puts a record's fields into it.
 * The constructor creates the child views once, from the screen's width; later calls just change
 * their contents, so a fill never moves anything. Three separate calls feed it: the avatar, the
 * record's texts and the status. Each touches its own views, so they may come in any order. Field
 * reading and money, time and status rules come from TransferRecord.
 */
#include "transfers/TransferHeaderView.h"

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

// Diameter of the avatar. The ring is drawn 2 wider, and half of each size is its corner radius:
// 25 for the picture, 26 for the ring.
constexpr int kHeaderAvatar = 50;
constexpr quint32 kCounterNumber = ui::theme::kWarningRed;

platform::PlainLabel* headerLabel(QWidget* parent, const QString& name, qreal size,
                                  quint32 colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    // Names and places from other users may be any length: one line, cut with "…".
    l->setElidesTail(true);
    return l;
}

// Makes the two runs of one counter, title in the text colour and number in kCounterNumber, at one
// font size so that they read as a single line.
QList<platform::AttributedLabel::Run> counterRuns(const QString& title, const QString& number) {
    return {platform::AttributedLabel::run(title, ui::theme::font(14), ui::theme::kText),
            platform::AttributedLabel::run(number, ui::theme::font(14), kCounterNumber)};
}

}  // namespace

TransferHeaderView::TransferHeaderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titleBG"));
    // A plain QWidget paints no background of its own; with this flag it fills itself with the
    // palette's Window colour, set to white just below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // The width comes from the screen, not from the parent, and nothing here lays the children out
    // again. On a 375 wide screen the status and the time both end at 363, 12 from the edge.
    const int w = platform::Device::screenSize().width();
    resize(w, kHeight);

    auto* ring = new QWidget(this);
    ring->setObjectName(QStringLiteral("avatarRing"));
    ring->setGeometry(14, 14, kHeaderAvatar + 2, kHeaderAvatar + 2);
    ring->setStyleSheet(QStringLiteral("#avatarRing{border:2px solid %1;border-radius:%2px;}")
                            .arg(ui::theme::css(ui::theme::kRingGrey))
                            .arg((kHeaderAvatar + 2) / 2));
    // Created after the ring, so it is stacked above it. It starts 1 inside the ring's edge and
    // covers the inner half of the 2px border, leaving a thin grey rim.
    avatar = new platform::RemoteImageView(this);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setGeometry(15, 15, kHeaderAvatar, kHeaderAvatar);
    avatar->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    avatar->setCornerRadius(kHeaderAvatar / 2.0);

    name = headerLabel(this, QStringLiteral("publisherName"), 12, ui::theme::kSecondaryText);
    name->setAlignment(Qt::AlignCenter);
    name->setGeometry(0, 74, 80, 20);  // on the place's line
    catname = headerLabel(this, QStringLiteral("catname"), 16, ui::theme::kText);
    catname->setGeometry(85, 12, w - 85 - 90, 24);
    statusLabel = headerLabel(this, QStringLiteral("statusLabel"), 13, ui::theme::kSecondaryText);
    statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLabel->setGeometry(w - 100, 12, 88, 24);
    money = new platform::AttributedLabel(this);
    money->setObjectName(QStringLiteral("money"));
    money->setGeometry(85, 40, 170, 30);
    time = headerLabel(this, QStringLiteral("timeLabel"), 12, ui::theme::kSecondaryText);
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    time->setGeometry(w - 110, 46, 98, 18);
    place = headerLabel(this, QStringLiteral("place"), 13, ui::theme::kSecondaryText);
    place->setGeometry(85, 74, w - 100, 20);

    ui::theme::filledView(this, QStringLiteral("counterLine"), ui::theme::hex(ui::theme::kHairline))
        ->setGeometry(0, 104, w, 1);
    snum = new platform::AttributedLabel(this);
    snum->setObjectName(QStringLiteral("snum"));
    snum->setAlignment(Qt::AlignCenter);
    // The counters fill the strip from 105 to 150, which is kHeight. The right one takes w - w /
    // 2, so an odd width loses no pixel: 375 splits into 187 and 188.
    snum->setGeometry(0, 105, w / 2, 45);
    viewnum = new platform::AttributedLabel(this);
    viewnum->setObjectName(QStringLiteral("viewnum"));
    viewnum->setAlignment(Qt::AlignCenter);
    viewnum->setGeometry(w / 2, 105, w - w / 2, 45);
}

void TransferHeaderView::setAvatar(const QString& url) {
    const QImage placeholder = platform::imageNamed(QStringLiteral("add")).toImage();
    avatar->setImageURL(url.isEmpty() ? QUrl() : QUrl(url), placeholder);
}

void TransferHeaderView::fill(const QJsonObject& record) {
    const auto field = [&record](const char* key) { return TransferRecord::text(record, key); };
    catname->setText(field("catname"));
    time->setText(TransferRecord::relativeTime(field("ctime")));
    // The publisher's name is text typed by a user, so direction controls, which could reorder the
    // characters shown, are taken out first.
    name->setText(platform::withoutDirectionControls(field("c_jname")));
    snum->setRuns(counterRuns(QStringLiteral("转单数 "), field("snum")));
    viewnum->setRuns(counterRuns(QStringLiteral("查看数 "), field("viewnum")));
    // Amount and unit are separate runs so that the number can be larger than its unit. An i_money
    // of "5000000" reads "5.00 万"; an absent one reads "0.00 万".
    money->setRuns({platform::AttributedLabel::run(TransferRecord::wan(field("i_money")),
                                                   ui::theme::pointFont(22), ui::theme::kAccent),
                    platform::AttributedLabel::run(QStringLiteral(" 万"), ui::theme::pointFont(12),
                                                   ui::theme::kAccent)});
    // Both names go into one arg call, which replaces the markers in a single pass: a "%2" inside
    // the province's name would stay as it is.
    place->setText(QStringLiteral("%1 %2").arg(field("proname"), field("cityname")));
}

void TransferHeaderView::showStatus(const QString& status) {
    // Status 20 has a look with an empty text, so it clears the label, while a status without a
    // look leaves the old text and colour.
    if (const auto look = TransferRecord::detailStatus(status)) {
        statusLabel->setText(look->text);
        statusLabel->setTextColor(look->colour);
    }
}

}  // namespace transfers
