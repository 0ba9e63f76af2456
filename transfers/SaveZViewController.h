#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "core/saveDetailModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace platform {
class NavigationController;
class TableView;
}  // namespace platform

namespace ui {
class EmptyStateView;
}

namespace transfers {

// The transfers saved on this device (the signed-in user's database), the last saved first.
// Nothing comes from the service but a row's current detail, fetched on a tap and opened in
// the taker's detail.
class SaveZViewController : public platform::ViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("您暂时还没有收藏～");

    explicit SaveZViewController(QWidget* parent = nullptr);
    ~SaveZViewController() override;

    // Set by the container; the page pushes on it.
    QPointer<platform::NavigationController> parentnavigationController;

    const QList<core::saveDetailModel>& collectArr() const { return m_collectArr; }
    platform::TableView* saveZhuanTableView() const { return m_table; }
    ui::EmptyStateView* emptyState() const { return m_empty; }

    // Shown again: reads the saved transfers while signed in (through the pull).
    void appeared();
    // Reads the saved transfers again (the pull's action).
    void refresh();
    // Shows or removes the empty-list notice.
    void tipBack();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::TableView* m_table = nullptr;
    ui::EmptyStateView* m_empty = nullptr;
    QList<core::saveDetailModel> m_collectArr;
    ui::FormRequest m_detail;
};

}  // namespace transfers
