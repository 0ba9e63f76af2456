/*
 * Shows a paged list of valuation requests for one searchstatus and carries out what its rows
 * offer. Each row is parsed into a record, and the record's kind picks both cell and height.
 * Opening or editing first fetches the details and then pushes a screen already filled with them.
 * A delete goes from question to request to a broadcast, and the lists, this one included, drop
 * the row when they hear it. searchstatus has to be set before the view loads, since the list's
 * request parameters are taken from it there.
 */
#include "valuation/evaluationResultListViewController.h"

#include <QJsonArray>
#include <QResizeEvent>

#include "core/JsonText.h"
#include "kits/supportchat/SupportChatViewController.h"
#include "platform/AlertView.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "ui/Form.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "valuation/EditHaveRoomViewController.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/ValuationSupportChat.h"
#include "valuation/evaluationEndTableViewCell.h"
#include "valuation/evaluationFailTableViewCell.h"
#include "valuation/evaluationInfoViewController.h"
#include "valuation/evaluationModel.h"
#include "valuation/noneRoomCerViewController.h"

namespace valuation {

evaluationResultListViewController::evaluationResultListViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("evaluationResultListViewController"));
}

void evaluationResultListViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    core::Pager::Rule rule = core::Pager::Rule::newIntoEmpty(QStringLiteral("10"));
    // A row that is not a whole record is left out, never shown empty.
    rule.acceptsRow = [](const QJsonObject& row) {
        return evaluationModel::fromRow(row).has_value();
    };
    m_list = new ui::PagedList(kListPath, rule, this);
    m_list->setObjectName(QStringLiteral("tableView"));
    m_list->setParams({{QStringLiteral("searchstatus"), searchstatus}});
    m_list->setEmptyText(kEmptyText);
    m_list->setEmptyStateBeforeFirstLoad(true);
    m_list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_list->setCellProvider([this](platform::TableView* table, const QJsonObject&, int index) {
        const evaluationModel model = record(index);
        evaluationTableViewCell* cell = nullptr;
        // The cell pointer starts as null and is used right after the switch, so a new kind needs
        // a case here and one in heightForRowAtIndexPath.
        switch (kindOf(model)) {
            case Kind::Finished:
                cell = evaluationEndTableViewCell::cellWithTableView(table);
                break;
            case Kind::Failed:
                cell = evaluationFailTableViewCell::cellWithTableView(table);
                break;
            case Kind::Running:
                cell = evaluationTableViewCell::cellWithTableView(table);
                break;
        }
        cell->setDelegate(this);
        cell->setModel(model);
        return static_cast<platform::TableViewCell*>(cell);
    });
    m_list->tableView()->setDelegate(this);
    m_list->setGeometry(rect());

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The note's object is the deleted request's acode. This screen's own deletes arrive here too;
    // nothing else takes their row out.
    center.addObserver(this, notifications::kDeleted,
                       [this](const auto& note) { refreshTableView(note.object.toString()); });
    center.addObserver(this, notifications::kNeedRefresh,
                       [this](const auto&) { needRefreshTableView(); });
    // The sender already reads its own list again in readRecords, so it skips its own note. An
    // empty list has no row that could be out of date.
    center.addObserver(this, notifications::kDeleteUnsure, [this](const auto& note) {
        if (note.sender != this && m_list->count() > 0) {
            m_list->rereadQuietly();
        }
    });
}

void evaluationResultListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    if (m_list) {
        m_list->setGeometry(rect());
    }
}

// Parses the row anew on each call. If it gives no record, the caller gets a blank one, whose
// empty acode makes a tap do nothing.
evaluationModel evaluationResultListViewController::record(int index) const {
    return evaluationModel::fromRow(m_list->row(index)).value_or(evaluationModel());
}

evaluationResultListViewController::Kind evaluationResultListViewController::kindOf(
    const evaluationModel& model) const {
    // The filtered tabs show their own kind whatever the status; "全部" goes by the status.
    if (searchstatus == QLatin1String("assessing")) {
        return Kind::Running;
    }
    if (searchstatus == QLatin1String("assessed")) {
        return Kind::Finished;
    }
    if (searchstatus == QLatin1String("assessfaild")) {
        return Kind::Failed;
    }
    // Reached only when searchstatus is none of the three above. Status "5" gives Failed here, but
    // Finished under "assessed".
    if (model.isFailed()) {
        return Kind::Failed;
    }
    return model.isFinished() ? Kind::Finished : Kind::Running;
}

int evaluationResultListViewController::heightForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath) {
    const evaluationModel model = record(indexPath.row);
    switch (kindOf(model)) {
        case Kind::Finished:
            return evaluationEndTableViewCell::kRowHeight;
        case Kind::Failed: {
            // A failed row grows with its reason text: the text's lower edge counts once it passes
            // the card's usual height, so a short reason still gets kCardHeight + 10.
            const int bottom = evaluationFailTableViewCell::kReasonTop +
                               evaluationFailTableViewCell::reasonHeight(model.faildremarks);
            return qMax(evaluationFailTableViewCell::kCardHeight, bottom) + 10;
        }
        case Kind::Running:
            break;
    }
    return evaluationTableViewCell::kRowHeight;
}

void evaluationResultListViewController::needRefreshTableView() {
    if (m_list) {
        m_list->beginRefreshing();
    }
}

// Stops at the first match, because removing a row shifts the indexes after it. An acode this list
// does not hold changes nothing, which is normal as the note goes to all lists.
void evaluationResultListViewController::refreshTableView(const QString& acode) {
    for (int i = 0; i < m_list->count(); ++i) {
        if (core::jsonText(m_list->row(i), "acode") == acode) {
            m_list->removeRow(i);
            return;
        }
    }
}

void evaluationResultListViewController::addRefreshComponent() {
    // The kit's controls stay in place; a renewal only brings the list back to its top.
    m_list->tableView()->setContentOffset(QPoint(0, 0));
}

void evaluationResultListViewController::push(platform::ViewController* screen) {
    ui::ScreenPush::pushFromPage(parentnavigationController, this, screen);
}

void evaluationResultListViewController::didSelectRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath) {
    const evaluationModel model = record(indexPath.row);
    // Failed requests open nothing; their row offers "编辑评估".
    if (model.acode.isEmpty() || model.isFailed()) {
        return;
    }
    m_request.getData(
        kDetailPath, {{QStringLiteral("acode"), model.acode}}, [this](const QJsonValue& data) {
            auto* info = new evaluationInfoViewController;
            const QJsonObject detail = data.toObject();
            // All three values go in before the push, because the detail screen measures its card
            // and decides on its button when its view loads. Missing step arrays become empty
            // ones.
            info->setDataDict(detail);
            info->setProccess(detail.value(QStringLiteral("proccess")).toArray());
            info->setOfflineProccess(detail.value(QStringLiteral("offlineproccess")).toArray());
            push(info);
        });
}

// Both edit screens start from the same detail reply; hasPhotos only picks which one is made. The
// data is set before the push, so the form has it when it appears.
void evaluationResultListViewController::pushToViewController(bool hasPhotos,
                                                              const QString& acode) {
    m_request.getData(kDetailPath, {{QStringLiteral("acode"), acode}},
                      [this, hasPhotos](const QJsonValue& data) {
                          platform::ViewController* screen = nullptr;
                          if (hasPhotos) {
                              auto* edit = new EditHaveRoomViewController;
                              edit->setDataDic(data.toObject());
                              screen = edit;
                          } else {
                              auto* form = new noneRoomCerViewController;
                              form->fromPage = QStringLiteral("edit");
                              form->dataDic = data.toObject();
                              screen = form;
                          }
                          screen->setTitle(QStringLiteral("编辑评估"));
                          push(screen);
                      });
}

void evaluationResultListViewController::deleteCellAction(const QString& acode) {
    // A delete on its way, or the records being read again after one, come first.
    if (m_delete.isBusy()) {
        return;
    }
    // Kept until the alert is answered, since the answer brings only the alert and a button index.
    // The tag is how clickedButtonAtIndex knows this question from other alerts.
    acodeStr = acode;
    auto* alert = new platform::AlertView(ui::form::kTitle, QStringLiteral("确定删除吗"), this,
                                          QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(kDeleteTag);
    alert->show();
}

void evaluationResultListViewController::clickedButtonAtIndex(platform::AlertView* alertView,
                                                              int buttonIndex) {
    // Only the delete question's "确定" acts; the failure alerts of this list do nothing.
    if (!alertView || alertView->tag() != kDeleteTag || buttonIndex != 1) {
        return;
    }
    // The reply handler holds its own copy, so the broadcast names the request that was confirmed,
    // whatever acodeStr holds by then.
    const QString acode = acodeStr;
    ui::FormRequest::Lost lost(kDeleteLostText);
    // Tells the other lists to read again, naming this screen as sender so that it skips the note,
    // then reads its own records and reports whether they could be shown.
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) {
        platform::NotificationCenter::defaultCenter().postNotification(notifications::kDeleteUnsure,
                                                                       {}, {}, this);
        readRecords([done](bool shown) { shown ? done() : done.failed(); });
    };
    // "评估记录不存在" may answer a record already deleted.
    lost.afterRefusal = true;
    m_delete.submit(
        kDeletePath, {{QStringLiteral("acode"), acode}},
        [this, acode](const QJsonValue&) {
            // The row is not removed here: the kDeleted observers do it, so lists on other tabs
            // stay in step with this one.
            platform::NotificationCenter::defaultCenter().postNotification(notifications::kDeleted,
                                                                           acode);
            platform::Hud::showText(QStringLiteral("删除成功！"), {}, this);
        },
        std::move(lost));
}

void evaluationResultListViewController::readRecords(const std::function<void(bool shown)>& ended) {
    // The list's next outcome ends the read.
    auto* read = new QObject(this);
    const auto end = [this, read, ended](bool shown) {
        disconnect(m_list, nullptr, read, nullptr);
        read->deleteLater();
        ended(shown);
    };
    connect(m_list, &ui::PagedList::pageLoaded, read, [end] { end(true); });
    connect(m_list, &ui::PagedList::pageFailed, read, [end] { end(false); });
    // Started only after both connections are made, so an outcome reported at once is not missed.
    m_list->reloadQuietly();
}

void evaluationResultListViewController::lookMyOrderInfo(const QString& orderid) {
    m_request.getData(kOrderPath, {{QStringLiteral("orderid"), orderid}},
                      [this](const QJsonValue& data) {
                          platform::ViewController* order = ui::routes::orderInfo(data.toObject());
                          // A reply that gives no order screen opens nothing.
                          if (!order) {
                              return;
                          }
                          order->setTitle(QStringLiteral("订单详情"));
                          push(order);
                      });
}

// value(0) gives an empty string when the record has no photos, where at(0) would be out of range.
// The team code may be empty as well.
void evaluationResultListViewController::contactService(const evaluationModel& model) {
    push(new kits::supportchat::SupportChatViewController(valuationChatOptions(
        model.acode, model.kfurl, model.imgs.value(0), model.kefu.kf_team_code)));
}

}  // namespace valuation
