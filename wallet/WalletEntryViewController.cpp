/*
 * Shows the wallet balance above three buttons, each of which builds its screen, titles it and
 * pushes it through ui::ScreenPush. The balance may arrive before or after the view is built:
 * setMoneyInfo stores it either way, and viewDidLoad passes the stored value through the same
 * method once the label exists.
 */
#include "wallet/WalletEntryViewController.h"

#include <QLabel>
#include <QPushButton>

#include "platform/Device.h"
#include "ui/Form.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "wallet/MybindViewController.h"
#include "wallet/SetPwdViewController.h"
#include "wallet/WalletForm.h"
#include "wallet/WithdrawalsViewController.h"

namespace wallet {

WalletEntryViewController::WalletEntryViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MyMoneyViewController"));
    setTitle(QStringLiteral("我的钱包"));
}

WalletEntryViewController::~WalletEntryViewController() = default;

void WalletEntryViewController::setMoneyInfo(const QJsonObject& info) {
    m_moneyInfo = info;
    // Until viewDidLoad has run there is no label, so the info is only kept.
    if (money) {
        // The text is shown as it stands, with no conversion from fen; toString gives an empty
        // text for a missing key or a JSON number.
        money->setText(info.value(QStringLiteral("money")).toString());
    }
}

QPushButton* WalletEntryViewController::entry(const QString& name, const QString& title, int y) {
    QPushButton* button = ui::form::button(this, name, title, ui::theme::kAccent, 22);
    // The callers place the buttons at 140, 200 and 260; at 44 high that leaves 16 between them.
    button->setGeometry(20, y, platform::Device::screenSize().width() - 40, 44);
    return button;
}

void WalletEntryViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    auto* caption = new QLabel(QStringLiteral("账户余额（元）"), this);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(20, 30, w - 40, 24);
    money = new QLabel(this);
    money->setObjectName(QStringLiteral("money"));
    // Plain text keeps Qt from reading markup into a value that comes from the info.
    money->setTextFormat(Qt::PlainText);
    money->setAlignment(Qt::AlignCenter);
    QFont big = money->font();
    big.setPixelSize(30);
    money->setFont(big);
    money->setGeometry(20, 60, w - 40, 44);
    // Fills the new label with whatever was set before the view loaded.
    setMoneyInfo(m_moneyInfo);
    connect(entry(QStringLiteral("withdrawButton"), QStringLiteral("提现"), 140),
            &QPushButton::clicked, this, &WalletEntryViewController::withdraw);
    connect(entry(QStringLiteral("cardsButton"), QStringLiteral("银行卡"), 200),
            &QPushButton::clicked, this, &WalletEntryViewController::bankCards);
    connect(entry(QStringLiteral("passwordButton"), QStringLiteral("交易密码"), 260),
            &QPushButton::clicked, this, &WalletEntryViewController::payPassword);
}

void WalletEntryViewController::withdraw() {
    auto* screen = new WithdrawalsViewController;
    screen->setTitle(QStringLiteral("提现"));
    ui::ScreenPush::push(this, screen);
}

void WalletEntryViewController::bankCards() {
    auto* screen = new MybindViewController;
    screen->setBindFlag(QStringLiteral("addband"));
    screen->setTitle(QStringLiteral("银行卡"));
    ui::ScreenPush::push(this, screen);
}

void WalletEntryViewController::payPassword() {
    auto* screen = new SetPwdViewController;
    // The flag is read at each tap, so a password set since the last visit already changes the
    // title, which is also what picks the mode of the screen.
    screen->setTitle(form::hasPayPassword() ? SetPwdViewController::kChangeTitle
                                            : SetPwdViewController::kSetTitle);
    ui::ScreenPush::push(this, screen);
}

}  // namespace wallet
