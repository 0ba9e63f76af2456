/*
 * Declares a screen whose list is narrowed through a filter bar and a picker sheet. Taps on the
 * three heads and answers from the sheet reach the same object, which also serves as delegate for
 * the list's rows. The chosen category, city and fee mode are kept as strings beside m_pickType
 * and m_openHead, and the public getters expose the strings without letting callers change them.
 */
#pragma once

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FilterBar.h"
#include "ui/FormRequest.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickViewDelegate.h"

namespace platform {
class Carousel;
class NavigationController;
}  // namespace platform

namespace ui {
class BannerRoutes;
class PagedList;
}  // namespace ui

namespace activities {

// "最新": every activity the service offers, six at a time, narrowed by category, city and fee
// mode, under the banners. A row opens its detail; its chat button the organiser's chat.
class NewActivityViewController : public platform::ViewController,
                                  public ui::ZHPickViewDelegate,
                                  public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 45;
    static inline const QString kPath = QStringLiteral("/activity/new");
    static inline const QString kEmptyText = QStringLiteral("现在还没有活动哦~");
    // The numbers serve as positions: head() passes its index straight to m_bar.cells, so the
    // order here has to match the order of the cells in the bar.
    enum Head { TypeHead = 0, CityHead = 1, FeeHead = 2 };

    explicit NewActivityViewController(QWidget* parent = nullptr);
    ~NewActivityViewController() override;

    // Held weakly: the QPointer doesn't keep the controller alive and turns null once it is
    // destroyed, so test it before each use.
    QPointer<platform::NavigationController> parentnavigationController;

    QString cateStatus() const { return m_cateStatus; }
    QString adcode() const { return m_adcode; }
    QString moneyStatus() const { return m_moneyStatus; }
    QString pickType() const { return m_pickType; }
    // Asks the picker itself instead of keeping a second flag, so the two can't disagree.
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }
    ui::PagedList* list() const { return m_list; }
    platform::Carousel* banner() const { return m_banner; }
    QWidget* head(int index) const { return m_bar.cells.value(index); }
    QString headText(int index) const;
    // The choices of the city head: "全部区域", the three first cities, then the table's order.
    QStringList cityChoices();

    void seleCtAction(int head);
    void closePick();
    void reloadData();
    void chatWith(int tag);
    void creatImageData();

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateParams();
    void turnArrow(int head, bool open);
    void creatScrllImage();
    void setHead(int head, const QString& text);

    QString m_cateStatus;
    QString m_adcode;
    QString m_moneyStatus;
    QString m_pickType;
    // -1 lies outside Head's range of 0 to 2 and so stands for no head.
    int m_openHead = -1;
    QStringList m_cities;
    QHash<QString, QString> m_cityCodes;
    QStringList m_bannerImages;
    QJsonArray m_bannerInfo;
    ui::FilterBar m_bar;
    ui::PickerSheetHost m_picker;
    ui::FormRequest m_detail;
    // This pointer and the two below start out null, and list() and banner() hand theirs out
    // unchecked.
    ui::PagedList* m_list = nullptr;
    platform::Carousel* m_banner = nullptr;
    ui::BannerRoutes* m_routes = nullptr;
};

}  // namespace activities
