#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

namespace ui {
class PagedList;
}

namespace activities {

// Everyone registered for an activity, the organiser first, ten at a time; a row opens a chat
// with that participant (signed in) and stores them for the chat's names and pictures.
class AcPeopleViewController : public platform::ViewController, public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 82;
    static constexpr int kHeaderHeight = 35;
    static inline const QString kPath = QStringLiteral("/activity/pidetail");

    explicit AcPeopleViewController(QWidget* parent = nullptr);
    ~AcPeopleViewController() override;

    // The activity record; only its "aid" is read.
    void setInfoDictionary(const QJsonObject& info) { m_info = info; }
    QJsonObject infoDictionary() const { return m_info; }
    // The registered count of the last first page ("pnum").
    QString allNum() const { return m_allNum; }
    ui::PagedList* list() const { return m_list; }
    // The section header's text ("" while there are no rows).
    QString headerText() const;

    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QJsonObject m_info;
    QString m_allNum;
    ui::PagedList* m_list = nullptr;
};

}  // namespace activities
