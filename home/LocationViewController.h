#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

class QPushButton;

namespace platform {
class SearchBar;
class TableView;
}  // namespace platform

namespace home {

// The city chooser, presented modally: the located city, then every city of the city table
// by initial, with a section index and a search bar. Choosing a city makes it the session's
// city, stores it, tells the service and closes.
class LocationViewController : public platform::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 64;
    static constexpr int kSearchBarHeight = 45;
    static inline const QString kFailedName = QStringLiteral("定位失败");
    static inline const QString kHeadInitial = QStringLiteral("当前位置");

    explicit LocationViewController(QWidget* parent = nullptr);

    void backPage();
    // The cities whose name holds text (plain, case-sensitive), over every section but the head.
    void search(const QString& text);
    void getKefuIdRequest(const QString& cityCode);

    bool isSearch() const { return m_isSearch; }
    QJsonArray searchData() const { return m_searchData; }
    QJsonArray dataSrouce() const { return m_dataSrouce; }
    QStringList sectionTitles() const { return m_sectionTitles; }
    platform::TableView* dataList() const { return m_dataList; }
    platform::SearchBar* searchBar() const { return m_searchBar; }

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(platform::TableView* tableView) override;
    int sectionForSectionIndexTitle(platform::TableView* tableView, const QString& title,
                                    int index) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QJsonObject cityAt(const platform::IndexPath& indexPath) const;
    void choose(const QString& code, const QString& name);
    void hideKeyboard();

    QWidget* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    platform::TableView* m_dataList = nullptr;
    platform::SearchBar* m_searchBar = nullptr;
    QJsonArray m_dataSrouce;
    QStringList m_sectionTitles;
    QJsonArray m_searchData;
    bool m_isSearch = false;
};

}  // namespace home
