/*
 * Lets an organiser rewrite an activity's description or cancel the whole activity. The record has
 * to be set before viewDidLoad, which fills the editor and the head from it; its aid then
 * identifies the activity in both the save and the cancel request. A successful save emits
 * edited() and pops the screen, while a successful cancellation pops it and posts a change
 * notification. When an answer is lost, readAgain() fetches the record, passes it on through
 * recordRead() and may close the screen through the same cancelled() path. The two requests
 * exclude each other while either is running.
 */
#include "activities/EditActivityViewController.h"

#include <QPointer>
#include <QPushButton>

#include "activities/ActivityHeader.h"
#include "activities/ActivityRecord.h"
#include "activities/NewInfoViewController.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/Hud.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/TextView.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace activities {

namespace {
constexpr int kTextTop = 15;
constexpr int kTextHeight = 180;
}  // namespace

EditActivityViewController::EditActivityViewController(QWidget* parent)
    : platform::ViewController(parent), m_save(this), m_cancel(this) {
    setObjectName(QStringLiteral("EditActivityViewController"));
}

EditActivityViewController::~EditActivityViewController() = default;

void EditActivityViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    m_confirmStr = QString();
    const int w = platform::Device::screenSize().width();

    m_keyboardBar = new platform::KeyboardAccessoryBar(this);
    m_keyboardBar->setObjectName(QStringLiteral("keyboardBar"));
    editTextview = new platform::TextView(this);
    editTextview->setObjectName(QStringLiteral("editTextview"));
    editTextview->setAccessibleName(QStringLiteral("活动内容"));
    editTextview->setFont(ui::theme::font(14));
    editTextview->setGeometry(15, kTextTop, w - 30, kTextHeight);
    editTextview->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 0.5px solid %1; border-radius: 5px;"
                       " background: white; padding: 4px; }")
            .arg(ui::theme::hex(ui::theme::kBorder).name()));
    // The text goes in before textChanged is connected. A change signalled here would otherwise
    // reach textViewDidChange(), which writes to l while that pointer is still null.
    editTextview->setText(core::jsonText(m_record, "content"));
    m_keyboardBar->attach(editTextview);
    connect(editTextview, &QPlainTextEdit::textChanged, this, [this] { textViewDidChange(); });

    // The placeholder lies over the description and stays empty until its first change.
    l = new platform::PlainLabel(this);
    l->setObjectName(QStringLiteral("l"));
    l->setFont(ui::theme::font(13));
    l->setTextColor(ui::theme::kBlack);
    l->setGeometry(35, 23, w - 50, 30);
    // The label is created after the editor and so sits on top of it; without this attribute, a
    // tap on the placeholder would not reach the editor underneath.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_header = new ActivityHeader(this);
    const int headerTop = kTextTop + kTextHeight + 15;
    // The head gets 30 more than its usual height. infoPlaceLabel is placed in that extra strip,
    // starting at kHeight, and the band is lengthened by the same 30 to run down the full side.
    m_header->setGeometry(0, headerTop, w, ActivityHeader::kHeight + 30);
    m_header->setRecord(m_record);
    m_header->timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_header->timeLabel->setGeometry(w - 175, 45, 160, 21);
    m_header->infoPlaceLabel->setGeometry(38, ActivityHeader::kHeight, w - 53, 21);
    m_header->band->resize(5, ActivityHeader::kHeight + 30);

    // The first 30 is the head's extra strip, the second the gap below it. The width leaves three
    // margins of 15: at w = 375 each button is 165 wide, spanning 15 to 180 and 195 to 360.
    const int buttonsTop = headerTop + ActivityHeader::kHeight + 30 + 30;
    const int buttonWidth = (w - 45) / 2;
    deleteButton = new QPushButton(QStringLiteral("取消活动"), this);
    deleteButton->setObjectName(QStringLiteral("deleteBtn"));
    deleteButton->setAccessibleName(QStringLiteral("取消活动"));
    deleteButton->setFont(ui::theme::font(15));
    deleteButton->setGeometry(15, buttonsTop, buttonWidth, 50);
    deleteButton->setStyleSheet(
        QStringLiteral("QPushButton { border: 0.5px solid %1; border-radius:"
                       " 25px; color: %1; background: white; }")
            .arg(ui::theme::hex(ui::theme::kAccent).name()));
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteBtn(); });
    updateBtn = ui::form::button(this, QStringLiteral("updateBtn"), QStringLiteral("保存修改"),
                                 ui::theme::kAccent, 25);
    updateBtn->setGeometry(30 + buttonWidth, buttonsTop, buttonWidth, 50);
    connect(updateBtn, &QPushButton::clicked, this, [this] { confirmBtn(); });
}

// Shows the prompt when the editor has been emptied and clears it otherwise. A single space counts
// as text, so it hides the prompt too.
void EditActivityViewController::textViewDidChange() {
    l->setText(editTextview->text().isEmpty() ? QStringLiteral("请填写活动内容") : QString());
}

void EditActivityViewController::resignKeyboard() {
    m_keyboardBar->resignKeyboard();
    ui::form::endEditing(this);
}

void EditActivityViewController::mousePressEvent(QMouseEvent* event) {
    resignKeyboard();
    platform::ViewController::mousePressEvent(event);
}

void EditActivityViewController::confirmBtn() {
    // Both requests are tested because each tracks its own progress: a save must not start while a
    // cancellation is still waiting for its answer, nor a second save on top of the first.
    if (m_save.isBusy() || m_cancel.isBusy()) {
        return;
    }
    m_confirmStr = editTextview->text();
    // A second save sets the same text: the network text stands, and the record is read again
    // so the detail under this screen shows the description the service holds.
    ui::FormRequest::Lost lost;
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readAgain(done); };
    lost.screenTellsFailures = true;  // its notice carries the service's text
    m_save.submit(
        QStringLiteral("/activity/modify"),
        {{QStringLiteral("aid"), core::jsonText(m_record, "aid")},
         {QStringLiteral("content"), m_confirmStr}},
        [this](const QJsonValue&) {
            // The notice is hosted by the navigation controller, not by this view, so it does not
            // depend on the screen that is about to be popped. Without a controller the pop is
            // skipped, but edited() is still emitted.
            platform::NavigationController* nav = navigationController();
            platform::Hud::showText(QStringLiteral("活动已编辑成功！"), QString(), nav);
            Q_EMIT edited(editTextview->text());
            if (nav) {
                nav->popViewController(true);
            }
        },
        std::move(lost),
        [this](const core::RequestFailure& failure) {
            // An Unknown outcome gets no failure notice, since the save may have gone through; the
            // Lost settings passed above cover that case.
            if (failure.kind != core::RequestFailure::Kind::Unknown) {
                platform::Hud::showText(QStringLiteral("活动编辑失败！"), failure.message,
                                        navigationController());
            }
        });
}

// Sends nothing itself: the alert reports the choice to clickedButtonAtIndex(), where the
// cancellation starts.
void EditActivityViewController::deleteBtn() {
    auto* alert =
        new platform::AlertView(QStringLiteral("提示"), QStringLiteral("确定要取消本活动吗"), this,
                                QStringLiteral("再考虑一下"), {QStringLiteral("确定")});
    alert->show();
}

void EditActivityViewController::clickedButtonAtIndex(platform::AlertView*, int buttonIndex) {
    // Index 1 is "确定"; the other button leaves the activity alone. The busy test belongs here
    // because deleteBtn() opens the alert without one, so a confirmation given while a save is
    // running is dropped.
    if (buttonIndex != 1 || m_save.isBusy() || m_cancel.isBusy()) {
        return;
    }
    ui::FormRequest::Lost lost(QStringLiteral(
        "未能收到取消活动结果，这个活动可能已经取消。请到活动详情或我的活动查看活动状态，"
        "确认没有取消后再重新取消。"));
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readAgain(done); };
    // A second press is refused: the refusal may follow one that went through unseen.
    lost.afterRefusal = true;
    lost.screenTellsFailures = true;  // its notice carries the service's text
    m_cancel.submit(
        QStringLiteral("/activity/creatorcancle"),
        {{QStringLiteral("aid"), core::jsonText(m_record, "aid")}},
        [this](const QJsonValue&) {
            // Shown before cancelled() pops the screen, while navigationController() still
            // supplies the host for the notice.
            platform::Hud::showText(QStringLiteral("活动已成功取消！"), QString(),
                                    navigationController());
            cancelled();
        },
        std::move(lost),
        [this](const core::RequestFailure& failure) {
            if (failure.kind != core::RequestFailure::Kind::Unknown) {
                platform::Hud::showText(QStringLiteral("活动取消失败！"), failure.message,
                                        navigationController());
            }
        });
}

// Reached from a successful cancellation and from a re-read that finds the activity cancelled. The
// pop comes first, so observers are notified once this screen has been told to leave; with no
// controller the notification is still posted. No member is used after the pop, which keeps the
// rest independent of this object.
void EditActivityViewController::cancelled() {
    QPointer<platform::NavigationController> nav = navigationController();
    if (nav) {
        nav->popViewController(true);
    }
    platform::NotificationCenter::defaultCenter().postNotification(
        NewInfoViewController::kChangeNotification);
}

// The read finishes later, so both callbacks hold done by value; the reference passed in may be
// gone by then. Either done() or done.failed() reports the end of the read to the request that
// asked for it.
void EditActivityViewController::readAgain(const ui::FormRequest::ReadDone& done) {
    // Quiet: the alert about the action stays the one shown. The record read goes to the detail
    // under this screen; one that reads cancelled ends the screen as the success does, otherwise
    // the screen stays with what was typed.
    core::Global::getData(
        QStringLiteral("/activity/detail"),
        {{QStringLiteral("aid"), core::jsonText(m_record, "aid")}}, this,
        [this, done](const QJsonValue& data) {
            // Called before the record is examined, so the waiting request is settled before
            // cancelled() can close the screen.
            done();
            const QJsonObject record = data.toObject();
            // The record is replaced only when its aid matches, because m_record supplies the aid
            // for later saves and cancellations. Data that is not an object becomes an empty
            // record here.
            if (core::jsonText(record, "aid") == core::jsonText(m_record, "aid")) {
                m_record = record;
                m_header->setRecord(record);
                Q_EMIT recordRead(record);
            }
            // This also runs after a lost save: if the activity turns out to be cancelled, the
            // screen closes even though a save was what the user asked for. For a matching record,
            // recordRead() has already gone out, so the detail receives the new values before the
            // change notification.
            if (core::jsonText(record, "status") == record::kStatusCancelled) {
                cancelled();
            }
        },
        [done](const QString&) { done.failed(); });
}

}  // namespace activities
