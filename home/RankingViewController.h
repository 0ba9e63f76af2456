/*
 * Declares a screen that is both data source and delegate of its own table, so the table calls
 * back here for row counts, cells and heights. The ranked rows are held as one JSON array next to
 * the request object and the header's widgets.
 */
#pragma once

#include <QJsonArray>

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace platform {
// Forward declarations are enough for types used only through pointers; ui::FormRequest is a value
// member, so its full header is included.
class AttributedLabel;
class GradientView;
class RoundImageView;
class TableView;
}  // namespace platform

namespace home {

// The ranking of consultants by their number of declarations: a purple header with the signed-in
// consultant's avatar and own count, and below it the ranked consultants. Loaded once.
class RankingViewController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 206;
    static constexpr int kAvatarSize = 70;

    explicit RankingViewController(QWidget* parent = nullptr);

    // Returned by value: QJsonArray shares its data until written, so the copy is cheap and a
    // caller's edits do not reach this screen's rows.
    QJsonArray dataSource() const { return m_dataSource; }

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void willDisplayCell(platform::TableView* tableView, platform::TableViewCell* cell,
                         const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The widget pointers start as null, which makes "not built yet" a state that code can test.
    platform::GradientView* titleBG = nullptr;
    platform::RoundImageView* showImg = nullptr;
    platform::TableView* dataList = nullptr;
    platform::AttributedLabel* mainRankTxt = nullptr;
    QJsonArray m_dataSource;
    ui::FormRequest m_load;
};

}  // namespace home
