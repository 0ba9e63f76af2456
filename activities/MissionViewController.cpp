/*
 * Shows a fixed set of four missions as white rows, with a button below them that pops the page.
 * viewDidLoad lays everything out in one pass, with y carrying the running offset from the rows to
 * the button.
 */
#include "activities/MissionViewController.h"

#include <QPushButton>

#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace activities {

MissionViewController::MissionViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MissionViewController"));
}

void MissionViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    const char* const missions[] = {"邀请一位同行注册并完成认证", "本月完成三笔报单",
                                    "参加一次线下活动", "分享一款产品给客户"};
    int y = 20;
    for (const char* text : missions) {
        QWidget* row = ui::theme::filledView(this, QStringLiteral("missionRow"), Qt::white);
        row->setGeometry(0, y, w, 50);
        auto* label = new platform::PlainLabel(QString::fromUtf8(text), row);
        label->setFont(ui::theme::font(15));
        label->setTextColor(ui::theme::kText);
        label->setGeometry(15, 0, w - 30, 50);
        // Rows are 50 high but step by 51, which leaves a one pixel line of background between
        // them. After four rows y is 20 + 4 * 51 = 224, so the button lands at 254 and moves down
        // by itself if a mission is added.
        y += 51;
    }
    QPushButton* back = ui::form::button(this, QStringLiteral("backButton"), QStringLiteral("返回"),
                                         ui::theme::kAccent, 22);
    back->setGeometry(30, y + 30, w - 60, 44);
    // The local pointer named back hides the method of that name, hence the explicit this->.
    connect(back, &QPushButton::clicked, this, [this] { this->back(); });
}

void MissionViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void MissionViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void MissionViewController::back() {
    // Outside a navigation controller there is nothing to pop, and the tap does nothing.
    if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

}  // namespace activities
