#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

namespace platform {
class BarButtonItem;
}

namespace ui {
class PagedList;
}

namespace messages {

class MessageTableViewCell;

// The system messages as an expandable list: a row shows the title, time, summary and read
// state, and a tap opens it in place to its full text (reading an unread one tells the
// service). A pull asks for what is newer than the first row and puts it on top; rows are
// deleted by a swipe or in editing mode ("编辑" / "完成"); a message the service still holds
// comes back.
class MyMessageViewController : public platform::ViewController,
                                public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("您暂时还没有消息哦～");
    static inline const QString kPageName = QStringLiteral("SystemMessageView");
    static inline const QString kListPath = QStringLiteral("/message/list");
    static inline const QString kDetailPath = QStringLiteral("/message/detail");
    static inline const QString kDeletePath = QStringLiteral("/message/delete");
    // The service's refusal of a delete for a message it no longer holds.
    static inline const QString kGoneText = QStringLiteral("消息不存在");

    explicit MyMessageViewController(QWidget* parent = nullptr);

    ui::PagedList* messageList() const { return m_list; }
    platform::BarButtonItem* editButton() const { return editbutton; }
    bool isEditing() const { return isEdit; }
    bool isOpen(int row) const;
    // The row's cell while it is in sight, else nullptr.
    MessageTableViewCell* cellAt(int row) const;

    // The bar button: switches the table's editing mode (nothing while there are no rows).
    void editAction();
    // Deletes the message of row: the row goes at once and comes back, with "提示" and the
    // service's message, when the service refuses (but for "消息不存在": it is gone) or the
    // request never left. With the answer lost the first page is read again, quietly.
    void deleteRow(int row);

    int heightForRowAtIndexPath(platform::TableView* table,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table,
                                 const platform::IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(
        platform::TableView* table, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void readMessage(int row);
    void updateEditButton();

    ui::PagedList* m_list = nullptr;
    platform::BarButtonItem* editbutton = nullptr;
    bool isEdit = false;
    QSet<QString> m_open;     // msgid of the open rows
    QSet<QString> m_reading;  // msgid whose "/message/detail" is on its way
};

}  // namespace messages
