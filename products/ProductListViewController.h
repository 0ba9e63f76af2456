#pragma once

#include "ui/FilterBar.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/ProductTypeMenu.h"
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

namespace products {

class ProductRows;

// The catalogue of loan products, six at a time, under a bar of three filter menus (type,
// amount, term). A filter change loads the first page again; a product opens its detail.
class ProductListViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 45;
    static inline const QString kPage = QStringLiteral("RecommendListView");
    enum Menu { TypeMenu = 0, AmountMenu = 1, TermMenu = 2 };

    explicit ProductListViewController(QWidget* parent = nullptr);
    ~ProductListViewController() override;

    // The amount and term menus' entries, in picker order.
    static QStringList amountEntries();
    static QStringList termEntries();
    // "monthtype" of a term entry ("1-30天" is "5"); "0" for an unknown one.
    static QString monthTypeFor(const QString& entry);

    // The filters as sent.
    QString moneytype() const { return m_moneytype; }
    QString monthtype() const { return m_monthtype; }
    QString catbigk() const { return m_catbigk; }
    QString catsmallk() const { return m_catsmallk; }
    const core::ProductTypeMenu& typeMenu() const { return m_types; }
    QString pickType() const { return m_pickType; }
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }

    ui::PagedList* list() const { return m_list; }
    platform::TableView* dataList() const;
    ProductRows* rows() const { return m_rows; }
    // The menu cells' labels and arrows, in bar order.
    platform::PlainLabel* menuLabel(int menu) const { return m_bar.labels.value(menu); }
    QWidget* menuCell(int menu) const { return m_bar.cells.value(menu); }

    // Set by the product tab; pushes go through this screen's own navigation controller.
    QPointer<platform::NavigationController> parentnavigationController;

    // Loads the type menu; done runs after a successful load.
    void getProductType(std::function<void()> done = {});
    // The first page again after a filter change.
    void loaddata();
    // A tap on a menu cell.
    void seleCtAction(int menu);
    // A tap on the dimmed area.
    void closePick();

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBar();
    void updateParams();
    void turnArrow(int menu, bool open);

    QString m_moneytype;
    QString m_monthtype;
    QString m_catbigk;
    QString m_catsmallk;
    QString m_pickType;
    int m_openMenu = -1;
    core::ProductTypeMenu m_types;
    ui::FormRequest m_typeRequest;
    ui::PickerSheetHost m_picker;
    ui::PagedList* m_list = nullptr;
    ProductRows* m_rows = nullptr;
    ui::FilterBar m_bar;
};

}  // namespace products
