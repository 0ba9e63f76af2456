/*
 * Draws one loan order as a card and fills it from a service record. The constructor builds the
 * views once with fixed frames; setInfo then only swaps texts and colours, so one cell can serve
 * many records in turn. The state's colour comes from the caller, who can get it from
 * statusColourFor with the title of the page the row is on.
 */
#include "orders/OrderTableViewCell.h"

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace orders {

namespace {

constexpr quint32 kCellText = ui::theme::kTitleText;
constexpr quint32 kLineColour = ui::theme::kLineGrey;
constexpr int kMargin = 10;

platform::PlainLabel* cellLabel(QWidget* parent, const QString& name, qreal size, quint32 colour,
                                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    l->setAlignment(alignment);
    return l;
}

}  // namespace

OrderTableViewCell::OrderTableViewCell() : platform::TableViewCell(kIdentifier) {
    setObjectName(kIdentifier);
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    // All frames below derive from the screen's width, read once here; the class does not lay them
    // out again. On a 375 wide screen the card is 355 wide and the state label spans 251 to 343,
    // 12 short of the card's edge.
    const int w = platform::Device::screenSize().width();
    const int cardWidth = w - 2 * kMargin;

    bg = new QWidget(contentView());
    bg->setObjectName(QStringLiteral("bg"));
    // The height leaves a margin above the card and none below, so the gap between two rows is the
    // lower row's top margin alone: 10, not 20.
    bg->setGeometry(kMargin, kMargin, cardWidth, kHeight - kMargin);
    bg->setAttribute(Qt::WA_StyledBackground);
    // The "#bg" selector keeps the white and the rounding on the card; a rule without it would
    // reach the labels inside too.
    bg->setStyleSheet(QStringLiteral("#bg { background: white; border-radius: 5px; }"));

    name = cellLabel(bg, QStringLiteral("name"), 15, kCellText);
    name->setGeometry(12, 8, cardWidth - 120, 24);
    status = cellLabel(bg, QStringLiteral("status"), 13, kStatusColour,
                       Qt::AlignRight | Qt::AlignVCenter);
    status->setGeometry(cardWidth - 104, 8, 92, 24);
    QWidget* line = ui::theme::filledView(bg, QStringLiteral("line"), ui::theme::hex(kLineColour));
    line->setGeometry(12, 39, cardWidth - 24, 1);

    jine = new platform::AttributedLabel(bg);
    jine->setObjectName(QStringLiteral("jine"));
    jine->setGeometry(12, 48, cardWidth - 130, 32);
    money = cellLabel(bg, QStringLiteral("money"), 15, ui::theme::kAccent,
                      Qt::AlignRight | Qt::AlignVCenter);
    money->setGeometry(cardWidth - 124, 48, 112, 32);
    time = cellLabel(bg, QStringLiteral("time"), 12, ui::theme::kSecondaryText);
    time->setGeometry(12, 86, cardWidth / 2, 22);
    cp = cellLabel(bg, QStringLiteral("cp"), 12, ui::theme::kSecondaryText,
                   Qt::AlignRight | Qt::AlignVCenter);
    cp->setGeometry(cardWidth / 2, 86, cardWidth / 2 - 12, 22);
    cp->hide();  // the lists leave it empty
}

// Compares with the exact titles that OrderViewController::viewDidLoad gives its pages. Retitle a
// page there without changing this and its rows silently fall back to the default colour.
QColor OrderTableViewCell::statusColourFor(const QString& pageTitle) {
    if (pageTitle == QStringLiteral("待处理")) {
        return ui::theme::hex(kPendingColour);
    }
    if (pageTitle == QStringLiteral("已完成")) {
        return ui::theme::hex(kDoneColour);
    }
    return ui::theme::hex(kStatusColour);
}

QList<platform::AttributedLabel::Run> OrderTableViewCell::amountRuns(const QJsonObject& record) {
    const QString loantype = core::jsonText(record, "loantype");
    // Years are the fallback: any "loantype" other than "1" or "2" keeps this unit. A record with
    // "2" and an "i_deadline" of 12 ends in "12 月".
    QString unit = QStringLiteral(" 年");
    if (loantype == QLatin1String("1")) {
        unit = QStringLiteral(" 日");
    } else if (loantype == QLatin1String("2")) {
        unit = QStringLiteral(" 月");
    }
    using Run = platform::AttributedLabel::Run;
    const QColor purple = ui::theme::hex(ui::theme::kAccent);
    const QColor grey = ui::theme::hex(kCellText);
    return {Run{core::Global::countNumAndChangeformat(core::jsonText(record, "i_money")),
                ui::theme::font(20), purple},
            Run{QStringLiteral(" 万元  "), ui::theme::font(14), grey},
            Run{core::jsonText(record, "i_deadline"), ui::theme::font(20), purple},
            Run{unit, ui::theme::font(14), grey}};
}

void OrderTableViewCell::setInfo(const QJsonObject& record, const QColor& statusColour) {
    jine->setRuns(amountRuns(record));
    // Read back from the label after setRuns, so that the spoken name matches the new amount;
    // taken earlier it would be the previous record's.
    jine->setAccessibleName(jine->text());
    money->setText(QStringLiteral("%1 元").arg(core::jsonText(record, "money")));
    name->setText(core::jsonText(record, "product_title"));
    time->setText(core::jsonText(record, "odate"));
    status->setText(core::jsonText(record, "statusname"));
    // Every fill sets the colour, so a reused row never keeps another page's.
    status->setTextColor(statusColour);
}

}  // namespace orders
