/*
 * Takes the holder's name and the card number and starts the chain of screens that binds the card.
 * Pressing the button checks that both are filled in, writes them to the session's bankBindInfo
 * and pushes the bank and phone step. When this screen appears again it refills its fields from
 * the same object, so going back loses nothing that was accepted.
 */
#include "wallet/BindbankViewController.h"

#include <QPushButton>

#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/PatternTextField.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "wallet/BindbankStepViewController.h"

namespace wallet {

// Four groups of four digits, each followed by one blank, then a last group of four: 20 digits and
// 4 blanks, as in "1234 5678 1234 5678 1234". The anchors tie the pattern to the whole text.
const QString BindbankViewController::kCardPattern = QStringLiteral("^(\\d{4}(?: )){4}\\d{4}$");

BindbankViewController::BindbankViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("BindbankViewController"));
}

BindbankViewController::~BindbankViewController() = default;

void BindbankViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    // One bar serves both fields; its done press ends editing on the whole page.
    topView = new platform::KeyboardAccessoryBar(this);
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            [this] { ui::form::endEditing(this); });
    name = ui::form::field(this, QStringLiteral("name"), QStringLiteral("持卡人姓名"), 0, topView);
    name->setGeometry(20, 20, w - 40, 50);
    carNum = new platform::PatternTextField(this);
    carNum->setObjectName(QStringLiteral("carNum"));
    carNum->setPattern(kCardPattern);
    carNum->setPatternHint(QStringLiteral("卡号每四位数字空一格"));
    carNum->setTrimsPaste(true);  // a number copied as a line of text
    carNum->setPlaceholder(QStringLiteral("银行卡号（每四位数字空一格）"));
    carNum->setInputAccessoryView(topView);
    carNum->setStyleSheet(QStringLiteral("background: white;"));
    carNum->setTextMargins(43, 0, 0, 0);
    carNum->setGeometry(20, 80, w - 40, 50);
    comfirBtn = ui::form::button(this, QStringLiteral("comfirBtn"), QStringLiteral("下一步"),
                                 ui::theme::kAccent, 22);
    comfirBtn->setGeometry(20, 160, w - 40, 44);
    connect(comfirBtn, &QPushButton::clicked, this, &BindbankViewController::nextPage);
}

void BindbankViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QStringLiteral("BindBankStepOneView"));
    const QJsonObject& info = core::Session::shared().bankBindInfo;
    // On a first visit the session may hold neither entry, and the fields then keep what they
    // have. The number was stored with its blanks, so it goes back in the grouped form the pattern
    // describes.
    if (info.contains(QStringLiteral("bankNum"))) {
        carNum->setText(info.value(QStringLiteral("bankNum")).toString());
    }
    if (info.contains(QStringLiteral("name"))) {
        name->setText(info.value(QStringLiteral("name")).toString());
    }
}

void BindbankViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QStringLiteral("BindBankStepOneView"));
}

void BindbankViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

// Tests for empty texts only, the name first, and reports one problem at a time. Nothing is stored
// unless both tests pass.
void BindbankViewController::nextPage() {
    ui::form::endEditing(this);
    if (name->text().isEmpty()) {
        ui::form::alert(QStringLiteral("请输入姓名"), nullptr);
        return;
    }
    if (carNum->text().isEmpty()) {
        ui::form::alert(QStringLiteral("请输入银行卡号"), nullptr);
        return;
    }
    // Replaces the whole object instead of inserting into it, so the bank, key and mobile number
    // of an earlier attempt disappear. After going back and pressing the button again, the next
    // step therefore starts without a bank.
    core::Session::shared().bankBindInfo = QJsonObject{{QStringLiteral("name"), name->text()},
                                                       {QStringLiteral("bankNum"), carNum->text()}};
    auto* step = new BindbankStepViewController;
    step->setTitle(QStringLiteral("添加银行卡"));
    ui::ScreenPush::push(this, step);
}

}  // namespace wallet
