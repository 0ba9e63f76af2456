#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/ZHPickViewDelegate.h"
#include "valuation/provinceModel.h"

class QLabel;

namespace platform {
class KeyboardAccessoryBar;
class TableView;
class TextField;
}  // namespace platform

namespace ui {
class PickerSheetHost;
class ZHPickView;
}  // namespace ui

namespace valuation {

class RemarksTextView;

// The form of a valuation without a certificate: a grouped table of nine rows in sections of 3,
// 4 and 2. City and district come from the service's valuation cities ("/assess/getcitys",
// fetched once per form, cached under "localProvicenData"), nature and planned use from fixed
// lists, each chosen on a picker sheet over a mask, one at a time.
class noneRoomCerView : public QWidget,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate,
                        public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static inline const QString kChoose = QStringLiteral("请选择");
    static inline const QString kCitiesPath = QStringLiteral("/assess/getcitys");
    static constexpr int kAddressLimit = 140;
    static constexpr int kAreaLimit = 6;
    static constexpr int kFloorLimit = 6;
    static constexpr int kCommunityLimit = 25;
    static const QStringList kNatures;
    static const QStringList kPurposes;

    explicit noneRoomCerView(QWidget* parent = nullptr);
    ~noneRoomCerView() override;

    // The controls, read and filled by the screen.
    QLabel* cityLabel = nullptr;
    QLabel* countyLabel = nullptr;
    QLabel* qualityLabel = nullptr;
    QLabel* planLabel = nullptr;
    platform::TextField* detailAddressTextField = nullptr;
    platform::TextField* floorageTextField = nullptr;
    platform::TextField* floorNumberTextField = nullptr;
    platform::TextField* communityNameTextField = nullptr;
    RemarksTextView* noteTextView = nullptr;

    // The codes sent as "provinceid" (the city) and "citycode" (the district).
    QString provinceid;
    QString citycode;

    const QList<provinceModel>& provinceArray() const { return m_provinceArray; }
    // The city list has arrived (from the service or the cache).
    bool hasCities() const { return m_hasCities; }
    const provinceModel& selectProvinceModel() const { return m_selectProvinceModel; }
    platform::TableView* tableView() const { return m_tableView; }
    bool isPick() const;
    ui::PickerSheetHost* pickerHost() const { return m_host; }

    // Every row as it was at the start (the codes stay).
    void clear();
    // Ends editing in the form and puts it back in place.
    void resignKeyboard();
    // The mask's tap: closes whichever picker is open.
    void closePick();

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

Q_SIGNALS:
    // The city list arrived (from the service or the cache).
    void citiesLoaded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void requestCityData();
    void setUpSubview();
    QWidget* controlFor(int section, int row) const;
    QString titleFor(int section, int row) const;
    void openPicker(int section, int row);
    void chooseCity(const QString& name);
    void chooseDistrict(const QString& name);
    void slideTo(int y);

    platform::TableView* m_tableView = nullptr;
    platform::KeyboardAccessoryBar* m_bar = nullptr;
    ui::PickerSheetHost* m_host = nullptr;
    QList<provinceModel> m_provinceArray;
    bool m_hasCities = false;
    provinceModel m_selectProvinceModel;
    QPointer<ui::ZHPickView> m_provincePickView;
    QPointer<ui::ZHPickView> m_cityPickView;
    QPointer<ui::ZHPickView> m_qualityPickView;
    QPointer<ui::ZHPickView> m_planPickView;
    QList<QWidget*> m_rows;  // each row's own cell content, kept across the table's reuse
};

}  // namespace valuation
