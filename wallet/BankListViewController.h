/*
 * Declares a bank picker that is its own table's data source and delegate, so the row count, the
 * cells and the selection all work on the same filtered array.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

namespace platform {
class TableView;
class TextField;
}  // namespace platform

namespace wallet {

// The banks a card can be bound with, filtered by a case-sensitive search on the name; choosing
// one hands its entry back (bankChosen).
class BankListViewController : public platform::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit BankListViewController(QWidget* parent = nullptr);
    ~BankListViewController() override;

    // Call it before the view loads: the search works on the list as it stood then.
    void setBankListData(const QJsonArray& banks);
    QJsonArray bankListData() const { return m_bankListData; }
    void textDidChange(const QString& text);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

Q_SIGNALS:
    // Carries the whole entry of the list, not just its name, so the receiver can also read its
    // key.
    void bankChosen(const QJsonObject& entry);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Created in viewDidLoad and null until then.
    platform::TableView* bankList = nullptr;
    platform::TextField* searchBar = nullptr;
    // The full list, which the search reads and does not change.
    QJsonArray m_results;
    // The rows on screen; row indexes refer to this array.
    QJsonArray m_bankListData;
};

}  // namespace wallet
