/*
 * Builds and fills one row of the product table. The constructor creates every subview once and
 * places those with fixed positions; setInfoDict then sets the texts and places the three coverage
 * tags, whose widths depend on their text. A row from cellWithTableView may be a recycled one, so
 * setInfoDict has to run before a new row shows anything in its labels. The record it is given is
 * stored, but no text is taken from it.
 */
#include "home/baoxianTableViewCell.h"

#include <QLabel>
#include <QtMath>

#include "core/Global.h"
#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

namespace home {

namespace {

// The platform's named colours the row uses.
const QColor kInsuranceOrange = ui::theme::hex(ui::theme::kSystemOrange);
const QColor kInsuranceYellow = ui::theme::hex(ui::theme::kSystemYellow);
const QColor kInsuranceBrown = ui::theme::hex(ui::theme::kSystemBrown);

// The label belongs to parent, which deletes it. Black is the starting colour; the coverage tags
// replace it with white afterwards.
platform::PlainLabel* rowLabel(QWidget* parent, const QString& name, qreal size) {
    auto* label = new platform::PlainLabel(parent);
    label->setObjectName(name);
    label->setFont(ui::theme::font(size));
    label->setTextColor(QColor(Qt::black));
    return label;
}

}  // namespace

baoxianTableViewCell::baoxianTableViewCell(QWidget* parent) : TableViewCell(kIdentifier, parent) {
    setObjectName(QStringLiteral("baoxianTableViewCell"));
    setupSubviews();
}

// The cast gives null both when the table has no row to spare and when the row is of another type,
// and both cases lead to a new row. That row has no parent yet, so whoever receives it has to take
// it over.
baoxianTableViewCell* baoxianTableViewCell::cellWithTableView(platform::TableView* tableView) {
    if (auto* cell = qobject_cast<baoxianTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(kIdentifier))) {
        return cell;
    }
    return new baoxianTableViewCell;
}

void baoxianTableViewCell::setupSubviews() {
    QWidget* content = contentView();
    // Positions come from the screen width, not from the content view, and are not recomputed on a
    // resize. With a width of 375 the labels are 375 - 135 = 240 wide and span 55 to 295; the
    // badge starts at 295 and ends at 365, leaving a margin of 10.
    const int w = platform::Device::screenSize().width();
    headerImage = new QLabel(content);
    headerImage->setObjectName(QStringLiteral("headerImage"));
    headerImage->setPixmap(platform::imageNamed(QStringLiteral("qx_ui_icon_promiss")));
    // The picture is stretched to the label's 35 x 35, whatever size the image file has.
    headerImage->setScaledContents(true);
    headerImage->setGeometry(10, 15, 35, 35);
    titleLabel = rowLabel(content, QStringLiteral("titleLabel"), 15);
    titleLabel->setGeometry(55, 15, w - 135, 20);
    baoxianAgeLabel = rowLabel(content, QStringLiteral("baoxianAgeLabel"), 12);
    baoxianAgeLabel->setGeometry(55, 40, w - 135, 20);
    deadlineLabel = rowLabel(content, QStringLiteral("deadlineLabel"), 12);
    deadlineLabel->setGeometry(55, 65, w - 135, 20);
    moneyLabel = new platform::AttributedLabel(content);
    moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    moneyLabel->setGeometry(55, 90, w - 135, 20);
    // The loop runs over the addresses of the members so that it can assign them, and index gives
    // the object names their endings 1 to 3. No geometry is set here, because the widths are known
    // only once setInfoDict has the texts.
    int index = 1;
    for (platform::PlainLabel** item : {&buttomItemLabel1, &buttomItemLabel2, &buttomItemLabel3}) {
        *item = rowLabel(content, QStringLiteral("buttomItemLabel%1").arg(index++), 10);
        (*item)->setTextColor(QColor(Qt::white));
        (*item)->setAlignment(Qt::AlignCenter);
        (*item)->setAttribute(Qt::WA_StyledBackground);
        (*item)->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 3px;").arg(kInsuranceOrange.name()));
    }
    circleBgView = new QWidget(content);
    circleBgView->setObjectName(QStringLiteral("circleBgView"));
    circleBgView->setAttribute(Qt::WA_StyledBackground);
    // The circle's own look only: a bare rule would also fill the caption label inside it, a
    // band over the lower half of the percentage.
    circleBgView->setStyleSheet(
        QStringLiteral("#circleBgView { background: %1; border-radius: 35px; }")
            .arg(kInsuranceYellow.name()));
    // The side of 70 is twice the border radius of 35 in the style sheet, which makes the square a
    // circle; change both together.
    circleBgView->setGeometry(55 + w - 135, 15, 70, 70);
    percentLabel = new platform::AttributedLabel(circleBgView);
    percentLabel->setObjectName(QStringLiteral("percentLabel"));
    percentLabel->setAlignment(Qt::AlignCenter);
    percentLabel->setGeometry(0, 15, 70, 26);
    auto* caption = new platform::PlainLabel(circleBgView);
    caption->setObjectName(QStringLiteral("percentCaption"));
    caption->setText(QStringLiteral("推广费比例"));
    caption->setFont(ui::theme::regularFont(9));
    caption->setAlignment(Qt::AlignCenter);
    // This box starts at 35 while the percentage's box ends at 15 + 26 = 41, so they overlap by 6
    // pixels and the caption, created later, is painted on top.
    caption->setGeometry(0, 35, 70, 20);
}

void baoxianTableViewCell::setInfoDict(const QJsonObject& infoDict) {
    m_infoDict = infoDict;
    titleLabel->setText(QStringLiteral("平安境内旅行意外险(单次)经济型"));
    baoxianAgeLabel->setText(QStringLiteral("承保年龄：18-55周年"));
    deadlineLabel->setText(QStringLiteral("承保期限：1-183天；全年"));
    const QFont light12 = ui::theme::font(12);
    moneyLabel->setRuns({{QStringLiteral("6380元"), light12, kInsuranceBrown},
                         {QStringLiteral("起"), light12, QColor(Qt::black)}});
    const QString items[] = {QStringLiteral(" 意外身故/残疾/烧伤 30万 "),
                             QStringLiteral(" 医药补偿 6万 "), QStringLiteral(" 个人责任 46万 ")};
    // Has to be the same size as the font the tags were created with (10), or the measured widths
    // would not fit the drawn text.
    const QFont itemFont = ui::theme::font(10);
    // QRect::right() is the last pixel inside, hence the + 1: 10 + 35 - 1 = 44, then 44 + 1 + 10 =
    // 55, the left edge of the labels above. Likewise y is 109 + 1 + 5 = 115, so the tags end at
    // 135 in a row of 145.
    int x = headerImage->geometry().right() + 1 + 10;
    const int y = moneyLabel->geometry().bottom() + 1 + 5;
    int i = 0;
    for (platform::PlainLabel* item : {buttomItemLabel1, buttomItemLabel2, buttomItemLabel3}) {
        // The text is set first because the measurement reads it back from the label. Its leading
        // and trailing spaces serve as padding, and the width is rounded up so that a fraction of
        // a pixel does not cut the last character.
        item->setText(items[i++]);
        const int width =
            qCeil(core::Global::heightForContent(item->text(), itemFont, {200, 20}).width());
        item->setGeometry(x, y, width, 20);
        // Leaves a gap of 5: a first tag 120 wide at 55 puts the second at 180.
        x += width + 5;
    }
    percentLabel->setRuns({{QStringLiteral("10.7"), ui::theme::font(21), QColor(Qt::black)},
                           {QStringLiteral("%"), ui::theme::regularFont(10), QColor(Qt::black)}});
}

}  // namespace home
