#pragma once

#include <QPointer>
#include <QString>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace platform {
class NavigationController;
}

namespace ui {
class PagedList;
}

namespace activities {

// One list of my activities ("/activity/my" of one "type": "0" all, "1" joined, "2" organised),
// refreshed whenever it comes on screen with a signed-in user. A row opens the detail in its
// my-activities mode; its chat button the organiser's chat.
class MyListViewController : public platform::ViewController, public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("/activity/my");

    explicit MyListViewController(QWidget* parent = nullptr);
    ~MyListViewController() override;

    void setUrl(const QString& url) { m_url = url; }
    void setJoinStatus(const QString& status) { m_joinStatus = status; }
    QString joinStatus() const { return m_joinStatus; }
    QPointer<platform::NavigationController> parentnavigationController;

    // The list's empty text for its type.
    static QString emptyText(const QString& joinStatus);
    // The status badge of a record in a list of that type, now being the clock's time.
    static QString badgeFor(const QJsonObject& record, const QString& joinStatus, qint64 nowMs);

    // The first page again, without the pull's animation.
    void reload();
    // What coming on screen does: with a signed-in user, the pull's refresh.
    void refreshIfSignedIn();
    void chatWith(int tag);
    ui::PagedList* list() const { return m_list; }

    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_url = kPath;
    QString m_joinStatus = QStringLiteral("0");
    ui::PagedList* m_list = nullptr;
    ui::FormRequest m_detail;
};

}  // namespace activities
