#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

class QPushButton;

namespace platform {
class TableView;
}

namespace valuation {

// "评估详情": one valuation request with its card, the steps of its valuation as a timeline and
// the offline procedure after it; "立即预约" for a valued request that has no order yet. It
// sends no request of its own.
class evaluationInfoViewController : public platform::ViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kOfflineTitle = QStringLiteral("当您评估后的线下流程如下:");

    explicit evaluationInfoViewController(QWidget* parent = nullptr);
    ~evaluationInfoViewController() override;

    void setDataDict(const QJsonObject& data) { m_dataDict = data; }
    void setProccess(const QJsonArray& steps) { m_proccess = steps; }
    void setOfflineProccess(const QJsonArray& steps) { m_offlineProccess = steps; }
    const QJsonObject& dataDict() const { return m_dataDict; }

    platform::TableView* tableView() const { return m_tableView; }
    QPushButton* connectButton() const { return m_connectButton; }
    // The texts of a later step's result items: at most the first two, "%@ %@%@" of each item's
    // title, value and unit; an item that is missing or lacks a key draws nothing.
    static QStringList extraTexts(const QJsonObject& step);

    void startConnectButtonAction();

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool showsConnect() const;
    platform::TableViewCell* stepCell(int row);
    platform::TableViewCell* offlineCell(int row);

    QJsonObject m_dataDict;
    QJsonArray m_proccess;
    QJsonArray m_offlineProccess;
    platform::TableView* m_tableView = nullptr;
    QPushButton* m_connectButton = nullptr;
    int m_headerHeight = 0;
};

}  // namespace valuation
