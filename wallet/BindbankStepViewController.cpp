/*
 * Collects the bank and the mobile number for a card binding, asks the service for an SMS code and
 * opens the screen that checks it. The state shared by the steps is the session's bankBindInfo:
 * the card number and holder's name are read from it, and the bank, its key and the mobile number
 * are added. The bank comes from a pushed list, fetched on the first tap and kept for later ones.
 * Nothing is sent until bank, key and number have passed the checks in nextPage.
 */
#include "wallet/BindbankStepViewController.h"

#include <QJsonObject>
#include <QPushButton>

#include "core/Global.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "wallet/BankListViewController.h"
#include "wallet/CheckSMSSceneViewController.h"
#include "wallet/WalletForm.h"

namespace wallet {

BindbankStepViewController::BindbankStepViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("BindbankStepViewController"));
}

BindbankStepViewController::~BindbankStepViewController() = default;

namespace {
const QString kBank = QStringLiteral("bank");
const QString kPaykey = QStringLiteral("paykey");
}  // namespace

// A missing entry reads as an empty string, which nextPage treats as no bank chosen.
QString BindbankStepViewController::bank() const {
    return core::Session::shared().bankBindInfo.value(kBank).toString();
}

QString BindbankStepViewController::paykey() const {
    return core::Session::shared().bankBindInfo.value(kPaykey).toString();
}

// A name without its key is no choice: both are written, and read, together.
void BindbankStepViewController::setBank(const QString& bank, const QString& paykey) {
    // A reference, so the inserts change the session's own object and leave the card number and
    // name already in it untouched.
    QJsonObject& info = core::Session::shared().bankBindInfo;
    info.insert(kBank, bank);
    info.insert(kPaykey, paykey);
    // The field exists only after viewDidLoad; a choice set earlier is shown by viewWillAppear.
    if (bankInfo) {
        bankInfo->setText(paykey.isEmpty() ? QString() : bank);
    }
}

void BindbankStepViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    // The bar's done press ends editing; only the phone field is given it, because the bank field
    // is not typed into.
    topView = new platform::KeyboardAccessoryBar(this);
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            [this] { ui::form::endEditing(this); });
    bankInfo =
        ui::form::field(this, QStringLiteral("bankInfo"), QStringLiteral("请选择银行"), 0, nullptr);
    ui::form::showChoiceOnly(bankInfo);  // only a bank of the list has a key to send
    bankInfo->setGeometry(20, 20, w - 40, 50);
    // The button is a child of the bank field and covers it completely, so a tap anywhere on the
    // field opens the list.
    seleBank = new QPushButton(bankInfo);
    seleBank->setObjectName(QStringLiteral("seleBank"));
    ui::form::captionChoice(seleBank, QStringLiteral("选择银行"), bankInfo);
    seleBank->setFlat(true);
    seleBank->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    seleBank->setGeometry(0, 0, w - 40, 50);
    phoneNum = ui::form::field(this, QStringLiteral("phoneNum"), QStringLiteral("银行预留手机号"),
                               11, topView);
    phoneNum->setKeyboardType(platform::TextField::KeyboardType::Phone);
    phoneNum->setGeometry(20, 80, w - 40, 50);
    comfirBtn = ui::form::button(this, QStringLiteral("comfirBtn"), QStringLiteral("下一步"),
                                 ui::theme::kAccent, 22);
    comfirBtn->setGeometry(20, 160, w - 40, 44);
    connect(seleBank, &QPushButton::clicked, this, &BindbankStepViewController::openList);
    connect(comfirBtn, &QPushButton::clicked, this, &BindbankStepViewController::nextPage);
}

// The bank shown is the one whose key is sent: a stored name without its key shows nothing.
void BindbankStepViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QStringLiteral("BindBankStepTwoView"));
    const QJsonObject& info = core::Session::shared().bankBindInfo;
    // The number is in the session only once nextPage has accepted one. Until then the field is
    // left alone, so a number typed before opening the bank list is still there on return.
    if (info.contains(QStringLiteral("phoneNum"))) {
        phoneNum->setText(info.value(QStringLiteral("phoneNum")).toString());
    }
    bankInfo->setText(paykey().isEmpty() ? QString() : bank());
}

void BindbankStepViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QStringLiteral("BindBankStepTwoView"));
}

void BindbankStepViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

// Opens the list on the entries already fetched. The connection has this screen as its context, so
// Qt drops it when this screen is destroyed.
void BindbankStepViewController::pushList() {
    auto* list = new BankListViewController;
    list->setTitle(QStringLiteral("选择银行"));
    list->setBankListData(m_backarr);
    connect(list, &BankListViewController::bankChosen, this, [this](const QJsonObject& entry) {
        // The choice is stored before the pop, so that when this screen appears again
        // viewWillAppear finds the new name and key.
        setBank(entry.value(QStringLiteral("name")).toString(),
                entry.value(QStringLiteral("key")).toString());
        if (platform::NavigationController* nav = navigationController()) {
            nav->popToViewController(this, true);
        }
    });
    ui::ScreenPush::push(this, list);
}

// The banks are fetched once for the life of this screen. m_hasList is set only when the answer's
// data arrives, so until then a tap asks again; being separate from the array, it also lets an
// empty list count as fetched.
void BindbankStepViewController::openList() {
    if (m_hasList) {
        pushList();
        return;
    }
    m_support.getData(QStringLiteral("/wallet/support"), {{QStringLiteral("passwd"), "2"}},
                      [this](const QJsonValue& data) {
                          m_backarr = data.toObject().value(QStringLiteral("list")).toArray();
                          m_hasList = true;
                          pushList();
                      });
}

void BindbankStepViewController::nextPage() {
    ui::form::endEditing(this);
    // While a code request is under way a further press ends here, before any alert and before the
    // stored number could change.
    if (m_sms.isBusy()) {
        return;
    }
    // Only the first problem is reported: with neither bank nor number given, the alert asks for
    // the bank. A name stored without its key counts as no bank.
    QString wrong;
    if (bank().isEmpty() || paykey().isEmpty()) {
        wrong = QStringLiteral("请选择银行");
    } else if (phoneNum->text().isEmpty()) {
        wrong = QStringLiteral("请输入手机号");
    } else if (!core::Global::isValidateEmailAndTel(phoneNum->text())) {
        wrong = QStringLiteral("请输入正确手机号");
    }
    if (!wrong.isEmpty()) {
        ui::form::alert(wrong, nullptr);
        return;
    }
    QJsonObject& info = core::Session::shared().bankBindInfo;
    // Stored before sending, because the next screen reads the number from the session for its
    // hint, and this one refills its field from it.
    info.insert(QStringLiteral("phoneNum"), phoneNum->text());
    // Works on a copy: "1234 5678 1234 5678 1234" is sent as "12345678123456781234", while the
    // session keeps the blanks that the card field of step 1 is refilled with.
    QString account = info.value(QStringLiteral("bankNum")).toString();
    account.remove(QLatin1Char(' '));
    // The code goes out once. Its answer carries the id the code is checked with, so a code that
    // came without it cannot bind: the alert says so.
    m_sms.submit(
        QStringLiteral("/sms/bind"),
        {{QStringLiteral("paykey"), paykey()},
         {QStringLiteral("realname"), info.value(QStringLiteral("name")).toString()},
         {QStringLiteral("mobile"), phoneNum->text()},
         {QStringLiteral("bankaccount"), account}},
        [this](const QJsonValue& data) {
            const QJsonValue id = data.toObject().value(QStringLiteral("id"));
            auto* step = new CheckSMSSceneViewController;
            step->setTitle(QStringLiteral("验证信息"));
            // The id has to be handed over before the screen is used, as it is sent along with the
            // typed code.
            step->setSmsid(form::idText(id));
            ui::ScreenPush::push(this, step);
        },
        ui::FormRequest::Lost(kCodeLostText));
}

}  // namespace wallet
