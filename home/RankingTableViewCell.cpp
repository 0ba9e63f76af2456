/*
 * Lays out and fills one row of the ranking. The constructor creates the views and fixes the
 * positions that do not depend on the width, resizeEvent places the name and the count, and
 * setEntry fills everything from a row index and a JSON entry. Since table cells are reused, both
 * branches of setEntry must set the same properties.
 */
#include "home/RankingTableViewCell.h"

#include <QLabel>
#include <QResizeEvent>

#include "core/JsonText.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace home {

namespace {

constexpr quint32 kRankTextColour = ui::theme::kPanelText;
constexpr int kRankBadgeSize = 26;

}  // namespace

RankingTableViewCell::RankingTableViewCell(QWidget* parent) : TableViewCell(kIdentifier, parent) {
    setObjectName(QStringLiteral("RankingTableViewCell"));
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    rankBGTxt = new QWidget(content);
    rankBGTxt->setObjectName(QStringLiteral("rankBGTxt"));
    // Centred in the row: (50 - 26) / 2 = 12, so the badge covers y 12 to 38.
    rankBGTxt->setGeometry(15, (kHeight - kRankBadgeSize) / 2, kRankBadgeSize, kRankBadgeSize);
    rankBGTxt->setAttribute(Qt::WA_StyledBackground);
    // A sibling of the badge, not its child, so the number stays visible when setEntry hides the
    // badge. Being created later, it is drawn on top.
    rankTxt = new platform::PlainLabel(content);
    rankTxt->setObjectName(QStringLiteral("rankTxt"));
    rankTxt->setAlignment(Qt::AlignCenter);
    rankTxt->setFont(ui::theme::font(14));
    rankTxt->setGeometry(rankBGTxt->geometry());
    king = new QLabel(content);
    king->setObjectName(QStringLiteral("king"));
    king->setScaledContents(true);
    // Overlaps the badge's top right corner: x = 15 + 26 - 8 = 33 and y = 12 - 8 = 4.
    king->setGeometry(15 + kRankBadgeSize - 8, rankBGTxt->y() - 8, 16, 14);
    nameTxt = new platform::PlainLabel(content);
    nameTxt->setObjectName(QStringLiteral("nameTxt"));
    nameTxt->setFont(ui::theme::font(15));
    nameTxt->setTextColor(ui::theme::kText);
    moneyTxt = new platform::AttributedLabel(content);
    moneyTxt->setObjectName(QStringLiteral("moneyTxt"));
    moneyTxt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

quint32 RankingTableViewCell::badgeColor(int row) {
    switch (row) {
        case 0:
            return ui::theme::kRankGold;
        case 1:
            return ui::theme::kRankSilver;
        case 2:
            return ui::theme::kRankBronze;
        default:
            return 0;
    }
}

QString RankingTableViewCell::crownImage(int row) {
    switch (row) {
        case 0:
            return QStringLiteral("huangguan1");
        case 1:
            return QStringLiteral("huangguan2");
        case 2:
            return QStringLiteral("huangguan3");
        default:
            return QString();
    }
}

void RankingTableViewCell::setEntry(int row, const QJsonObject& entry) {
    // Badge and crown follow the row's position, while the number shown comes from ranknum. This
    // range must match the cases of badgeColor and crownImage, whose defaults are 0 and an empty
    // name.
    const bool crowned = row >= 0 && row < 3;
    if (crowned) {
        rankTxt->setTextColor(QColor(Qt::white));
        // The colour is padded to six hex digits, so 0x00a0ff becomes 00a0ff and not a0ff. The
        // radius of 13 is half the badge size, which makes it a circle.
        rankBGTxt->setStyleSheet(QStringLiteral("background: #%1; border-radius: %2px;")
                                     .arg(badgeColor(row), 6, 16, QLatin1Char('0'))
                                     .arg(kRankBadgeSize / 2));
        king->setPixmap(platform::imageNamed(crownImage(row)));
    } else {
        // Undoes the white text and the crown that a reused cell may still have from a top row.
        rankTxt->setTextColor(kRankTextColour);
        rankBGTxt->setStyleSheet(
            QStringLiteral("background: white; border-radius: %1px;").arg(kRankBadgeSize / 2));
        king->clear();
    }
    rankBGTxt->setVisible(crowned);
    king->setVisible(crowned);
    rankTxt->setText(core::jsonText(entry.value(QStringLiteral("ranknum"))));
    nameTxt->setText(core::jsonText(entry.value(QStringLiteral("realname"))));
    // Only the blank before 单 is small; 单 takes the label's own font.
    moneyTxt->setRuns(
        {{core::jsonText(entry.value(QStringLiteral("ordernum"))), ui::theme::font(15),
          ui::theme::hex(ui::theme::kText)},
         {QStringLiteral(" "), ui::theme::font(9), ui::theme::hex(ui::theme::kText)},
         {QStringLiteral("单"), ui::theme::font(14), ui::theme::hex(ui::theme::kText)}});
    // Anything but the text 1 gives white, which also clears the highlight of an earlier entry.
    const bool own = core::jsonText(entry.value(QStringLiteral("isself"))) == QLatin1String("1");
    setBackgroundColor(own ? ui::theme::hex(kOwnRow) : QColor(Qt::white));
}

void RankingTableViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const int w = event->size().width();
    // At width 375 the name spans 60 to 255 and the count 260 to 360, leaving a margin of 15.
    nameTxt->setGeometry(60, 0, w - 180, kHeight);
    moneyTxt->setGeometry(w - 115, 0, 100, kHeight);
}

}  // namespace home
