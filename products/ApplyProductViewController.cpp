/*
 * Builds a scrolling page of photo slots from the product's "imgverify" groups, with a submit
 * button fixed below it. The product info is read once, while the view loads, so it has to be set
 * before that; the parameters are read at the tap on the button. The tap hands them to the submit
 * helper, which was given the photo section, the path and the text for a lost answer.
 */
#include "products/ApplyProductViewController.h"

#include <QJsonArray>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/NavigationItem.h"
#include "ui/Form.h"
#include "ui/PhotoSection.h"
#include "ui/Theme.h"

namespace products {

ApplyProductViewController::ApplyProductViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("ApplyProductViewController"));
    setHidesBottomBarWhenPushed(true);
}

ApplyProductViewController::~ApplyProductViewController() = default;

void ApplyProductViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // no desktop scroll bar
    scrollView->setWidgetResizable(false);
    scrollView->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_section = new ui::PhotoSection(m_content);
    const QJsonArray groups = m_productInfo.value(QStringLiteral("imgverify")).toArray();
    int height = m_section->build(groups, 10);
    // Without slots the built height is replaced by a fixed one, so the page still has some
    // content to show.
    if (m_section->photoSlots().isEmpty()) {
        height = kEmptyContentHeight;
    }
    m_content->resize(platform::Device::screenSize().width(), height);
    scrollView->setWidget(m_content);

    comfirBtn = ui::form::button(this, QStringLiteral("comfirBtn"), QStringLiteral("提交申请"),
                                 ui::theme::kAccent, kButtonHeight / 2);
    connect(comfirBtn, &QPushButton::clicked, this, [this] { applyProduct(); });
    m_submit = new ui::PhotoFormSubmit(this, m_section, kPath, kLostText);
    layoutViews();
}

void ApplyProductViewController::layoutViews() {
    // A resize can arrive before viewDidLoad has made the views; viewDidLoad calls this itself
    // once they exist.
    if (!scrollView) {
        return;
    }
    const int margin = 20;
    const int buttonTop = height() - kButtonHeight - margin;
    // At a height of 600 the button starts at 600 - 44 - 20 = 536 and the scroll area ends at 516,
    // 20 above it. Below a height of 84 the difference turns negative and is cut to 0.
    scrollView->setGeometry(0, 0, width(), qMax(0, buttonTop - margin));
    comfirBtn->setGeometry(margin, buttonTop, width() - 2 * margin, kButtonHeight);
}

void ApplyProductViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layoutViews();
}

void ApplyProductViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void ApplyProductViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void ApplyProductViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void ApplyProductViewController::applyProduct() {
    // Needs the view loaded, as viewDidLoad creates m_submit.
    m_submit->submit(m_param.toVariantMap());
}

}  // namespace products
