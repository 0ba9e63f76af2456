/*
 * Shows the wallet as a one-row table and guards the actions that start from it. refresh() fetches
 * the wallet object, setMoneyInfo stores it and reloads the table, and the cell is filled from
 * that stored object. Withdrawals, cards and the password screen first pass gates; the first gate
 * that fails shows an alert and ends the action. The answer arrives in clickedButtonAtIndex, which
 * opens the screen for the missing step. The action itself is not resumed: the person taps again,
 * after viewDidAppear has asked for fresh data.
 */
#include "wallet/MyMoneyViewController.h"

#include <QJsonArray>
#include <QPushButton>
#include <QUrl>

#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "ui/BannerRoutes.h"
#include "ui/Form.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/web/WebModuleLoader.h"
#include "wallet/CouponViewController.h"
#include "wallet/MybindViewController.h"
#include "wallet/MymoneyTableViewCell.h"
#include "wallet/SetPwdViewController.h"
#include "wallet/TradingFlowViewController.h"
#include "wallet/WalletForm.h"
#include "wallet/WithdrawalsViewController.h"

namespace wallet {

namespace {

// These three values only tell clickedButtonAtIndex which gate raised the alert; they are compared
// with m_alertType and are unrelated to the "1" the gates look for in the data.
const QString kNoPassword = QStringLiteral("1");
const QString kNoCard = QStringLiteral("2");
const QString kNoAccount = QStringLiteral("3");
constexpr int kButtonHeight = 44;

void report(const QString& event, const QString& label = QString()) {
    kits::analytics::Analytics::shared().event(event, label);
}

// The gates read their values as text: a number 1 or 4 does not pass.
bool textIs(const QJsonObject& object, const char* key, const char* expected) {
    // A missing key yields an undefined value, which is not a string, so the answer is false and
    // the gate stays shut.
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() && value.toString() == QLatin1String(expected);
}

}  // namespace

MyMoneyViewController::MyMoneyViewController(QWidget* parent)
    : platform::ViewController(parent), m_wallet(this), m_coupons(this), m_regist(this) {
    setObjectName(QStringLiteral("MyMoneyViewController"));
}

MyMoneyViewController::~MyMoneyViewController() {
    // As a child widget the table is destroyed only later, by the base class. Until then it must
    // not call back into a delegate whose own part is already gone.
    if (MymoneyInfo) {
        MymoneyInfo->setDataSource(nullptr);
        MymoneyInfo->setDelegate(nullptr);
    }
}

QString MyMoneyViewController::balanceText(const QJsonValue& freetotal) {
    return QStringLiteral("￥") + form::yuanText(freetotal);
}

void MyMoneyViewController::setMoneyInfo(const QJsonObject& info) {
    m_moneyInfo = info;
    m_isHuifu = textIs(m_moneyInfo, "ischinapnr", "1");
    // Before viewDidLoad there is no table, so the info is only stored; the table reads it when it
    // asks for its first cell.
    if (MymoneyInfo) {
        MymoneyInfo->reloadData();
    }
}

void MyMoneyViewController::viewDidLoad() {
    m_isLoaded = false;
    m_isHuifu = false;
    ui::form::fillBackground(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto* password = new platform::BarButtonItem(QStringLiteral("交易密码"), this);
    password->setObjectName(QStringLiteral("mimaItem"));
    connect(password, &platform::BarButtonItem::triggered, this, [this] { mima(); });
    navigationItem()->setRightBarButtonItem(password);

    MymoneyInfo = new platform::TableView(this);
    MymoneyInfo->setObjectName(QStringLiteral("MymoneyInfo"));
    MymoneyInfo->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Grey below the row however far the table is pulled.
    MymoneyInfo->setBackgroundColor(ui::theme::hex(ui::theme::kPanelGrey));
    MymoneyInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* header = new platform::RefreshHeader(this, [this] { refresh(); });
    header->setObjectName(QStringLiteral("refreshHeader"));
    MymoneyInfo->setRefreshHeader(header);
    header->setTitle(QString(), platform::RefreshControl::State::Idle);
    header->setTitle(QString(), platform::RefreshControl::State::Pulling);
    header->setTitle(QString(), platform::RefreshControl::State::Refreshing);
    header->lastUpdatedTimeLabel()->hide();
    header->setAutomaticallyChangeAlpha(false);
    MymoneyInfo->setDelegate(this);
    MymoneyInfo->setDataSource(this);

    tixianBtn = ui::form::button(this, QStringLiteral("tixianBtn"), QStringLiteral("提现"),
                                 ui::theme::kAccent, kButtonHeight / 2);
    connect(tixianBtn, &QPushButton::clicked, this, &MyMoneyViewController::getMoney);
    // Top-ups are not offered; the button stays out of sight.
    chongzhiBtn = ui::form::button(this, QStringLiteral("chongzhiBtn"), QStringLiteral("充值"),
                                   ui::theme::kAccent, kButtonHeight / 2);
    chongzhiBtn->hide();
    // Has to follow the creation of both buttons: layoutViews tests only the table pointer and
    // then places all three widgets.
    layoutViews();
    // Restores the flag that was reset at the top, from any info handed over before the view
    // loaded.
    m_isHuifu = textIs(m_moneyInfo, "ischinapnr", "1");
}

void MyMoneyViewController::layoutViews() {
    // A resize can arrive before viewDidLoad has created anything to place.
    if (!MymoneyInfo) {
        return;
    }
    // At a height of 568 the buttons start at 504, leaving 20 below them, and the table gets 494,
    // leaving a gap of 10. In a very short window qMax keeps the table's height from going
    // negative.
    const int buttonTop = height() - kButtonHeight - 20;
    MymoneyInfo->setGeometry(0, 0, width(), qMax(0, buttonTop - 10));
    tixianBtn->setGeometry(20, buttonTop, width() - 40, kButtonHeight);
    chongzhiBtn->setGeometry(20, buttonTop, width() - 40, kButtonHeight);
}

void MyMoneyViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layoutViews();
}

void MyMoneyViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void MyMoneyViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void MyMoneyViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void MyMoneyViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // The first appearance only sets the flag and shows whatever info is there by then; later
    // appearances fetch again.
    if (!m_isLoaded) {
        m_isLoaded = true;
        return;
    }
    // Back from a withdrawal, the cards, the password or the provider: the gates need the new
    // state.
    refresh();
}

void MyMoneyViewController::refresh() {
    // Every outcome has to pass through this (reply, failure, request not sent), or the pull
    // header would go on spinning. It looks the table and its header up anew because the reply
    // comes later.
    const auto stopHeader = [this] {
        if (MymoneyInfo && MymoneyInfo->refreshHeader()) {
            MymoneyInfo->refreshHeader()->endRefreshing();
        }
    };
    const bool sent = m_wallet.getData(
        QStringLiteral("/wallet/mywallet"), {},
        [this, stopHeader](const QJsonValue& data) {
            stopHeader();
            // A reply that is not an object becomes an empty one, which clears the shown info and
            // shuts the account gate.
            setMoneyInfo(data.toObject());
        },
        [stopHeader](const QString&) { stopHeader(); });
    if (!sent) {
        stopHeader();  // one already on its way answers for both
    }
}

int MyMoneyViewController::numberOfRowsInSection(platform::TableView*, int) {
    return 1;
}

platform::TableViewCell* MyMoneyViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath&) {
    // A reused cell keeps its connections, so the buttons are connected only when a cell is
    // created. Connecting on each call would make one tap open a screen several times. The texts,
    // in contrast, are set on each call, since a reused cell still carries the old ones.
    auto* cell = qobject_cast<MymoneyTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(MymoneyTableViewCell::kIdentifier));
    if (!cell) {
        cell = new MymoneyTableViewCell;
        connect(cell->bankBtn, &QPushButton::clicked, this, &MyMoneyViewController::openbank);
        connect(cell->piaoBtn, &QPushButton::clicked, this, &MyMoneyViewController::openpiao);
        connect(cell->liushuiBtn, &QPushButton::clicked, this,
                &MyMoneyViewController::openDetailed);
        connect(cell->huifuBtn, &QPushButton::clicked, this, &MyMoneyViewController::openHuifu);
    }
    cell->moneyNum->setText(balanceText(m_moneyInfo.value(QLatin1String("freetotal"))));
    cell->bankNum->setText(QStringLiteral("%1张").arg(core::jsonText(m_moneyInfo, "bindnum")));
    cell->piaoNum->setText(QStringLiteral("%1张").arg(core::jsonText(m_moneyInfo, "couponnum")));
    m_isHuifu = textIs(m_moneyInfo, "ischinapnr", "1");
    // The button that starts the account binding is offered only while the account is not bound.
    cell->huifuBtn->setVisible(!m_isHuifu);
    return cell;
}

int MyMoneyViewController::heightForRowAtIndexPath(platform::TableView*,
                                                   const platform::IndexPath&) {
    return MymoneyTableViewCell::kHeight;
}

void MyMoneyViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                    const platform::IndexPath& indexPath) {
    // The row itself opens nothing, its buttons do, so the selection is taken back at once.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

// The gates.

void MyMoneyViewController::gateAlert(const QString& type, const QString& message,
                                      const QString& first) {
    // Stored before the alert is shown, since the answer is interpreted by it. The caller's title
    // becomes button 0, the one that postpones, and "确定" becomes button 1.
    m_alertType = type;
    auto* alert = new platform::AlertView(QStringLiteral("提示"), message, this, first,
                                          {QStringLiteral("确定")});
    alert->show();
}

bool MyMoneyViewController::realNameGate() {
    if (textIs(core::Session::shared().profileInfo, "realnameverify", "4")) {
        return true;
    }
    // The buttons are the other way round from gateAlert: "确定" is index 0 here. The tag lets
    // clickedButtonAtIndex tell this alert apart and leaves m_alertType untouched.
    auto* alert =
        new platform::AlertView(QStringLiteral("提示"), QStringLiteral("未实名认证，请先认证"),
                                this, QStringLiteral("确定"), {QStringLiteral("再考虑一下")});
    alert->setTag(kRealNameTag);
    alert->show();
    return false;
}

bool MyMoneyViewController::huifuGate() {
    // Relies on the flag from the last wallet info, so a binding just made counts only after a
    // refresh() has brought it in.
    if (m_isHuifu) {
        return true;
    }
    gateAlert(kNoAccount, QStringLiteral("您还没有注册绑定汇付账号，请先注册绑定。"),
              QStringLiteral("稍后绑定"));
    return false;
}

bool MyMoneyViewController::passwordGate(const QString& laterTitle) {
    // This value comes from the session, not from the wallet info, so refresh() in this class does
    // not change it.
    if (textIs(core::Session::shared().userInfo, "paypassword", "1")) {
        return true;
    }
    gateAlert(kNoPassword, QStringLiteral("您还没有设置支付密码，为了您的资金安全请先设置密码。"),
              laterTitle);
    return false;
}

bool MyMoneyViewController::cardGate() {
    // toInt() gives 0 for text that is not a number, so an empty or unreadable count keeps the
    // gate shut, while "2" passes.
    if (core::jsonText(m_moneyInfo, "bindnum").toInt() > 0) {
        return true;
    }
    gateAlert(kNoCard, QStringLiteral("您还没有绑定银行卡，请先绑定银行卡。"),
              QStringLiteral("稍后绑定"));
    return false;
}

void MyMoneyViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    if (alertView->tag() == kRealNameTag) {
        if (buttonIndex == 0) {
            // The route may return no screen; the alert then just closes.
            if (platform::ViewController* verify = ui::routes::realNameVerify()) {
                verify->setTitle(QStringLiteral("实名认证"));
                ui::ScreenPush::push(this, verify);
            }
        }
        return;
    }
    // Only "确定", index 1 in the gate alerts, goes on to the missing step.
    if (buttonIndex != 1) {
        return;
    }
    // One gate alert at a time: the alert holds the window until it is answered.
    if (m_alertType == kNoPassword) {
        setPwd();
    } else if (m_alertType == kNoCard) {
        // Reached without openbank, so getBind runs its own gates and may answer with another
        // alert.
        getBind();
    } else if (m_alertType == kNoAccount) {
        openHuifuBind();
    }
}

// The entries.

void MyMoneyViewController::getMoney() {
    // The || stops at the first gate that fails, so at most one alert comes up. With both password
    // and card missing, only the password alert shows; a second one would overwrite m_alertType
    // while the first was still waiting for its answer.
    if (!realNameGate() || !huifuGate() || !passwordGate(QStringLiteral("稍后设置")) ||
        !cardGate()) {
        return;
    }
    report(QStringLiteral("me_withdrawal"));
    auto* screen = new WithdrawalsViewController;
    screen->setTitle(QStringLiteral("提现"));
    ui::ScreenPush::push(this, screen);
}

void MyMoneyViewController::openbank() {
    // The name is tested here and again in getBind. The second test passes silently once the first
    // has, and getBind needs its own because the card alert calls it directly.
    if (!realNameGate() || !passwordGate(QStringLiteral("取消"))) {
        return;
    }
    getBind();
}

void MyMoneyViewController::getBind() {
    if (!realNameGate() || !huifuGate()) {
        return;
    }
    report(QStringLiteral("me_bank_card"));
    auto* screen = new MybindViewController;
    screen->setBindFlag(QStringLiteral("addband"));
    screen->setTitle(QStringLiteral("银行卡"));
    ui::ScreenPush::push(this, screen);
}

void MyMoneyViewController::mima() {
    // No password gate here, since this is where a password is first set; the title tells setting
    // from changing.
    if (!realNameGate()) {
        return;
    }
    auto* screen = new SetPwdViewController;
    screen->setTitle(form::hasPayPassword() ? SetPwdViewController::kChangeTitle
                                            : SetPwdViewController::kSetTitle);
    ui::ScreenPush::push(this, screen);
}

void MyMoneyViewController::lostMoney() {
    if (!huifuGate() || !passwordGate(QStringLiteral("稍后设置")) || !cardGate()) {
        return;
    }
    // Nothing further: the gates are all it has.
}

void MyMoneyViewController::openHuifu() {
    // Goes straight to the binding page without testing name, password or card.
    if (!m_isHuifu) {
        openHuifuBind();
    }
}

void MyMoneyViewController::setPwd() {
    auto* screen = new SetPwdViewController;
    // Called from the password alert, that is, when none is set yet, so the title is fixed, unlike
    // in mima().
    screen->setTitle(SetPwdViewController::kSetTitle);
    ui::ScreenPush::push(this, screen);
}

void MyMoneyViewController::openHuifuBind() {
    m_regist.getData(QStringLiteral("/chinapnr/regist"), {}, [this](const QJsonValue& data) {
        // A reply without an address a web page may open (https, or http on the service's host)
        // would push a blank page whose loading never ends.
        const QJsonValue address = data.toObject().value(QLatin1String("url"));
        const QString url = address.toString();
        // StrictMode makes a malformed address invalid instead of having QUrl repair it. The
        // isString test comes first because toString() turns any other type into an empty text.
        if (!address.isString() || !ui::BannerRoutes::mayOpen(QUrl(url, QUrl::StrictMode))) {
            // Without a delegate the answer does not come back to clickedButtonAtIndex, where a
            // leftover m_alertType could open an unrelated screen.
            ui::form::alert(kNoRegistPage, nullptr);
            return;
        }
        core::Session::shared().webPageMode = QStringLiteral("home");
        ui::WebModuleLoader::openWebViewController(
            this, QStringLiteral("注册绑定汇付号"), url, QStringLiteral("huifu"),
            [this](platform::ViewController* page) {
                ui::ScreenPush::push(this, page,
                                     ui::ScreenPush::backTitled(QStringLiteral("返回")));
            });
    });
}

void MyMoneyViewController::openpiao() {
    m_coupons.getData(QStringLiteral("coupon/index"), {}, [this](const QJsonValue& data) {
        const QJsonValue listValue = data.toObject().value(QLatin1String("list"));
        // A missing list, or one that is not an array, counts as empty: the coupon screen still
        // opens and the event is reported with "0".
        const QJsonArray list = listValue.isArray() ? listValue.toArray() : QJsonArray();
        report(QStringLiteral("me_ticket"), QString::number(list.size()));
        auto* screen = new CouponViewController;
        screen->setCouponInfo(list);
        screen->setTitle(QStringLiteral("票券"));
        ui::ScreenPush::push(this, screen);
    });
}

void MyMoneyViewController::openDetailed() {
    report(QStringLiteral("me_money"));
    // No gate stands before the trade list, so it opens even without a verified name, a bound
    // account, a password or a card.
    m_flow = TradingFlowViewController::build(TradingFlowViewController::walletTabs(),
                                              navigationController());
    ui::ScreenPush::push(this, m_flow.data());
}

}  // namespace wallet
