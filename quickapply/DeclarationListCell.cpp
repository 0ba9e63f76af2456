/*
 * Fills four centred labels from a record and draws the dividing line itself. The columns array
 * fixes the order for the constructor, setInfo and resizeEvent alike, so a new column has to be
 * added in all three.
 */
#include "quickapply/DeclarationListCell.h"

#include <QDateTime>
#include <QPainter>

#include "core/JsonText.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace quickapply {

const QString DeclarationListCell::kIdentifier = QStringLiteral("DeclarationListCell");

namespace {
constexpr quint32 kColumnText = ui::theme::kCaption;
// Object names of the labels, not the record's keys: setInfo reads amount and term from "i_money"
// and "i_month".
const char* const kColumnNames[4] = {"ctime", "money", "month", "statusname"};
}  // namespace

DeclarationListCell::DeclarationListCell(QWidget* parent) : TableViewCell(kIdentifier, parent) {
    setObjectName(kIdentifier);
    for (int i = 0; i < 4; ++i) {
        auto* label = new platform::PlainLabel(contentView());
        label->setObjectName(QLatin1String(kColumnNames[i]));
        label->setFont(ui::theme::font(14));
        label->setTextColor(ui::theme::hex(kColumnText));
        label->setAlignment(Qt::AlignCenter);
        columns[i] = label;
    }
}

QString DeclarationListCell::day(const QString& ctime) {
    bool ok = false;
    // Keeping 10 characters reduces milliseconds to seconds: "1500000000000" becomes 1500000000,
    // which is 2017-07-14 in UTC.
    const qint64 seconds = ctime.left(10).toLongLong(&ok);
    // The length is checked as well because a short number such as "12345" would convert without
    // error and show a day in 1970.
    if (ctime.size() < 10 || !ok) {
        return ctime;
    }
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd"));
}

void DeclarationListCell::setInfo(const QJsonObject& record) {
    columns[0]->setText(day(core::jsonText(record, "ctime")));
    columns[1]->setText(QStringLiteral("%1 万元").arg(core::jsonText(record, "i_money")));
    columns[2]->setText(QStringLiteral("%1 个月").arg(core::jsonText(record, "i_month")));
    columns[3]->setText(core::jsonText(record, "statusname"));
}

void DeclarationListCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // Whole pixels only: a width of 375 gives columns of 93 at 0, 93, 186 and 279, with 3 pixels
    // left over at the right.
    const int quarter = width() / 4;
    for (int i = 0; i < 4; ++i) {
        columns[i]->setGeometry(i * quarter, 0, quarter, kHeight);
    }
}

void DeclarationListCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    // The image is stretched to the full width and one pixel of height, on the row's last line at
    // y 44.
    painter.drawPixmap(QRect(0, kHeight - 1, width(), 1),
                       platform::imageNamed(QStringLiteral("qx_app_line_down")));
}

}  // namespace quickapply
