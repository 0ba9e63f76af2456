/*
 * Draws one coupon as a ticket row: the constructor lays out fixed frames from the screen width,
 * and setInfo later changes only texts, colours and the stub image. Paper and outline sit on the
 * content view, while the amount and the status are children of the stub, so their frames count
 * from its corner. setInfo picks the look in two passes, first by "typeid" and then by "status",
 * and the second overrides the first.
 */
#include "wallet/CouponTableViewCell.h"

#include <QLabel>
#include <cmath>

#include "core/JsonText.h"
#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace wallet {

namespace {

// Stretches one line picture over the frame, so the same image serves the long horizontal edges
// and, at 1 by 100, the vertical one.
QLabel* outline(QWidget* parent, const QString& name, const QRect& frame) {
    auto* line = new QLabel(parent);
    line->setObjectName(name);
    line->setScaledContents(true);
    line->setPixmap(platform::imageNamed(QStringLiteral("qx_app_line_down")));
    line->setGeometry(frame);
    return line;
}

platform::PlainLabel* couponLabel(QWidget* parent, const QString& name, qreal size,
                                  const QRect& frame) {
    auto* label = new platform::PlainLabel(parent);
    label->setObjectName(name);
    label->setFont(ui::theme::systemFont(size));
    label->setGeometry(frame);
    return label;
}

// Pads to six hex digits, as a colour with no red part would otherwise come out short: 0x00ff00
// gives "#00ff00", not "#ff00".
QString colourName(quint32 rgb) {
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

}  // namespace

CouponTableViewCell::CouponTableViewCell() : platform::TableViewCell(kIdentifier) {
    setObjectName(kIdentifier);
    setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    setSelectionStyle(SelectionStyle::None);
    const int w = platform::Device::screenSize().width();
    QWidget* content = contentView();
    // On a screen 375 wide this is 375 - 30 - 104 = 241, so the stub starts at 256 and ends at
    // 360, leaving 15 on both sides.
    const int ticket = w - 30 - kStubWidth;
    // The ticket's paper behind its outline.
    auto* paper = ui::theme::filledView(content, QStringLiteral("paper"), Qt::white);
    paper->setGeometry(15, 9, ticket, 100);
    up = outline(content, QStringLiteral("up"), QRect(15, 9, ticket, 1));
    // The paper covers rows 9 to 108, so this line lies on its last row; a cell height of 118
    // leaves 9 below it, as above.
    down = outline(content, QStringLiteral("down"), QRect(15, 108, ticket, 1));
    left = outline(content, QStringLiteral("left"), QRect(15, 9, 1, 100));
    piaoStatu = new QLabel(content);
    piaoStatu->setObjectName(QStringLiteral("piaoStatu"));
    piaoStatu->setScaledContents(true);
    piaoStatu->setGeometry(15 + ticket, 9, kStubWidth, 100);

    title = couponLabel(content, QStringLiteral("title"), 17, QRect(30, 20, ticket - 30, 24));
    type = couponLabel(content, QStringLiteral("type"), 12, QRect(30, 52, ticket - 30, 18));
    time = couponLabel(content, QStringLiteral("time"), 12, QRect(30, 78, ticket - 30, 18));
    jine = new platform::AttributedLabel(piaoStatu);
    jine->setObjectName(QStringLiteral("jine"));
    jine->setAlignment(Qt::AlignCenter);
    jine->setGeometry(0, 18, kStubWidth, 36);
    statu = couponLabel(piaoStatu, QStringLiteral("statu"), 12, QRect(22, 64, 60, 20));
    statu->setAlignment(Qt::AlignCenter);
}

// Takes the amount as a JSON string or number; another kind of value, or text that is no number,
// counts as 0. The format rounds rather than cuts, so 1999 becomes 19.99 and then "20".
QString CouponTableViewCell::wholeYuan(const QJsonValue& fen) {
    double value = 0;
    if (fen.isString()) {
        value = fen.toString().trimmed().toDouble();
    } else if (fen.isDouble()) {
        value = fen.toDouble();
    }
    // Text such as "inf" or "nan" also converts to a double, and would otherwise be printed as the
    // amount.
    if (!std::isfinite(value)) {
        value = 0;
    }
    return QString::asprintf("%0.0f", value / 100);
}

void CouponTableViewCell::setInfo(const QJsonObject& coupon) {
    const QString typeId = core::jsonText(coupon, "typeid");
    const QString status = core::jsonText(coupon, "status");
    QColor titleColour = ui::theme::hex(ui::theme::kText);  // the label's own colour
    quint32 lineColour = kLineColour;
    quint32 amountColour = ui::theme::kWhite;
    // Cleared first so that stubImage() can't report the last coupon's stub; it stays empty for a
    // usable coupon of another type, though q1 is drawn.
    m_stubImage.clear();
    if (typeId == QLatin1String("2")) {
        titleColour = ui::theme::hex(kColour1);
        m_stubImage = QStringLiteral("q1");
    } else if (typeId == QLatin1String("3")) {
        titleColour = ui::theme::hex(kColour2);
        m_stubImage = QStringLiteral("q2");
    }
    // Has to follow the type branch to win: type "2" with status "2" ends with q3 and grey, not q1
    // and red. An unknown status is treated the same way.
    if (status != QLatin1String("1")) {
        m_stubImage = QStringLiteral("q3");
        titleColour = ui::theme::hex(kColour3);
        lineColour = kColour3;
        amountColour = kColour3;
    }
    // A usable coupon of another type keeps the stub it was made with.
    piaoStatu->setPixmap(
        platform::imageNamed(m_stubImage.isEmpty() ? QStringLiteral("q1") : m_stubImage));

    title->setText(core::jsonText(coupon, "title"));
    title->setTextColor(titleColour);
    type->setText(typeId == QLatin1String("2")
                      ? QString()
                      : QStringLiteral("ID:%1").arg(core::jsonText(coupon, "orderid")));
    type->setTextColor(lineColour);
    const QString end = core::jsonText(coupon, "end");
    // Ten characters are the length of a date written yyyy-MM-dd, so a time after it is dropped.
    time->setText(end == QLatin1String("-1") ? QStringLiteral("永久有效")
                                             : QStringLiteral("有效期至%1").arg(end.left(10)));
    time->setTextColor(lineColour);

    const QFont big = ui::theme::boldSystemFont(22);
    jine->setRuns({platform::AttributedLabel::run(wholeYuan(coupon.value(QLatin1String("money"))),
                                                  big, amountColour),
                   platform::AttributedLabel::run(QStringLiteral("元"), ui::theme::systemFont(12),
                                                  amountColour)});

    // Stays empty for an unknown status, which also clears the text of a reused cell.
    QString statusText;
    if (status == QLatin1String("1")) {
        statusText = QStringLiteral("未使用");
    } else if (status == QLatin1String("2")) {
        statusText = QStringLiteral("已使用");
    } else if (status == QLatin1String("3")) {
        statusText = QStringLiteral("已过期");
    }
    statu->setText(statusText);
    statu->setTextColor(amountColour);
    statu->setStyleSheet(QStringLiteral("border: 0.5px solid %1; border-radius: 3px;")
                             .arg(colourName(amountColour)));
}

}  // namespace wallet
