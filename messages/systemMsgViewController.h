#pragma once

#include <QString>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

namespace platform {
struct Notification;
}

namespace ui {
class PagedList;
}

namespace messages {

// The service's system messages as speech bubbles, newest first, paged by pull-to-refresh
// (the first page again) and load-more. A long press on a bubble copies its text or deletes the
// message ("deleteSystemMessage" from the bubble, acted on only for this list's own bubbles).
// The bar's "列表" opens the same messages as an expandable list.
class systemMsgViewController : public platform::ViewController,
                                public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("您暂时还没有收到消息哦～");
    static inline const QString kListPath = QStringLiteral("/message/list");
    static inline const QString kDeletePath = QStringLiteral("/message/delete");
    // The service's refusal of a delete for a message it no longer holds.
    static inline const QString kGoneText = QStringLiteral("消息不存在");

    explicit systemMsgViewController(QWidget* parent = nullptr);
    ~systemMsgViewController() override;

    ui::PagedList* list() const { return tableView; }
    // The height of the row whose cell was configured last.
    double cellHeight() const { return m_cellHeight; }

    // A "deleteSystemMessage" notice: asks the service to delete the message its bubble names
    // and takes the row out once it has, or once it answers that it holds no such message. With
    // the answer lost the list reads its first page again, quietly. A notice from anything but
    // one of this list's bubbles, or naming no message, is ignored.
    void deleteSystemMessageAction(const platform::Notification& notice);
    // Opens the expandable list of the same messages.
    void openExpandableList();

    int heightForRowAtIndexPath(platform::TableView* table,
                                const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void removeMessage(qint64 id);

    ui::PagedList* tableView = nullptr;
    double m_cellHeight = 0;
};

}  // namespace messages
