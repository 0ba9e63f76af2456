// The state half of the activity detail: the decision table every refresh applies, the action
// button's confirmations and requests, the refetch, the edit entry and the way back from it.
#include <QPushButton>
#include <QScrollArea>

#include "activities/ActivityHeader.h"
#include "activities/ActivityRecord.h"
#include "activities/EditActivityViewController.h"
#include "activities/NewInfoViewController.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/Clock.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/LoginGate.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace activities {

namespace {

// The three types name an action between the press and the alert's answer: confirm() stores one in
// m_alertType and clickedButtonAtIndex() looks it up again. The three titles are keys as well as
// labels, since confirm() finds the action by the text on the button.
const QString kCancelAct = QStringLiteral("cancelAct");
const QString kJoinAct = QStringLiteral("joinAct");
const QString kCancelJoin = QStringLiteral("cancelJoin");
const QString kOfferCancelAct = QStringLiteral("取消活动");
const QString kOfferJoin = QStringLiteral("我要报名");
const QString kOfferCancelJoin = QStringLiteral("取消报名");

// type and title refer to the constants above rather than hold copies, so those must stay declared
// before the table. The other texts are UTF-8 literals, hence fromUtf8 wherever one is shown.
struct Action {
    const QString& type;
    const QString& title;
    const char* message;
    const char* path;
    const char* done;
    const char* doneDetail;
    const char* failed;
    // The alert when the answer was lost: the action may have been made.
    const char* lost;
};

const Action kActions[] = {
    {kCancelAct, kOfferCancelAct, "确定要取消本活动吗", "/activity/creatorcancle",
     "活动已成功取消！", "", "活动取消失败！",
     "未能收到取消活动结果，这个活动可能已经取消。请查看本页刷新后的活动状态，或到我的活动查看。"},
    {kJoinAct, kOfferJoin, "确定要报名本活动吗", "/activity/pi", "报名成功！", "请您按时参加活动~",
     "报名失败！",
     "未能收到报名结果，您可能已经报名成功。请查看本页刷新后的报名按钮和已报名人数，"
     "或到我的活动查看。"},
    {kCancelJoin, kOfferCancelJoin, "确定要取消报名本活动吗", "/activity/cancle", "您已取消报名！",
     "去看看其他活动吧~", "取消报名失败！",
     "未能收到取消报名结果，您的报名可能已经取消。请查看本页刷新后的报名按钮和已报名人数，"
     "或到我的活动查看。"},
};

// The pointer leads into the static table, so the request's callbacks can keep it long after the
// alert has gone.
const Action* actionOfType(const QString& type) {
    for (const Action& a : kActions) {
        if (a.type == type) {
            return &a;
        }
    }
    return nullptr;
}

const Action* actionTitled(const QString& title) {
    for (const Action& a : kActions) {
        if (a.title == title) {
            return &a;
        }
    }
    return nullptr;
}

}  // namespace

// Redraws everything from m_findInfo and notes the sign-in it was drawn under, for viewDidAppear()
// to compare. The earlier rows go before new ones are laid out, and the content height is set
// last, once the decision table has settled the information view's height.
void NewInfoViewController::updateView() {
    m_readUnder = core::Session::shared().signInToken();
    const int w = width() > 0 ? width() : 375;
    setScrollHeight(true);
    removeRows();
    layOutDescription(w);
    applyDecisionTable();
    drawCount();
    setContentHeight();
}

void NewInfoViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // Back from a sign-in (the button's gate, or another user's): the record read before it
    // offers what a stranger may do, "我要报名" on one's own activity among them.
    const core::Session& session = core::Session::shared();
    // A successful read ends in updateView(), which stores the new token, so the next appearance
    // does not read again. After a failed read the old token stays and the next appearance tries
    // once more.
    if (session.isLogin && m_readUnder != session.signInToken() && !m_refetch.isBusy()) {
        refetch();
    }
}

void NewInfoViewController::setInfoHeight(int height) {
    informationView->resize(informationView->width(), height);
}

void NewInfoViewController::setRightItem(platform::BarButtonItem* item) {
    navigationItem()->setRightBarButtonItem(item);
}

void NewInfoViewController::greyBand() {
    m_header->setBandColour(ui::theme::hex(record::kExpiredColour));
}

void NewInfoViewController::hideButton() {
    conformBtn->hide();
}

void NewInfoViewController::showStatus(const QString& text, quint32 colour, const QString& note) {
    statusLabel->setText(text);
    statusLabel->setTextColor(colour);
    statusLabel->show();
    noteLabel->setText(note);
    noteLabel->setTextColor(colour);
    noteLabel->show();
}

// Shared by expired and cancelled activities; only the text differs. It leaves the right bar item
// alone, so each caller decides whether sharing stays possible.
void NewInfoViewController::expiredLook(const QString& text) {
    hideButton();
    showStatus(text, record::kExpiredColour, QString());
    greyBand();
}

// The opposite of showStatus(): the labels go and the button comes. The title must be one of the
// three offers, or confirm() finds no action for it and the press does nothing.
void NewInfoViewController::offer(const QString& title) {
    statusLabel->hide();
    noteLabel->hide();
    ui::form::setTitle(conformBtn, title);
    conformBtn->show();
    // In the hour after the start nobody leaves or calls the activity off.
    const bool cancels = title == kOfferCancelJoin || title == kOfferCancelAct;
    if (cancels && record::isUnderWay(m_findInfo, platform::Clock::nowMs())) {
        hideButton();
        setScrollHeight(false);
    }
}

// The first matching branch wins: on "mydetail", the participant's view, then a closed activity,
// then its review state, then the open one; elsewhere, promoter "2" and then the participant's
// view. Closed is tested before review, so an expired activity still under review looks expired.
// The table counts on updateView() having reset the scroll height and removed the rows.
void NewInfoViewController::applyDecisionTable() {
    const QString status = core::jsonText(m_findInfo, "status");
    const QString review = core::jsonText(m_findInfo, "verifystatus");
    const QString promoter = core::jsonText(m_findInfo, "promoter");
    // "1" leads to the offer to join, and any other value to the offer to leave.
    const bool joins = core::jsonText(m_findInfo, "ispi") == QLatin1String("1");
    const bool expired = status == record::kStatusExpired;
    const bool cancelled = status == record::kStatusCancelled;
    const QString expiredText = QStringLiteral("已过期");
    const QString cancelledText = QStringLiteral("已取消");
    countView->show();
    // A record read again may have closed: an item of the earlier record does not stay.
    setRightItem(nullptr);

    // A participant's view, in every open state.
    auto participant = [&](bool fromJoinedTab) {
        createPeopleItema();
        if (expired) {
            expiredLook(expiredText);
        } else if (cancelled) {
            expiredLook(cancelledText);
        } else {
            setRightItem(m_shareButton);
            // The condition groups as (fromJoinedTab || !joins). From the joined tab an "ispi" of
            // "1" still gives 取消报名; with fromJoinedTab false the same record gives 我要报名.
            offer(fromJoinedTab || !joins ? kOfferCancelJoin : kOfferJoin);
        }
    };

    if (m_chuanStr == QLatin1String("mydetail")) {
        if (m_joinOrPub == QLatin1String("1") || promoter == QLatin1String("1")) {
            setTitle(QStringLiteral("活动详情"));
            // The joined tab offers 取消报名 whatever the record says, until this screen
            // left: then what the service holds decides.
            participant(m_joinOrPub == QLatin1String("1") && !m_leaveSent);
            return;
        }
        setTitle(QStringLiteral("我的活动详情"));
        if (expired || cancelled) {
            createPeopleItema();
            expiredLook(expired ? expiredText : cancelledText);
            return;
        }
        // No mark means the review no longer holds the activity back, and control falls through to
        // the open state below. With a mark no participants are listed, so their number is zeroed
        // and the information view gets its fixed height.
        if (const std::optional<record::ReviewMark> mark = record::reviewMark(review)) {
            m_peoplenum = 0;
            setInfoHeight(kReviewInfoHeight);
            hideButton();
            // A pending activity with "isedit" of "1" is shown as expired. It returns before the
            // edit item is set and before the count is hidden.
            if (review == record::kReviewPending &&
                core::jsonText(m_findInfo, "isedit") == QLatin1String("1")) {
                expiredLook(expiredText);
                return;
            }
            showStatus(mark->text, mark->colour, mark->notice);
            countView->hide();
            if (review == record::kReviewPending) {
                auto* line = ui::theme::filledView(informationView, QStringLiteral("reviewLine"),
                                                   ui::theme::hex(ui::theme::kBorder));
                line->setProperty("tag", kRowsTag);  // goes with the next refresh's rows
                line->setGeometry(0, kReviewInfoHeight - 1, informationView->width(), 1);
                // A child added to a parent already on the screen stays hidden until it is shown
                // explicitly.
                line->show();
                setRightItem(m_editButton);
            }
            return;
        }
        createPeopleItema();
        setRightItem(m_shareButton);
        offer(kOfferCancelAct);
        return;
    }

    if (promoter == QLatin1String("2")) {
        createPeopleItema();
        if (expired) {
            expiredLook(expiredText);
        } else if (cancelled) {
            expiredLook(cancelledText);
        } else {
            setRightItem(m_shareButton);
            offer(kOfferCancelAct);
        }
        return;
    }
    // Set before the call because participant() sets the item only for an open activity: here an
    // expired or cancelled one can still be shared, while on "mydetail" it has no item.
    setRightItem(m_shareButton);
    participant(false);
}

void NewInfoViewController::confirm() {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    // Kept from the moment of the press, so the request names the activity the user was asked
    // about even if the record is replaced while the alert is open.
    m_activityId = core::jsonText(m_findInfo, "aid");
    const Action* action = actionTitled(conformBtn->text());
    if (!action) {
        return;
    }
    m_alertType = action->type;
    auto* alert =
        new platform::AlertView(QStringLiteral("提示"), QString::fromUtf8(action->message), this,
                                QStringLiteral("再考虑一下"), {QStringLiteral("确定")});
    alert->show();
}

void NewInfoViewController::clickedButtonAtIndex(platform::AlertView*, int buttonIndex) {
    // Index 1 is 确定; any other index ends here without a request.
    if (buttonIndex != 1) {
        return;
    }
    const Action* action = actionOfType(m_alertType);
    // One action at a time: a confirmation given while a request is still running is dropped.
    if (!action || m_action.isBusy()) {
        return;
    }
    QVariantMap params{{QStringLiteral("aid"), m_activityId}};
    if (action->type == kJoinAct) {
        params.insert(QStringLiteral("ishowmobile"), QStringLiteral("1"));
    }
    const QString type = action->type;
    ui::FormRequest::Lost lost(QString::fromUtf8(action->lost));
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readAgain(done); };
    // A second press of any of the three is refused: the refusal may follow one that went
    // through unseen.
    lost.afterRefusal = true;
    lost.screenTellsFailures = true;  // its notice carries the service's text
    m_action.submit(
        QString::fromLatin1(action->path), params,
        [this, action, type](const QJsonValue&) {
            // Set before the refetch, so that on the joined tab the record's "ispi" decides the
            // button when the answer is drawn. Otherwise the tab would go on offering 取消报名 to
            // someone who has just left.
            if (type == kCancelJoin) {
                m_leaveSent = true;
            }
            showHud(QString::fromUtf8(action->done), QString::fromUtf8(action->doneDetail));
            refetch();
            // What the screen shows until the record comes back.
            if (type == kCancelAct) {
                hideButton();
                showStatus(QStringLiteral("已取消"), record::kExpiredColour, QString());
                greyBand();
                setRightItem(nullptr);
            } else {
                // The new title also changes what the next press does: after joining, confirm()
                // finds 取消报名 and asks about leaving.
                ui::form::setTitle(conformBtn, type == kCancelJoin ? kOfferJoin : kOfferCancelJoin);
            }
        },
        std::move(lost),
        [this, action](const core::RequestFailure& failure) {
            // Refused ("您没有报名本活动") or perhaps made: the record read next says which.
            if (action->type == kCancelJoin &&
                failure.kind != core::RequestFailure::Kind::NeverSent) {
                m_leaveSent = true;
            }
            // A lost answer is no failure: the action may have been made.
            if (failure.kind != core::RequestFailure::Kind::Unknown) {
                showHud(QString::fromUtf8(action->failed), failure.message);
            }
        });
}

// The read that follows a lost or refused action. Each path must end in done() or done.failed(),
// as the request waits to hear how the read went.
void NewInfoViewController::readAgain(const ui::FormRequest::ReadDone& done) {
    // Quiet: the alert about the action stays the one shown.
    const bool sent = m_refetch.getData(
        QStringLiteral("/activity/detail"),
        {{QStringLiteral("aid"), core::jsonText(m_findInfo, "aid")}},
        [this, done](const QJsonValue& data) {
            // An answer that is not an object leaves the present record and view as they were and
            // counts as a failed read.
            if (!data.isObject()) {
                done.failed();
                return;
            }
            m_findInfo = data.toObject();
            m_header->setRecord(m_findInfo);
            // The page is redrawn before done(), because the lost-answer texts send the user to
            // the refreshed button and count.
            updateView();
            done();
        },
        [done](const QString&) { done.failed(); }, ui::FormRequest::Failure::Quiet);
    if (!sent) {
        done();  // the read under way shows the state
    }
}

// Unlike readAgain(), nobody waits for this read: an answer that is not an object is ignored and
// the old record stays on screen.
void NewInfoViewController::refetch() {
    m_refetch.getData(QStringLiteral("/activity/detail"),
                      {{QStringLiteral("aid"), core::jsonText(m_findInfo, "aid")}},
                      [this](const QJsonValue& data) {
                          if (data.isObject()) {
                              m_findInfo = data.toObject();
                              m_header->setRecord(m_findInfo);
                              updateView();
                          }
                      });
}

void NewInfoViewController::showHud(const QString& title, const QString& detail) {
    platform::Hud::showText(title, detail, navigationController());
}

// Gives the cancelled look without touching m_findInfo, so it lasts until the next updateView()
// decides from the record again.
void NewInfoViewController::setBtnStatus() {
    setRightItem(nullptr);
    hideButton();
    showStatus(QStringLiteral("已取消"), record::kExpiredColour, QString());
    greyBand();
}

// The editor reports back in two ways: edited brings only the new content and leads to a refetch,
// while recordRead brings a whole record that is shown directly.
void NewInfoViewController::editClick() {
    auto* edit = new EditActivityViewController;
    edit->setEditDetailDic(m_findInfo);
    connect(edit, &EditActivityViewController::edited, this,
            &NewInfoViewController::updateXiangqing);
    connect(edit, &EditActivityViewController::recordRead, this,
            &NewInfoViewController::showRecord);
    edit->setTitle(QStringLiteral("编辑活动详情"));
    ui::ScreenPush::push(this, edit);
}

void NewInfoViewController::showRecord(const QJsonObject& record) {
    // A record of another activity must not replace the one this screen is about.
    if (core::jsonText(record, "aid") != core::jsonText(m_findInfo, "aid")) {
        return;
    }
    m_findInfo = record;
    m_header->setRecord(m_findInfo);
    updateView();
}

void NewInfoViewController::updateXiangqing(const QString& content) {
    // The new text goes into the record at once but is not drawn here. If the refetch fails, the
    // next updateView() still lays out the edited content rather than the old.
    m_findInfo.insert(QStringLiteral("content"), content);
    refetch();
}

}  // namespace activities
