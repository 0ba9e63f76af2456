#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "platform/AlertViewDelegate.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "valuation/evaluationCellDelegate.h"

namespace platform {
class NavigationController;
}

namespace ui {
class PagedList;
}

namespace valuation {

class evaluationModel;

// One tab of the valuation records: the consultant's requests of one status filter
// ("searchstatus"), ten a page, newest first. It loads nothing until the valuation home asks
// ("NEEDREFRESHVIEW") or the user pulls. A row opens the request's detail (failed ones do
// nothing), and its buttons delete, edit, open the loan order or book a follow-up in the
// support chat. A delete goes out once: with its answer lost (or refused, as a record already
// deleted is) the list reads its first page again, and no other delete is taken until it ends.
class evaluationResultListViewController : public platform::ViewController,
                                           public platform::TableViewDelegate,
                                           public platform::AlertViewDelegate,
                                           public evaluationCellDelegate {
    Q_OBJECT
public:
    static inline const QString kListPath = QStringLiteral("/assess/list");
    static inline const QString kDetailPath = QStringLiteral("/assess/detail");
    static inline const QString kDeletePath = QStringLiteral("/assess/del");
    static inline const QString kOrderPath = QStringLiteral("/order2/detail");
    static inline const QString kEmptyText = QStringLiteral("您暂时还没有评估记录哦～");
    static inline const QString kDeleteLostText = QStringLiteral(
        "未能收到删除结果，这条评估记录可能已经删除。请先在评估记录中查看，"
        "确认记录还在后再重新删除。");
    static constexpr int kDeleteTag = 3333;

    explicit evaluationResultListViewController(QWidget* parent = nullptr);

    QString searchstatus;
    QPointer<platform::NavigationController> parentnavigationController;

    ui::PagedList* list() const { return m_list; }
    // The record at row index (as it maps), for the row's kind and height.
    evaluationModel record(int index) const;

    // "NEEDREFRESHVIEW": a pull-to-refresh begins.
    void needRefreshTableView();
    // "DELETE_ACTION_SUCCESS": the row with that number leaves.
    void refreshTableView(const QString& acode);
    // "evaReloadData": the controls start over; nothing is sent.
    void addRefreshComponent();

    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    void deleteCellAction(const QString& acode) override;
    void lookMyOrderInfo(const QString& orderid) override;
    void contactService(const evaluationModel& model) override;
    void pushToViewController(bool hasPhotos, const QString& acode) override;
    // Reads the list's first page again, quietly; ended(shown) runs once that read has ended,
    // shown false when the page could not be read.
    void readRecords(const std::function<void(bool shown)>& ended);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Kind { Running, Finished, Failed };
    Kind kindOf(const evaluationModel& model) const;
    void push(platform::ViewController* screen);

    ui::PagedList* m_list = nullptr;
    ui::FormRequest m_request;
    ui::FormRequest m_delete;
    QString acodeStr;
};

}  // namespace valuation
