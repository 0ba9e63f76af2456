#include "activities/ActPeopleCell.h"

#include <QLabel>

#include "activities/ActivityRecord.h"
#include "core/JsonText.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Theme.h"

namespace activities {

namespace {

constexpr quint32 kPeopleRing = ui::theme::kRingGrey;
constexpr quint32 kOrganiserBadge = ui::theme::kOrganiserOrange;

}  // namespace

ActPeopleCell::ActPeopleCell(QWidget* parent) : platform::TableViewCell(kIdentifier, parent) {
    setObjectName(QStringLiteral("ActPeopleCell"));
    setSelectionStyle(SelectionStyle::None);
    const int w = platform::Device::screenSize().width();
    QWidget* content = contentView();
    m_ring = new QWidget(content);
    m_ring->setObjectName(QStringLiteral("avatarRing"));
    m_ring->setGeometry(14, 14, 54, 54);
    m_ring->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: 27px;")
                              .arg(ui::theme::hex(kPeopleRing).name()));
    avatarImage = new platform::RemoteImageView(content);
    avatarImage->setObjectName(QStringLiteral("avatarImage"));
    avatarImage->setGeometry(15, 15, 52, 52);
    avatarImage->setCornerRadius(26);
    avatarImage->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    nameLabel = new platform::PlainLabel(content);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setFont(ui::theme::font(14));
    nameLabel->setTextColor(ui::theme::kText);
    // A long name is cut to its room with "…", never mid-character.
    nameLabel->setElidesTail(true);
    flag = new platform::PlainLabel(QStringLiteral("发起人"), content);
    flag->setObjectName(QStringLiteral("flag"));
    flag->setFont(ui::theme::font(12));
    flag->setAlignment(Qt::AlignCenter);
    flag->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 3px;")
                            .arg(ui::theme::hex(kOrganiserBadge).name()));
    messageButton = new QLabel(content);
    messageButton->setObjectName(QStringLiteral("messageButton"));
    messageButton->setPixmap(platform::imageNamed(QStringLiteral("qx_city_icon_chat01")));
    messageButton->setScaledContents(true);
    messageButton->setGeometry(w - 53, 28, 26, 26);
    auto* line = new QLabel(content);
    line->setObjectName(QStringLiteral("cellLine"));
    line->setPixmap(platform::imageNamed(QStringLiteral("qx_app_line_down")));
    line->setScaledContents(true);
    line->setGeometry(15, 81, w - 15, 1);
    for (QWidget* part : content->findChildren<QWidget*>()) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void ActPeopleCell::setPerson(const QJsonObject& person, bool organiser) {
    const QImage placeholder = platform::imageNamed(QStringLiteral("add")).toImage();
    const QUrl url = record::webAddress(core::jsonText(person, "avatar"));
    if (url.isEmpty()) {
        avatarImage->setImage(placeholder);
    } else {
        avatarImage->setImageURL(url, placeholder);
    }
    nameLabel->setText(core::jsonText(person, "nickname"));
    nameLabel->setGeometry(75, 31, 150, 21);
    nameLabel->resize(qMin(nameLabel->sizeHint().width(), 150), 21);
    if (nameLabel->width() > 100) {
        nameLabel->setGeometry(75, 31, 100, 21);
    }
    flag->setGeometry(nameLabel->geometry().right() + 1 + 8, 30, 50, 21);
    flag->setVisible(organiser);
    setAccessibleName(nameLabel->text());
}

}  // namespace activities
