/*
 * Lays out the fixed views of a product row once, in the constructor, from the screen width, and
 * then refills those same views from whatever record setInfo receives. The tag badges are the
 * exception: they are created for one record and deleted at the next fill. hasTags decides both
 * the height from heightFor and where setInfo puts the bottom line, so both must see the same
 * record for the line to sit on the row's last pixel. setChoiceMarkShown only moves and resizes
 * views and does not depend on the record.
 */
#include "products/ProductTableViewCell.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/AccessibleRole.h"
#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/TextLines.h"
#include "ui/LogoPlaceholder.h"
#include "ui/ProductHeader.h"
#include "ui/Theme.h"

namespace products {

namespace {
constexpr quint32 kViewsColour = ui::theme::kViewsBrown;
constexpr quint32 kNameColour = ui::theme::kTitleText;
constexpr quint32 kLineColour = ui::theme::kHairline;
constexpr int kBadgeGap = 6;
// The least room for text, in pixels, with which another badge is still started; below it the
// remaining tags are dropped.
constexpr int kMinBadgeText = 24;
constexpr int kCpSize = 60;

QWidget* strip(QWidget* parent, const QString& name, const QColor& colour) {
    QWidget* view = ui::theme::filledView(parent, name, colour);
    // The strips are only drawn, so a tap on one goes through to what lies under it.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

platform::PlainLabel* label(QWidget* parent, const QString& name, qreal size, quint32 colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    return l;
}
}  // namespace

ProductTableViewCell::ProductTableViewCell() : platform::TableViewCell(kIdentifier) {
    setObjectName(kIdentifier);
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    // All positions below come from the screen width and not from the cell's own, so they are
    // already final when the first record arrives.
    const int w = platform::Device::screenSize().width();
    QWidget* content = contentView();

    productLogo = new platform::RemoteImageView(content);
    productLogo->setObjectName(QStringLiteral("productLogo"));
    productLogo->setAccessibleName(QStringLiteral("产品标志"));
    productLogo->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFit);
    productLogo->setGeometry(12, 15, 45, 45);
    m_placeholder = new ui::LogoPlaceholder(productLogo, 24);

    productName = label(content, QStringLiteral("productName"), 16, kNameColour);
    // The text ends before the round badge: on a 375 wide screen it gets 375 - 67 - 60 - 30 = 218
    // pixels. setChoiceMarkShown repeats this sum, so the two must change together.
    productName->setGeometry(kFirstBadgeX, 12, w - kFirstBadgeX - kCpSize - 30, 22);
    productCpName = label(content, QStringLiteral("productCpName"), 13, ui::theme::kSecondaryText);
    productCpName->setGeometry(kFirstBadgeX, 38, w - kFirstBadgeX - kCpSize - 30, 18);
    productFanshi = label(content, QStringLiteral("productFanshi"), 13, ui::theme::kSecondaryText);
    productFanshi->setGeometry(kFirstBadgeX, 60, w - kFirstBadgeX - kCpSize - 30, 18);

    // Applications and views share the space between the text's left edge and the right margin. At
    // a width of 375 each gets (375 - 67 - 15) / 2 = 146 pixels, the odd pixel being left over.
    const int half = (w - kFirstBadgeX - 15) / 2;
    productPre = new platform::AttributedLabel(content);
    productPre->setObjectName(QStringLiteral("productPre"));
    productPre->setGeometry(kFirstBadgeX, 84, half, 22);
    productMoney = new platform::AttributedLabel(content);
    productMoney->setObjectName(QStringLiteral("productMoney"));
    productMoney->setGeometry(kFirstBadgeX + half, 84, half, 22);

    // The round badge behind the rate: never tappable, and nothing to a screen reader, which
    // reads the rate it holds.
    productCpBG = new QPushButton(content);
    platform::accessible::setDecorative(productCpBG);
    productCpBG->setObjectName(QStringLiteral("productCpBG"));
    productCpBG->setEnabled(false);
    productCpBG->setFocusPolicy(Qt::NoFocus);
    productCpBG->setGeometry(w - 15 - kCpSize, 14, kCpSize, kCpSize);
    // A corner radius of half the side, 30 for a side of 60, turns the square button into a
    // circle.
    productCpBG->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: 1px solid %1; border-radius: %2px; background: white; }")
            .arg(ui::theme::hex(ui::theme::kAccent).name())
            .arg(kCpSize / 2));
    // Created after the badge, so as a later sibling it is stacked above it and the rate shows
    // over the white fill.
    productCp = new platform::AttributedLabel(content);
    productCp->setObjectName(QStringLiteral("productCp"));
    productCp->setAlignment(Qt::AlignCenter);
    productCp->setGeometry(productCpBG->geometry());
    productCp->setAttribute(Qt::WA_TransparentForMouseEvents);

    line = strip(content, QStringLiteral("line"), ui::theme::hex(kLineColour));
    line->setGeometry(15, kHeightWithoutTags - 1, w - 15, 1);

    // The selection mark of the product choice; the lists keep it hidden.
    selectBtn = new QLabel(content);
    selectBtn->setObjectName(QStringLiteral("selectBtn"));
    selectBtn->setAccessibleName(QStringLiteral("选择"));
    selectBtn->setGeometry(w - 40, 40, 25, 25);
    selectBtn->hide();

    // The row's own separator, half a point above the bottom of the tall row.
    QWidget* separator =
        strip(content, QStringLiteral("rowSeparator"), ui::theme::hex(ui::theme::kPlaceholderGrey));
    separator->setGeometry(15, kHeightWithTags - 1, w - 15, 1);
}

// Works out every position afresh from the screen width instead of shifting the current one, so
// repeated calls do not add up. With false, room is 0 and the sums give the constructor's values
// again, which undoes an earlier call with true.
void ProductTableViewCell::setChoiceMarkShown(bool shown) {
    const int w = platform::Device::screenSize().width();
    constexpr int kMark = 25;
    // The mark's 25 pixels and a gap of 10. At a width of 375 the round badge moves from x 300 to
    // 265 and ends at 325, and the mark starts at 335.
    const int room = shown ? kMark + 10 : 0;
    const int textWidth = w - kFirstBadgeX - kCpSize - 30 - room;
    productName->resize(textWidth, productName->height());
    productCpName->resize(textWidth, productCpName->height());
    productFanshi->resize(textWidth, productFanshi->height());
    productCpBG->move(w - 15 - kCpSize - room, productCpBG->y());
    // Taken from the badge after its move, so that the rate stays centred in the circle.
    productCp->setGeometry(productCpBG->geometry());
    // Centred on the badge's height: with the badge at y 14, the mark is at 14 + (60 - 25) / 2 =
    // 31.
    selectBtn->setGeometry(w - 15 - kMark, productCpBG->y() + (kCpSize - kMark) / 2, kMark, kMark);
    selectBtn->setScaledContents(true);
    selectBtn->setVisible(shown);
}

// A record without the key, with a value that is not an array or with an empty array counts as
// untagged.
bool ProductTableViewCell::hasTags(const QJsonObject& record) {
    const QJsonValue tags = record.value(QLatin1String("tags"));
    return tags.isArray() && !tags.toArray().isEmpty();
}

int ProductTableViewCell::heightFor(const QJsonObject& record) {
    return hasTags(record) ? kHeightWithTags : kHeightWithoutTags;
}

// Returns the badges of the current record, leaving out those deleted elsewhere, whose QPointer
// has become null.
QList<QPushButton*> ProductTableViewCell::badges() const {
    QList<QPushButton*> list;
    for (const QPointer<QPushButton>& badge : m_badges) {
        if (badge) {
            list.append(badge);
        }
    }
    return list;
}

void ProductTableViewCell::setInfo(const QJsonObject& record) {
    // What an earlier record added goes first.
    for (const QPointer<QPushButton>& badge : m_badges) {
        // Deleted at once and not later, so the old badges are gone before the new ones are placed
        // on the same spot. Deleting a null pointer does nothing, so a badge that has already gone
        // is no problem.
        delete badge.data();
    }
    m_badges.clear();
    const int w = platform::Device::screenSize().width();
    const QString title = core::jsonText(record, "title");
    m_placeholder->showLogo(title, QUrl(core::jsonText(record, "logo")));
    productName->setText(title);

    using Run = platform::AttributedLabel::Run;
    productPre->setRuns(
        {Run{core::Global::countNumAndChangeformat(core::jsonText(record, "applytotal")),
             ui::theme::font(13), ui::theme::hex(ui::theme::kAccent)},
         Run{QStringLiteral(" 人已申请"), ui::theme::font(11),
             ui::theme::hex(ui::theme::kSecondaryText)}});
    productMoney->setRuns({Run{core::Global::countNumAndChangeformat(core::jsonText(record, "pv")),
                               ui::theme::font(13), ui::theme::hex(kViewsColour)},
                           Run{QStringLiteral(" 人已查看"), ui::theme::font(11),
                               ui::theme::hex(ui::theme::kSecondaryText)}});
    productCp->setRuns(ui::ProductHeader::rateRuns(core::jsonText(record, "product_cp"), 21, 9,
                                                   ui::theme::kAccent));
    // Read back from the label, so it has to follow setRuns; earlier it would still be the
    // previous record's rate.
    productCp->setAccessibleName(productCp->text());
    productCpName->setText(core::jsonText(record, "cpname"));
    productFanshi->setText(core::jsonText(record, "gongshi"));

    const bool tagged = hasTags(record);
    // Set on both paths because a reused cell may come from the other kind of row: y is 152 with
    // tags and 117 without.
    line->setGeometry(15, tagged ? kHeightWithTags - 1 : kHeightWithoutTags - 1, w - 15, 1);

    // A missing or non-array value gives an empty array here, so the loop below does not run, in
    // line with hasTags.
    const QJsonArray tags = record.value(QLatin1String("tags")).toArray();
    int x = kFirstBadgeX;
    for (int i = 0; i < tags.size() && i < kMaxBadges; ++i) {
        const QString text = core::jsonText(tags.at(i).toObject().value(QLatin1String("title")));
        // A badge stays inside the row: a long tag is cut with "…", none starts without room.
        const int room = w - 15 - x - 8;
        if (room < kMinBadgeText) {
            break;
        }
        auto* badge = new QPushButton(contentView());
        platform::accessible::setRole(badge, QAccessible::StaticText);  // a tag, not a control
        badge->setAccessibleName(text);
        badge->setObjectName(QStringLiteral("tagBadge"));
        badge->setEnabled(false);
        badge->setFocusPolicy(Qt::NoFocus);
        badge->setFont(ui::theme::font(10));
        badge->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0;"
                                            " border-radius: 5px; padding: 0; }")
                                 .arg(ui::theme::hex(ui::theme::kBadge).name()));
        badge->setText(platform::textlines::oneLine(text, badge->font(), room));
        // Measured on the text as already cut, so the badge fits what it shows. A text 30 pixels
        // wide makes a badge of 38, and the next one starts at 67 + 38 + 6 = 111.
        const int width = QFontMetrics(badge->font()).horizontalAdvance(badge->text()) + 8;
        badge->setGeometry(x, kBadgeTop, width, kBadgeHeight);
        // A child added to a parent that is already visible stays hidden until it is shown, which
        // is the case when a cell on screen is refilled.
        badge->show();
        m_badges.append(badge);
        x += width + kBadgeGap;
    }
}

}  // namespace products
