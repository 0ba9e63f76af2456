#pragma once

#include <QPointer>
#include <QString>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace platform {
class NavigationController;
class TableView;
}  // namespace platform

namespace ui {
class PagedList;
}

namespace transfers {

// One's own side of the market, six at a time: the transfers one published ("转单",
// "/shuai2/mypublish") or took ("接单", "/shuai2/mylist"). It asks for nothing by itself: the
// first data comes with reload(), which "mypublishreload" sets off. A row opens its detail.
class ShuaiListViewController : public platform::ViewController,
                                public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("ShuaiListView");
    static inline const QString kPublishedEmpty =
        QStringLiteral("您暂时还没有转单哦～赶快去转单吧～");
    static inline const QString kTakenEmpty = QStringLiteral("您暂时还没有接单哦～赶快去接单吧～");

    // title "转单" lists one's transfers; any other one's takes.
    ShuaiListViewController(const QString& title, const QString& url, QWidget* parent = nullptr);
    ~ShuaiListViewController() override;

    QString url() const { return m_url; }
    bool isPublished() const { return m_published; }
    QPointer<platform::NavigationController> parentnavigationController;

    void reload();
    ui::PagedList* list() const { return m_list; }
    platform::TableView* shuaiList() const;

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
    QString m_url;
    bool m_published = false;
    ui::PagedList* m_list = nullptr;
    ui::FormRequest m_detail;
};

}  // namespace transfers
