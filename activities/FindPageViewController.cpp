/*
 * Builds a page with a line of intro text and three stacked buttons, and sends each button to its
 * own screen. viewDidLoad drives the buttons from a small table that pairs a button field with its
 * name, title, colour and handler, so one row of the table describes one whole button. Each
 * handler logs an analytics event, asks ui::routes for the target controller, titles it and pushes
 * it; addZhuan also asks for a login first.
 */
#include "activities/FindPageViewController.h"

#include <QPushButton>

#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace activities {

FindPageViewController::FindPageViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("FindPageViewController"));
}

void FindPageViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    auto* intro = new platform::PlainLabel(QStringLiteral("接单、转单与申请，一站完成"), this);
    intro->setObjectName(QStringLiteral("intro"));
    intro->setFont(ui::theme::font(14));
    intro->setTextColor(ui::theme::kSecondaryText);
    intro->setAlignment(Qt::AlignCenter);
    intro->setGeometry(0, 40, w, 24);
    struct Entry {
        QPushButton** button;
        const char* name;
        const char* title;
        quint32 colour;
        void (FindPageViewController::*action)();
    };
    // The order here is the order on screen, from top to bottom.
    const Entry entries[] = {
        {&btn1, "btn1", "接单", ui::theme::kAccent, &FindPageViewController::findZhuan},
        {&btn2, "btn2", "转单", ui::theme::kTransferOrange, &FindPageViewController::addZhuan},
        {&btn3, "btn3", "申请条件", ui::theme::kSkyBlue, &FindPageViewController::bao},
    };
    int y = 100;
    for (const Entry& e : entries) {
        // The titles hold Chinese text and need UTF-8 decoding, while the object names are plain
        // ASCII.
        QPushButton* b = ui::form::button(this, QString::fromLatin1(e.name),
                                          QString::fromUtf8(e.title), e.colour, 25);
        b->setGeometry(40, y, w - 80, 50);
        // Copied so that the lambda holds the handler by value: e refers to a local array that is
        // gone by the time of a click.
        const auto action = e.action;
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        *e.button = b;
        // 50 of button and 30 of gap, which puts the buttons at y 100, 180 and 260.
        y += 80;
    }
}

void FindPageViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void FindPageViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void FindPageViewController::findZhuan() {
    kits::analytics::Analytics::shared().event(QStringLiteral("find_jie"));
    // The same route serves addZhuan, which passes "1" instead of "0".
    platform::ViewController* market = ui::routes::transferMarket(QStringLiteral("0"));
    if (!market) {
        return;
    }
    market->setTitle(QStringLiteral("接单"));
    ui::ScreenPush::push(this, market);
}

void FindPageViewController::addZhuan() {
    // The gate comes before the event, so a tap it stops is not logged as find_zhuan.
    if (!ui::LoginGate::require(this)) {
        return;
    }
    kits::analytics::Analytics::shared().event(QStringLiteral("find_zhuan"));
    platform::ViewController* market = ui::routes::transferMarket(QStringLiteral("1"));
    if (!market) {
        return;
    }
    market->setTitle(QStringLiteral("转单"));
    ui::ScreenPush::push(this, market);
}

void FindPageViewController::bao() {
    kits::analytics::Analytics::shared().event(QStringLiteral("find_submit"));
    platform::ViewController* form = ui::routes::declaration();
    if (!form) {
        return;
    }
    form->setTitle(QStringLiteral("申请条件"));
    ui::ScreenPush::push(this, form);
}

}  // namespace activities
