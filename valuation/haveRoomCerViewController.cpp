/*
 * Takes a valuation request made from certificate photos from the form to the server. A press on
 * the button passes the checks in clickStart, uploads the photos, and then addRequirement sends
 * their result together with the texts. Success brings up an alert, and either answer to it
 * replaces the form with an empty one; finishing also moves the home to the records. The loading
 * state is shared with the upload, and together with the request's own busy state it keeps a
 * second press out.
 */
#include "valuation/haveRoomCerViewController.h"

#include <QPushButton>

#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/LoginGate.h"
#include "ui/PhotoSlotUpload.h"
#include "ui/Theme.h"
#include "valuation/RemarksTextView.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/haveRoomCerView.h"
#include "valuation/noneRoomCerViewController.h"

namespace valuation {

namespace {
constexpr int kButtonHeight = 44;
constexpr int kButtonMargin = 30;
}  // namespace

haveRoomCerViewController::haveRoomCerViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("haveRoomCerViewController"));
}

void haveRoomCerViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    m_upload = new ui::PhotoSlotUpload(this, &m_loading);
    startEvaButton =
        ui::form::button(this, QStringLiteral("startEvaButton"), QStringLiteral("开始评估"),
                         ui::theme::kAccent, kButtonHeight / 2);
    startEvaButton->setFont(ui::theme::font(15));
    connect(startEvaButton, &QPushButton::clicked, this, &haveRoomCerViewController::clickStart);
    // Needs the button to exist already, since it raises it, puts it in the Tab order and lays it
    // out.
    createHaveRoomView();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, notifications::kCancelEdit, [this](const auto&) { cancelEditModeAction(); });
}

// Starts over with a new form instead of clearing fields, which drops texts and photos together.
// The old form is hidden at once because deleteLater destroys it only when control is back in the
// event loop.
void haveRoomCerViewController::createHaveRoomView() {
    if (haveView) {
        haveView->hide();
        haveView->deleteLater();
    }
    haveView = new haveRoomCerView(ui::PhotoSlot::Kind::Fresh, this);
    haveView->show();
    // A new child widget is stacked above its older siblings, so the form would otherwise cover
    // the button wherever the two overlap.
    startEvaButton->raise();
    // A new form's controls join the end of the Tab order: the button drawn below them follows.
    QWidget* last = nullptr;
    // Keeps the last child that accepts Tab focus; if there is none, the Tab order stays as it is.
    for (QWidget* w : haveView->findChildren<QWidget*>()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            last = w;
        }
    }
    if (last) {
        QWidget::setTabOrder(last, startEvaButton);
    }
    layout();
}

void haveRoomCerViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layout();
}

void haveRoomCerViewController::layout() {
    // Resizes can come before the view has loaded. The button is created before the form, so once
    // haveView is set the button can be used too.
    if (!haveView) {
        return;
    }
    const int w = platform::Device::screenSize().width();
    startEvaButton->setGeometry(kButtonMargin, height() - kButtonHeight - 10, w - 2 * kButtonMargin,
                                kButtonHeight);
    // At a height of 600 the button starts at 546 and the form is 536 high, which leaves a gap of
    // 10. Below a height of 464 the form keeps its minimum of 400.
    haveView->resize(w, qMax(400, height() - kButtonHeight - 20));
}

void haveRoomCerViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    cancelEditModeAction();
}

// Reached from kCancelEdit and from viewWillDisappear, so editing ends both on a segment change
// and when the screen is left.
void haveRoomCerViewController::cancelEditModeAction() {
    if (haveView) {
        haveView->resignKeyboard();
    }
}

void haveRoomCerViewController::clickStart() {
    // A second press while the photos or the request are on their way does nothing.
    if (m_upload->isRunning() || m_loading.isLoading() || m_request.isBusy()) {
        return;
    }
    // The sign-in comes before the photo check, so a signed-out user is asked to sign in even with
    // an empty form. What was entered stays in place.
    if (!core::Session::shared().isLogin) {
        ui::LoginGate::present(this);
        return;
    }
    // Photos are the one thing required here; the name and the remarks may be left empty.
    if (haveView->photoSlot()->count() == 0) {
        ui::form::alert(kMissingPhotos, this);
        return;
    }
    // After a lost answer the request may exist: the person says whether to send it again
    // before any photo goes up.
    m_request.confirmThen(noneRoomCerViewController::addLost(), [this] {
        // The overlay goes up only once confirmThen lets the request proceed, so declining leaves
        // the form usable.
        m_loading.beginLoading();
        m_upload->start({haveView->photoSlot()},
                        [this](const QVariantMap& photos) { addRequirement(photos); });
    });
}

// Runs when the upload delivers its results, a map by photo group key. The texts are read now and
// not at the press, so they are the form's contents at the time of sending.
void haveRoomCerViewController::addRequirement(const QVariantMap& photos) {
    // The request keeps its own overlay up from here on.
    m_loading.endLoading();
    const QVariantMap params{
        {QStringLiteral("zonename"), haveView->inputTextField->text()},
        {QStringLiteral("remarks"), haveView->contentTextView->text()},
        {QStringLiteral("imgs"), photos.value(haveRoomCerView::kSlotKey).toString()},
        {QStringLiteral("atype"), QStringLiteral("2")},
    };
    // A lost answer keeps the photos and the texts (noneRoomCerViewController::addLost).
    m_request.submit(
        noneRoomCerViewController::kAddPath, params,
        [this](const QJsonValue&) {
            auto* alert = new platform::AlertView(
                noneRoomCerViewController::kSuccessTitle, noneRoomCerViewController::kSuccessText,
                this, QStringLiteral("继续添加"), {QStringLiteral("完成")});
            // The tag lets clickedButtonAtIndex tell this alert from others that report to the
            // same delegate.
            alert->setTag(kSuccessTag);
            alert->show();
        },
        noneRoomCerViewController::addLost());
}

void haveRoomCerViewController::clickedButtonAtIndex(platform::AlertView* alertView,
                                                     int buttonIndex) {
    if (!alertView || alertView->tag() != kSuccessTag) {
        return;
    }
    // Done for both answers, so the request just sent cannot be sent again from a form that is
    // still filled in.
    createHaveRoomView();
    // Hiding the old form handed the focus on to the new one: no field of it should edit.
    ui::form::endEditing(this);
    if (buttonIndex == 1) {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        // The first notification makes the home show the records and, for a signed-in user, ask
        // the lists to read again; the second returns the records screen to its first tab, "全部".
        // With "继续添加" neither is posted and the user stays on the new form.
        center.postNotification(notifications::kJumpToSegment);
        center.postNotification(notifications::kReloadData);
    }
}

}  // namespace valuation
