#pragma once

#include "ui/FilterBar.h"

#include <QList>
#include <QPointer>
#include <QString>

#include "core/ProductTypeMenu.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;

namespace platform {
class NavigationController;
class PlainLabel;
class TableView;
}  // namespace platform

namespace ui {
class PagedList;
}

namespace transfers {

// The market ("接单"): every consultant's published transfers, six at a time, under three
// filter menus (status, business type, area). Browsing needs no sign-in; a row opens its
// detail (the own transfer's or the taker's) once signed in.
class FindListViewController : public platform::ViewController,
                               public ui::ZHPickViewDelegate,
                               public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 45;
    static inline const QString kPage = QStringLiteral("FindListView");
    static inline const QString kPath = QStringLiteral("/shuai2/index");
    static inline const QString kEmptyText = QStringLiteral("已经没有单子啦～");
    enum Menu { StatusMenu = 0, BusinessMenu = 1, AreaMenu = 2 };

    explicit FindListViewController(QWidget* parent = nullptr);
    ~FindListViewController() override;

    // The status menu's entries and the "status" each sends.
    static QStringList statusEntries();
    static QString statusFor(const QString& entry);  // empty for an unknown entry

    QString status() const { return m_status; }
    QString catbigk() const { return m_catbigk; }
    QString catk() const { return m_catk; }
    QString adcode() const { return m_adcode; }
    QString pickType() const { return m_pickType; }
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }
    const core::ProductTypeMenu& typeMenu() const { return m_types; }

    ui::PagedList* list() const { return m_list; }
    platform::TableView* requirementList() const;
    platform::PlainLabel* menuLabel(int menu) const { return m_bar.labels.value(menu); }
    QWidget* menuCell(int menu) const { return m_bar.cells.value(menu); }

    // Set by the container; the page pushes on it.
    QPointer<platform::NavigationController> parentnavigationController;

    void getProductType();
    // The first page with the current filters.
    void reloadData();
    void seleCtAction(int menu);
    void closePick();
    // The own transfers ("我的单子") and the publish form ("我要转单").
    void myshuai();
    void addshuai();

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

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
    void buildBar();
    void updateParams();
    void turnArrow(int menu, bool open);
    void push(platform::ViewController* screen);

    QString m_status;
    QString m_catbigk;
    QString m_catk;
    QString m_adcode;
    QString m_pickType;
    int m_openMenu = -1;
    core::ProductTypeMenu m_types;
    ui::FormRequest m_typeRequest;
    ui::FormRequest m_detailRequest;
    ui::PickerSheetHost m_picker;
    ui::PagedList* m_list = nullptr;
    ui::FilterBar m_bar;
};

}  // namespace transfers
