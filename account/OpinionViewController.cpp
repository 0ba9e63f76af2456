/*
 * Builds a one-field feedback form in viewDidLoad and sends what is typed there. The text view
 * reports edits to textViewDidChange, which fills or blanks a label lying over it as the
 * placeholder. The button runs comfirData, which stops on empty text and otherwise hands it to
 * postData. A successful reply goes to thank, whose alert pops the screen once it is answered.
 */
#include "account/OpinionViewController.h"

#include <QPushButton>

#include "core/Global.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TextView.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace account {

namespace {

const QString kPlaceholder = QStringLiteral("填写意见");

}  // namespace

OpinionViewController::OpinionViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("OpinionViewController"));
    setTitle(QStringLiteral("意见反馈"));
}

OpinionViewController::~OpinionViewController() = default;

void OpinionViewController::viewDidLoad() {
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    setGeometry(0, 0, w, screen.height());
    ui::form::fillBackground(this);

    const QFont font = ui::theme::plainFont(13);
    myUITextView = new platform::TextView(this);
    myUITextView->setObjectName(QStringLiteral("myUITextView"));
    myUITextView->setAccessibleName(kPlaceholder);
    myUITextView->setFont(font);
    myUITextView->setGeometry(20, 20, w - 40, 220);
    myUITextView->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; border: none; border-radius: 5px; "
                       "padding: 10px 10px 0px 10px; color: black; }"));
    // The handler dereferences l, which is created just below, so don't set text on the view
    // before that point.
    connect(myUITextView, &QPlainTextEdit::textChanged, this,
            &OpinionViewController::textViewDidChange);

    // Created after the text view under the same parent, so it is stacked above it. Mouse events
    // pass through the label, otherwise a tap on the placeholder would not reach the text view.
    l = new platform::PlainLabel(this);
    l->setObjectName(QStringLiteral("l"));
    l->setFont(font);
    l->setText(kPlaceholder);
    l->setStyleSheet(QStringLiteral("color: black;"));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setGeometry(35, 23, w - 50, 30);

    // With the text view at y 20 and 220 high, the button starts at 20 + 170 + 80 = 270, which
    // leaves 30 below the view's bottom edge at 240.
    comfirBtn = ui::form::button(this, QStringLiteral("comfirBtn"), QStringLiteral("提交"),
                                 ui::theme::kAccent, 25);
    // Its top 170 points below the text view's top.
    comfirBtn->setGeometry(20, myUITextView->y() + 170 + 80, w - 40, 50);
    connect(comfirBtn, &QPushButton::clicked, this, &OpinionViewController::comfirData);
}

void OpinionViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QString::fromUtf8(kAnalyticsPage));
}

void OpinionViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QString::fromUtf8(kAnalyticsPage));
}

// Presses that a child widget accepts don't arrive here, so a tap beside the controls is what ends
// editing.
void OpinionViewController::mousePressEvent(QMouseEvent* event) {
    tapOnce();
    platform::ViewController::mousePressEvent(event);
}

// The label stays visible throughout and just loses its text, so deleting the last character
// brings the placeholder back.
void OpinionViewController::textViewDidChange() {
    l->setText(myUITextView->text().isEmpty() ? kPlaceholder : QString());
}

void OpinionViewController::tapOnce() {
    myUITextView->clearFocus();
}

void OpinionViewController::comfirData() {
    ui::form::endEditing(this);
    const QString text = myUITextView->text();
    // An empty form sends nothing and shows no alert. The text is not trimmed here.
    if (text.isEmpty()) {
        return;
    }
    postData(QStringLiteral("/app/feedback"), {{QStringLiteral("content"), text}});
}

void OpinionViewController::postData(const QString& path, const QVariantMap& params) {
    // A refusal shows the service's "msg"; a request that went out and got no readable answer
    // may have delivered the feedback, which nothing can be read back to tell: the alert says
    // so. One that never left (no connection) says the network text. The text stays either way.
    // A second tap meanwhile sends nothing.
    m_send.submitWithoutCityCode(
        path, params, [this](const QJsonValue&) { thank(); }, ui::FormRequest::Lost(kLostText));
}

void OpinionViewController::thank() {
    ui::form::endEditing(this);
    auto* alert = platform::AlertView::showAlert(
        QStringLiteral("提示"), QStringLiteral("感谢您提供的宝贵意见。"), {QStringLiteral("确定")},
        this, [this](int) {
            if (navigationController()) {
                navigationController()->popViewController(true);
            }
        });
    Q_UNUSED(alert);
}

}  // namespace account
