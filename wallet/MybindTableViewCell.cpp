/*
 * Lays out the two kinds of row that make up the bank-card list: a rounded card with a bank and
 * its number, and a closing row with two buttons for adding a card. Each constructor places its
 * widgets once, from the screen width, so a reused card row needs only new text through setCard.
 * The add row holds no data and leaves its buttons for the list's screen to connect.
 */
#include "wallet/MybindTableViewCell.h"

#include <QLabel>
#include <QPushButton>

#include "core/Global.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace wallet {

MybindTableViewCell::MybindTableViewCell() : platform::TableViewCell(kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    const int w = platform::Device::screenSize().width();
    auto* card = new QWidget(contentView());
    card->setObjectName(QStringLiteral("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The #card selector keeps the background and the corners to this widget; a rule without a
    // selector would also style the labels inside.
    card->setStyleSheet(QStringLiteral("#card { background: %1; border-radius: 8px; }")
                            .arg(ui::theme::css(ui::theme::kAccent)));
    // On a 375-wide screen the card is 345 wide and 100 high, and its labels, 305 wide, stand 20
    // in from both sides.
    card->setGeometry(15, 10, w - 30, kHeight - 20);
    bankName = new platform::PlainLabel(card);  // a long name is cut with "…"
    bankName->setObjectName(QStringLiteral("bankName"));
    bankName->setStyleSheet(QStringLiteral("color: white;"));
    bankName->setFont(ui::theme::plainFont(17));
    bankName->setGeometry(20, 15, w - 70, 24);
    bankNum = new QLabel(card);
    bankNum->setObjectName(QStringLiteral("bankNum"));
    bankNum->setTextFormat(Qt::PlainText);
    bankNum->setStyleSheet(QStringLiteral("color: white;"));
    bankNum->setFont(ui::theme::plainFont(20));
    bankNum->setGeometry(20, 52, w - 70, 30);
}

// Overwrites both labels, so a reused cell keeps nothing of the card it showed before.
void MybindTableViewCell::setCard(const QString& name, const QString& account) {
    bankName->setText(name);
    bankNum->setText(core::Global::bankNumAndChangeformat(account));
}

MyAddbindTableViewCell::MyAddbindTableViewCell() : platform::TableViewCell(kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    const int w = platform::Device::screenSize().width();
    m_addBtn = ui::form::button(contentView(), QStringLiteral("addBtn"),
                                QStringLiteral("+ 添加银行卡"), ui::theme::kAccent, 22);
    // At a width of 375 this button spans 20 to 245 and the SMS button 255 to 365, which leaves 10
    // between them.
    m_addBtn->setGeometry(20, 11, w - 150, 44);
    m_smsBtn = new QPushButton(contentView());
    m_smsBtn->setObjectName(QStringLiteral("smsBtn"));
    ui::form::setTitle(m_smsBtn, QStringLiteral("短信验证添加"));
    m_smsBtn->setFlat(true);
    m_smsBtn->setStyleSheet(
        QStringLiteral("color: %1; border: none;").arg(ui::theme::css(ui::theme::kAccent)));
    m_smsBtn->setGeometry(w - 120, 11, 110, 44);
}

}  // namespace wallet
