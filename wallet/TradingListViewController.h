#pragma once

#include <QPointer>
#include <QString>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace platform {
class NavigationController;
}

namespace ui {
class PagedList;
}

namespace wallet {

// One page of the account flow: the movements of one type ("/pay/flow" with "typeid"), newest
// first, ten at first, then six at a time either way; a row opens its detail. The page's title
// is its tab's and also picks the amounts' sign.
class TradingListViewController : public platform::ViewController,
                                  public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("/pay/flow");
    static inline const QString kEmptyText = QStringLiteral("您暂时还没有流水哦～");

    explicit TradingListViewController(QWidget* parent = nullptr);
    ~TradingListViewController() override;

    // Before the view loads.
    void setTypeid(const QString& typeId) { m_typeid = typeId; }
    QString typeId() const { return m_typeid; }

    ui::PagedList* list() const { return m_list; }

    // The container's navigation controller; the page pushes the detail on it.
    QPointer<platform::NavigationController> parentnavigationController;

    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString pageName() const;

    QString m_typeid;
    ui::PagedList* m_list = nullptr;
    ui::FormRequest m_detail;
};

}  // namespace wallet
