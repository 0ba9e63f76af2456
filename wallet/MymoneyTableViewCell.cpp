/*
 * Builds the wallet home's single row as a stack of blocks at fixed offsets: the balance band, the
 * two counts, the account flow and the provider account's button. The label helper makes centred
 * text that lets the mouse through, and cover makes an invisible button that takes the tap for a
 * whole block. All of it is created in the constructor. The screen then fills in the figures and
 * connects the buttons through the public members.
 */
#include "wallet/MymoneyTableViewCell.h"

#include <QPushButton>

#include "platform/AccessibleRole.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace wallet {

namespace {

// The parent owns the label. Text is centred unless the caller realigns the returned label, as
// flowTitle does.
platform::PlainLabel* label(QWidget* parent, const QString& name, const QString& text, qreal size,
                            quint32 colour, const QRect& frame) {
    auto* l = new platform::PlainLabel(text, parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(frame);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);  // a block's tap is its button's
    return l;
}

// A transparent button over a block, so the whole block takes the tap.
QPushButton* cover(QWidget* parent, const QString& name, const QString& accessible,
                   const QRect& frame) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    button->setGeometry(frame);
    return button;
}

}  // namespace

MymoneyTableViewCell::MymoneyTableViewCell() : platform::TableViewCell(kIdentifier) {
    setObjectName(kIdentifier);
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(ui::theme::hex(ui::theme::kPanelGrey));
    const int w = platform::Device::screenSize().width();
    QWidget* content = contentView();

    titleBG = ui::theme::filledView(content, QStringLiteral("titleBG"),
                                    ui::theme::hex(ui::theme::kAccent));
    // The blocks are placed by hand with gaps of 10: the band ends at 160, the counts run from 170
    // to 260, the flow row from 270 to 320 and the button from 330 to 370. That leaves 10 below
    // within kHeight, 380, so a change in one height means moving what follows and kHeight too.
    titleBG->setGeometry(0, 0, w, 160);
    label(titleBG, QStringLiteral("moneyCaption"), QStringLiteral("可提现余额（元）"), 14,
          ui::theme::kWhite, QRect(0, 36, w, 20));
    moneyNum = label(titleBG, QStringLiteral("moneyNum"), QStringLiteral("￥0.00"), 36,
                     ui::theme::kWhite, QRect(10, 66, w - 20, 50));

    // The cards and the coupons, side by side on white.
    auto* counts = ui::theme::filledView(content, QStringLiteral("counts"), Qt::white);
    counts->setGeometry(0, 170, w, 90);
    // With an odd width the right block takes the spare pixel: 375 splits into 187 and 188, so no
    // column is left without a button.
    const int half = w / 2;
    // Each block is a button holding its caption and count: it reads "银行卡", described "2张".
    bankBtn =
        cover(counts, QStringLiteral("bankBtn"), QStringLiteral("银行卡"), QRect(0, 0, half, 90));
    piaoBtn = cover(counts, QStringLiteral("piaoBtn"), QStringLiteral("票券"),
                    QRect(half, 0, w - half, 90));
    label(bankBtn, QStringLiteral("bankCaption"), QStringLiteral("银行卡"), 14,
          ui::theme::kSecondaryText, QRect(0, 16, half, 20));
    // Both counts start out empty, unlike the balance, which reads ￥0.00 until it is set.
    bankNum = label(bankBtn, QStringLiteral("bankNum"), QString(), 22, ui::theme::kText,
                    QRect(0, 42, half, 30));
    label(piaoBtn, QStringLiteral("piaoCaption"), QStringLiteral("票券"), 14,
          ui::theme::kSecondaryText, QRect(0, 16, w - half, 20));
    piaoNum = label(piaoBtn, QStringLiteral("piaoNum"), QString(), 22, ui::theme::kText,
                    QRect(0, 42, w - half, 30));
    // Created after the two buttons, so it is drawn above them, on the first column of piaoBtn. It
    // leaves 15 free at the top and bottom of the 90-high block.
    auto* divider = ui::theme::filledView(counts, QStringLiteral("countsDivider"),
                                          ui::theme::hex(ui::theme::kHairline));
    divider->setGeometry(half, 15, 1, 60);
    platform::accessible::describeByShown(bankBtn);
    platform::accessible::describeByShown(piaoBtn);

    // The account flow, a row with an arrow.
    auto* flow = ui::theme::filledView(content, QStringLiteral("flowRow"), Qt::white);
    flow->setGeometry(0, 270, w, 50);
    auto* flowTitle = label(flow, QStringLiteral("flowTitle"), QStringLiteral("交易明细"), 15,
                            ui::theme::kText, QRect(15, 0, w / 2, 50));
    flowTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The arrow says nothing the row's button does not, so it is marked as decoration for
    // assistive tools.
    platform::accessible::setDecorative(label(flow, QStringLiteral("flowArrow"),
                                              QStringLiteral("›"), 22, ui::theme::kSecondaryText,
                                              QRect(w - 40, 0, 25, 50)));
    // Here the title and the arrow are the button's siblings, not its children as in the counts.
    // The button is made last, so it lies on top and takes taps across the full width.
    liushuiBtn =
        cover(flow, QStringLiteral("liushuiBtn"), QStringLiteral("交易明细"), QRect(0, 0, w, 50));

    // The provider account's entry, shown while the consultant has none.
    huifuBtn = ui::form::button(content, QStringLiteral("huifuBtn"),
                                QStringLiteral("注册绑定汇付账号"), ui::theme::kAccent, 5);
    // Nothing in the cell hides this button; its visibility is for the screen to set.
    huifuBtn->setGeometry(15, 330, w - 30, 40);
}

}  // namespace wallet
