#pragma once

#include <QJsonArray>

#include "platform/AlertViewDelegate.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace platform {
class BarButtonItem;
class TableView;
}  // namespace platform

namespace wallet {

// The bound bank cards: fetched on every appearance; a card is removed after "解除" and the
// payment password, and added on the payment provider's page after the password. When a removal
// went out and no readable answer came (or the service refused it: the card may be gone
// already), the alert says the card may be removed and the list is read again at once; no new
// removal starts before that read has ended.
class MybindViewController : public platform::ViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate {
    Q_OBJECT
public:
    static const QString kUnbindLostText;

    explicit MybindViewController(QWidget* parent = nullptr);
    ~MybindViewController() override;

    void setBindFlag(const QString& flag) { m_bindFlag = flag; }
    QJsonArray bindInfo() const { return m_bindInfo; }
    void setBindInfo(const QJsonArray& cards);
    bool isEdit() const { return m_isEdit; }

    void editAction();
    void bingBank();
    // The add row's second way: the card's details and an SMS code instead of the provider's page.
    void bindBySms();
    void reloadData();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView* tableView,
                               const platform::IndexPath& indexPath) override;
    void commitEditingStyle(platform::TableView* tableView,
                            platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    enum class PasswordFor { Bind, Unbind, Steps };
    void addCard(PasswordFor how);
    void askPassword(PasswordFor what);
    // A confirmation of an attempt that is spent or replaced does nothing: one "解除" or one
    // add is one request at most. The card to remove is the one chosen when it was asked.
    void passwordGiven(quint64 attempt, PasswordFor what, const QString& card,
                       const QString& digits);
    void unbind();
    // Reads the list again, quietly, and calls done when that read has ended.
    void readList(const ui::FormRequest::ReadDone& done);
    void setEditing(bool editing);

    platform::TableView* bindList = nullptr;
    platform::BarButtonItem* editButton = nullptr;
    QString m_bindFlag;
    QJsonArray m_bindInfo;
    bool m_isEdit = false;
    QString m_deleteID;
    quint64 m_attempt = 0;  // the open password attempt; 0 when none
    quint64 m_serial = 0;
    ui::FormRequest m_list;
    ui::FormRequest m_check;
    ui::FormRequest m_next;
};

}  // namespace wallet
