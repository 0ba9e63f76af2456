/*
 * Builds the head of an activity from child views and fills them from one record. The constructor
 * creates the views once; setRecord then gives most of them geometry, text and colour, with the
 * lookups in activities::record choosing what fits the category and the fee. The time and place
 * labels get their text here but no geometry, so the owning screen has to place them. The band's
 * colour lives in its palette with a copy in the "colour" property, and setBandColour writes both.
 */
#include "activities/ActivityHeader.h"

#include <QLabel>

#include "activities/ActivityRecord.h"
#include "core/JsonText.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace activities {

namespace {

// The label is parented to the widget passed in, which deletes it, so callers keep a plain
// pointer.
platform::PlainLabel* headerLabel(QWidget* parent, const QString& name, qreal size,
                                  quint32 colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    return l;
}

}  // namespace

QColor ActivityHeader::defaultBandColour() {
    return ui::theme::hex(ui::theme::kAccent);
}

ActivityHeader::ActivityHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("activityHeader"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    band = ui::theme::filledView(this, QStringLiteral("categoryBand"), defaultBandColour());
    band->setProperty("tag", kBandTag);
    typeIcon = new QLabel(this);
    typeIcon->setObjectName(QStringLiteral("typeIcon"));
    typeIcon->setScaledContents(true);
    infoTitleLabel = headerLabel(this, QStringLiteral("infoTitleLabel"), 16, ui::theme::kText);
    timeLabel = headerLabel(this, QStringLiteral("timeLabel"), 13, ui::theme::kSecondaryText);
    timeLabel->setProperty("tag", kTimeTag);
    infoPeopleLabel = new platform::AttributedLabel(this);
    infoPeopleLabel->setObjectName(QStringLiteral("infoPeopleLabel"));
    feeBadge = headerLabel(this, QStringLiteral("feeBadge"), 11, ui::theme::kWhite);
    feeBadge->setProperty("tag", kFeeTag);
    feeBadge->setAlignment(Qt::AlignCenter);
    infoPlaceLabel =
        headerLabel(this, QStringLiteral("infoPlaceLabel"), 13, ui::theme::kSecondaryText);
    // One line each: a long title or address is cut with "…".
    infoTitleLabel->setElidesTail(true);
    infoPlaceLabel->setElidesTail(true);
}

void ActivityHeader::setBandColour(const QColor& colour) {
    QPalette p = band->palette();
    p.setColor(QPalette::Window, colour);
    band->setPalette(p);
    band->setProperty("colour", colour);
}

QColor ActivityHeader::bandColour() const {
    return band->palette().color(QPalette::Window);
}

void ActivityHeader::setRecord(const QJsonObject& record) {
    // With no width yet, 375 stands in; otherwise the title's width below, w - 53, would be
    // negative. At 375 the title is 322 wide and ends 15 short of the right edge.
    const int w = width() > 0 ? width() : 375;
    const QString category = core::jsonText(record, "category");
    band->setGeometry(0, 0, 5, kHeight);
    // A category outside the table skips this, so the band keeps its present colour, which may be
    // that of an earlier record or one set through setBandColour.
    if (const std::optional<quint32> colour = record::categoryColour(category)) {
        setBandColour(ui::theme::hex(*colour));
    }
    const QString icon = record::categoryIcon(category);
    typeIcon->setGeometry(12, 12, 20, 20);
    // The empty pixmap clears the icon left by an earlier record.
    typeIcon->setPixmap(icon.isEmpty() ? QPixmap() : platform::imageNamed(icon));
    typeIcon->setVisible(!icon.isEmpty());

    infoTitleLabel->setText(core::jsonText(record, "title"));
    infoTitleLabel->setGeometry(38, 10, w - 53, 24);
    timeLabel->setText(core::jsonText(record, "frienddate"));
    infoPlaceLabel->setText(core::jsonText(record, "address"));

    const QFont system = ui::theme::systemFont(13);
    infoPeopleLabel->setRuns(
        {platform::AttributedLabel::run(QStringLiteral("邀请 "), system, ui::theme::kText),
         platform::AttributedLabel::run(core::jsonText(record, "num"), system,
                                        record::kNumberColour),
         platform::AttributedLabel::run(QStringLiteral(" 人"), system, ui::theme::kText)});
    infoPeopleLabel->setGeometry(38, 45, 80, 21);
    // The width of 80 is only provisional: the label shrinks or grows to its text, because the
    // badge is placed from its right edge.
    infoPeopleLabel->resize(infoPeopleLabel->sizeHint().width(), 21);

    const QString fee = core::jsonText(record, "moneytypename");
    feeBadge->setText(fee);
    // QRect::right() is left + width - 1, hence the + 1 before the gap of 8. A people label 60
    // wide has right() at 97 and puts the badge at 106.
    feeBadge->setGeometry(infoPeopleLabel->geometry().right() + 1 + 8, 47, 42, 17);
    feeBadge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; color: white;")
                                .arg(ui::theme::hex(record::feeBadgeColour(fee)).name()));
    // In the style sheet the colour is only text; the property holds it as a QColor.
    feeBadge->setProperty("colour", ui::theme::hex(record::feeBadgeColour(fee)));
}

}  // namespace activities
