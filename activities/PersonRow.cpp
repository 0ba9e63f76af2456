/*
 * Builds a participant's row once and refills it for each person. The constructor creates the
 * parts; setPerson() loads the picture and places the name and badge, whose positions depend on
 * the text. The chat icon and separator depend on the row's width instead, so layOut() places them
 * after each resize or change of inset.
 */
#include "activities/PersonRow.h"

#include <QLabel>

#include "activities/ActivityRecord.h"
#include "core/JsonText.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RoundImageView.h"
#include "ui/Theme.h"
#include "ui/Views.h"

namespace activities {

namespace {

constexpr quint32 kOrganiserBadge = ui::theme::kOrganiserOrange;

}  // namespace

PersonRow::PersonRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PersonRow"));
    avatarImage = ui::views::avatar(this, QStringLiteral("avatarImage"), QRect(15, 15, 52, 52));
    ui::views::ring(avatarImage);
    nameLabel = new platform::PlainLabel(this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setFont(ui::theme::font(14));
    nameLabel->setTextColor(ui::theme::kText);
    // A long name is cut to its room with "…", never mid-character.
    nameLabel->setElidesTail(true);
    flag = new platform::PlainLabel(QStringLiteral("发起人"), this);
    flag->setObjectName(QStringLiteral("flag"));
    flag->setFont(ui::theme::font(12));
    flag->setAlignment(Qt::AlignCenter);
    flag->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 3px;")
                            .arg(ui::theme::hex(kOrganiserBadge).name()));
    messageButton = new QLabel(this);
    messageButton->setObjectName(QStringLiteral("messageButton"));
    messageButton->setPixmap(platform::imageNamed(QStringLiteral("qx_city_icon_chat01")));
    messageButton->setScaledContents(true);
    line = new QLabel(this);
    line->setObjectName(QStringLiteral("line"));
    line->setPixmap(platform::imageNamed(QStringLiteral("qx_app_line_down")));
    line->setScaledContents(true);
    // Must come after the last part is created, since it reaches only children that exist by now.
    // Mouse events then pass through the parts to the row.
    for (QWidget* part : findChildren<QWidget*>()) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void PersonRow::setPerson(const QJsonObject& person, bool organiser) {
    const QPixmap placeholder = platform::imageNamed(QStringLiteral("add"));
    const QUrl url = record::webAddress(core::jsonText(person, "avatar"));
    if (url.isEmpty()) {
        avatarImage->setImage(placeholder);
    } else {
        avatarImage->setImageURL(url, placeholder);
    }
    nameLabel->setText(core::jsonText(person, "nickname"));
    nameLabel->setGeometry(75, 33, 150, 21);
    // The label shrinks to its text so the badge can follow it, and ends at most 100 wide: a name
    // needing 60 keeps 60, one needing 130 is cut to 100.
    nameLabel->resize(qMin(nameLabel->sizeHint().width(), 150), 21);
    if (nameLabel->width() > 100) {
        nameLabel->setGeometry(75, 33, 100, 21);
    }
    // QRect::right() is one less than x plus width, hence the + 1 before the gap of 8. A 60-wide
    // name ends at 135 and the badge starts at 143.
    flag->setGeometry(nameLabel->geometry().right() + 1 + 8, 31, 50, 21);
    flag->setVisible(organiser);
}

void PersonRow::setLineInset(int x) {
    m_lineInset = x;
    // A new inset brings no resize event, so the separator is placed again here.
    layOut();
}

void PersonRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void PersonRow::layOut() {
    const int w = width();
    messageButton->setGeometry(w - 53, 28, 26, 26);
    line->setGeometry(m_lineInset, kHeight - 1, w - m_lineInset, 1);
}

}  // namespace activities
