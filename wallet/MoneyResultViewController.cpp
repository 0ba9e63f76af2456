/*
 * Shows one text handed in by the opener and offers a single way out. The text may come before or
 * after the view loads: setTipStr keeps it in m_tipStr and updates the label if there is one, and
 * viewDidLoad fills the new label from the kept text.
 */
#include "wallet/MoneyResultViewController.h"

#include <QLabel>

#include "kits/analytics/Analytics.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace wallet {

MoneyResultViewController::MoneyResultViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MoneyResultViewController"));
}

MoneyResultViewController::~MoneyResultViewController() = default;

void MoneyResultViewController::setTipStr(const QString& text) {
    m_tipStr = text;
    // The label exists only from viewDidLoad on; until then the text is just stored.
    if (tips) {
        tips->setText(text);
    }
}

void MoneyResultViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    tips = new platform::PlainLabel(this);
    tips->setObjectName(QStringLiteral("tips"));
    tips->setTextFormat(Qt::PlainText);  // the web pages hand their own text
    tips->setWordWrap(true);
    tips->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    tips->setFont(ui::theme::plainFont(16));
    // The width comes from the device's screen, not from this widget: a screen 320 wide gives a
    // label of 260 with 30 free on each side.
    tips->setGeometry(30, 60, w - 60, 160);
    tips->setText(m_tipStr);
    auto* back = new platform::BarButtonItem(QStringLiteral("返回"));
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &platform::BarButtonItem::triggered, this, &MoneyResultViewController::backPage);
    navigationItem()->setLeftBarButtonItem(back);
}

void MoneyResultViewController::backPage() {
    ui::ScreenPush::popToSecond(this);
}

void MoneyResultViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Visits are logged under this one name whatever text is shown. viewWillDisappear has to pass
    // the same name, or the visit would begin under one page and end under another.
    kits::analytics::Analytics::shared().beginLogPageView(QStringLiteral("WithDrawalsSuccessView"));
}

void MoneyResultViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QStringLiteral("WithDrawalsSuccessView"));
}

}  // namespace wallet
