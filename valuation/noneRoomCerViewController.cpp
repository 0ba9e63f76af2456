/*
 * Runs the screen around the valuation form: it checks the entries, sends them as a new request
 * or, in edit mode, as a correction of an existing record, and handles the outcome. viewDidLoad
 * builds the form and button, and edit mode then fills the form from dataDic. A press of the
 * button passes the busy, sign-in and form checks in that order before anything is sent through
 * m_request. A new request ends in an alert whose answer clears the form; a correction refreshes
 * the record lists and leaves the screen. Both supply a Lost value for the case where the answer
 * does not arrive.
 */
#include "valuation/noneRoomCerViewController.h"

#include <QLabel>
#include <QPushButton>

#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/Hud.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/StackScreens.h"
#include "ui/Theme.h"
#include "valuation/RemarksTextView.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/evaluationResultListViewController.h"
#include "valuation/noneRoomCerView.h"

namespace valuation {

namespace {
constexpr int kButtonHeight = 44;
constexpr int kButtonMargin = 30;
}  // namespace

noneRoomCerViewController::noneRoomCerViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("noneRoomCerViewController"));
}

// Carries a text and no readAgain, unlike editLost, whose result can be seen in the record lists.
ui::FormRequest::Lost noneRoomCerViewController::addLost() {
    // Nothing on the form can show whether the request was made (the records are another
    // page), so the outcome stays unknown: the next press asks before it sends again.
    return ui::FormRequest::Lost(kLostText);
}

// Pairs the lost-answer text with a way to find out what happened: reading the record lists again.
// The screen is held by QPointer because it may be gone by the time the reading starts;
// readRecordsAgain then gets null and looks for lists on no stack.
ui::FormRequest::Lost noneRoomCerViewController::editLost(platform::ViewController* screen) {
    ui::FormRequest::Lost lost(kEditLostText);
    lost.readAgain = [screen = QPointer<platform::ViewController>(screen)](
                         const ui::FormRequest::ReadDone& done) {
        // Turns the single flag into the two outcomes of ReadDone: true calls done, false calls
        // its failed().
        readRecordsAgain(screen, [done](bool shown) { shown ? done() : done.failed(); });
    };
    return lost;
}

// Asks each result list on the screen's navigation stack to read its records again and reports
// through done. A null screen is accepted.
void noneRoomCerViewController::readRecordsAgain(platform::ViewController* screen,
                                                 const std::function<void(bool allShown)>& done) {
    // The lists show the record where the service now files it (评估中 once the correction
    // went through, still 评估失败 otherwise).
    ui::readEachAgain<evaluationResultListViewController>(
        ui::screensOnStack<evaluationResultListViewController>(
            screen ? screen->navigationController() : nullptr),
        [](evaluationResultListViewController* list, const std::function<void(bool)>& part) {
            list->readRecords(part);
        },
        done);
}

// Finishes a successful correction. The screen must not be null. The navigation controller is
// fetched once at the start, because it is still needed for the pop, and the message is shown on
// it so as not to depend on the screen being left.
void noneRoomCerViewController::corrected(platform::ViewController* screen, const QString& title,
                                          const QString& detail) {
    platform::NavigationController* nav = screen->navigationController();
    platform::Hud::showText(title, detail, nav);
    // The record no longer reads 评估失败 with its "编辑评估": the service refuses a second
    // correction.
    readRecordsAgain(screen, {});
    if (nav) {
        nav->popViewController(true);
    }
    platform::NotificationCenter::defaultCenter().postNotification(notifications::kReloadData);
}

void noneRoomCerViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    // The form first: the button drawn below it comes after it in the Tab order.
    noneRoomCer1 = new noneRoomCerView(this);
    startEvaluationButton =
        ui::form::button(this, QStringLiteral("startEvaluationButton"), QStringLiteral("开始评估"),
                         ui::theme::kAccent, kButtonHeight / 2);
    startEvaluationButton->setFont(ui::theme::font(15));
    connect(startEvaluationButton, &QPushButton::clicked, this,
            &noneRoomCerViewController::startEvaluationAction);
    // Needs the form's controls, so it comes after the form is created.
    if (isEditMode()) {
        setValue();
    }
    layout();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, notifications::kCancelEdit, [this](const auto&) { cancelEditModeAction(); });
}

void noneRoomCerViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layout();
}

// Runs on each resize and once from viewDidLoad. A resize may come before the form exists, hence
// the early return; the button is made right after the form, so one test covers both.
void noneRoomCerViewController::layout() {
    if (!noneRoomCer1) {
        return;
    }
    const int w = platform::Device::screenSize().width();
    const int h = height();
    // For a height of 600 the button spans 546 to 590 and the form 0 to 536, which leaves 10 above
    // and 10 below the button.
    startEvaluationButton->setGeometry(kButtonMargin, h - kButtonHeight - 10, w - 2 * kButtonMargin,
                                       kButtonHeight);
    // A negative y means the form is lifted for the keyboard. Keeping it stops a resize in the
    // middle of an edit from dropping the form back over the field being typed in.
    noneRoomCer1->setGeometry(0, noneRoomCer1->y() < 0 ? noneRoomCer1->y() : 0, w,
                              h - kButtonHeight - 20);
}

void noneRoomCerViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    cancelEditModeAction();
}

// Called when the screen goes away and on kCancelEdit; the test covers a call before the view has
// loaded.
void noneRoomCerViewController::cancelEditModeAction() {
    if (noneRoomCer1) {
        noneRoomCer1->resignKeyboard();
    }
}

// Fills the form from the record being corrected. The form's city is the record's "provincename"
// and its district is "cityname".
void noneRoomCerViewController::setValue() {
    // Values are read as text: numbers as their decimal text, anything missing as empty.
    const auto text = [this](const char* key) { return core::jsonText(dataDic, key); };
    noneRoomCer1->cityLabel->setText(text("provincename"));
    noneRoomCer1->countyLabel->setText(text("cityname"));
    noneRoomCer1->detailAddressTextField->setText(text("address"));
    noneRoomCer1->floorageTextField->setText(text("area"));
    noneRoomCer1->qualityLabel->setText(text("nature"));
    noneRoomCer1->planLabel->setText(text("purpose"));
    noneRoomCer1->floorNumberTextField->setText(text("floor"));
    noneRoomCer1->communityNameTextField->setText(text("zonename"));
    noneRoomCer1->noteTextView->setText(text("remarks"));
    // The codes are sent with the correction even if no picker is touched, and provinceid also
    // lets the district picker find its city.
    noneRoomCer1->provinceid = text("provinceid");
    noneRoomCer1->citycode = text("citycode");
}

// Lists the required entries from top to bottom and alerts only for the first that fails, so the
// user is told one thing at a time. The community name and remarks are optional and not listed.
bool noneRoomCerViewController::checkForm() {
    const noneRoomCerView* f = noneRoomCer1;
    const QString choose = noneRoomCerView::kChoose;
    const QList<std::pair<bool, QString>> checks{
        {f->cityLabel->text() == choose, QStringLiteral("请选择城市")},
        {f->countyLabel->text() == choose, QStringLiteral("请选择区县")},
        {f->detailAddressTextField->text().isEmpty(), QStringLiteral("请输入详细地址")},
        {f->floorageTextField->text().isEmpty(), QStringLiteral("请输入建筑面积")},
        {f->qualityLabel->text() == choose, QStringLiteral("请选择房产性质")},
        {f->planLabel->text() == choose, QStringLiteral("请选择规划用途")},
        {f->floorNumberTextField->text().isEmpty(), QStringLiteral("请输入所在楼层")},
    };
    for (const auto& [failed, message] : checks) {
        if (failed) {
            ui::form::alert(message, this);
            return false;
        }
    }
    return true;
}

// Sends the form. The busy test comes first, so a second press during a request does nothing, not
// even raise an alert.
void noneRoomCerViewController::startEvaluationAction() {
    if (m_request.isBusy()) {
        return;
    }
    if (!core::Session::shared().isLogin) {
        // The tab bar controller answers with the sign-in scene.
        platform::NotificationCenter::defaultCenter().postNotification(notifications::kLoginAgain);
        return;
    }
    if (!checkForm()) {
        return;
    }
    const noneRoomCerView* f = noneRoomCer1;
    // City and district go as codes, while nature and use go as the text shown in their labels.
    QVariantMap params{
        {QStringLiteral("provinceid"), f->provinceid},
        {QStringLiteral("citycode"), f->citycode},
        {QStringLiteral("address"), f->detailAddressTextField->text()},
        {QStringLiteral("area"), f->floorageTextField->text()},
        {QStringLiteral("nature"), f->qualityLabel->text()},
        {QStringLiteral("purpose"), f->planLabel->text()},
        {QStringLiteral("floor"), f->floorNumberTextField->text()},
        {QStringLiteral("zonename"), f->communityNameTextField->text()},
        {QStringLiteral("remarks"), f->noteTextView->text()},
    };
    if (isEditMode()) {
        // A correction names its record by "acode" and carries no "atype", which is added below
        // for new requests only.
        params.insert(QStringLiteral("acode"), core::jsonText(dataDic, "acode"));
        m_request.submit(
            kEditPath, params, [this](const QJsonValue&) { corrected(this, kEditedText); },
            editLost(this));
        return;
    }
    // The photo form of the certificate sends "2" to the same path, so this value tells the two
    // kinds of request apart.
    params.insert(QStringLiteral("atype"), QStringLiteral("1"));
    m_request.submit(
        kAddPath, params,
        [this](const QJsonValue&) {
            auto* alert =
                new platform::AlertView(kSuccessTitle, kSuccessText, this,
                                        QStringLiteral("继续添加"), {QStringLiteral("完成")});
            // The tag lets clickedButtonAtIndex recognise this alert among others that report to
            // the same delegate.
            alert->setTag(kSuccessTag);
            alert->show();
        },
        addLost());
}

// Both answers empty the form, ready for another entry; 完成 (index 1) also asks for the segment
// jump and the reload. The form is cleared here and not on sending, so a request that fails leaves
// the entries in place.
void noneRoomCerViewController::clickedButtonAtIndex(platform::AlertView* alertView,
                                                     int buttonIndex) {
    if (!alertView || alertView->tag() != kSuccessTag) {
        return;
    }
    noneRoomCer1->clear();
    noneRoomCer1->resignKeyboard();
    if (buttonIndex == 1) {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        center.postNotification(notifications::kJumpToSegment);
        center.postNotification(notifications::kReloadData);
    }
}

}  // namespace valuation
