#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class NavigationController;
class TableView;
}  // namespace platform

namespace ui {
class EmptyStateView;
}

namespace transfers {

// The takers of one's own transfer. As the detail's page ("MyZhuan") it lists them all and a
// row opens the chat; pushed as "选择接单人" it leaves out those who gave up, marks the chosen
// one and completes the transfer with them. Every row count is told as "changJieTitle", a
// completion as "buttonStatus" "30".
class ChoosePeopleViewController : public platform::ViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("/shuai2/juserinfo");
    static inline const QString kCountNotification = QStringLiteral("changJieTitle");
    static inline const QString kStatusNotification = QStringLiteral("buttonStatus");
    static inline const QString kHeaderText =
        QStringLiteral("    请先选择接单人,  再按确定即可完成本单。");
    static inline const QString kPageEmptyText =
        QStringLiteral("您暂时还没有接单人～赶快去分享吧～");
    static inline const QString kChooserEmptyText = QStringLiteral("您暂时还没有接单人～");
    static inline const QString kCompleteQuestion = QStringLiteral("确定要完结本单交易吗");
    static inline const QString kChooseFirst = QStringLiteral("请先选择接单人");
    // The completion went out and its answer was lost: it may have been made.
    static inline const QString kCompleteLostText = QStringLiteral(
        "未能收到完结结果，本单可能已经完结。请到本单详情或我的转单的转单列表查看，确认没有完结后"
        "再重新完结。");
    // A press while that outcome is unknown.
    static inline const QString kCompleteConfirmText =
        QStringLiteral("本单可能已经完结，确定仍要再完结一次吗？");

    explicit ChoosePeopleViewController(QWidget* parent = nullptr);
    ~ChoosePeopleViewController() override;

    QJsonObject infoDictionary;
    QString currentStatic;  // "MyZhuan": the detail's page
    // The detail's stack, for a page; a pushed chooser uses its own.
    QPointer<platform::NavigationController> parentnavigationController;

    bool isPage() const { return currentStatic == QLatin1String("MyZhuan"); }
    const QList<QJsonObject>& userArr() const { return m_userArr; }
    // The chosen taker's row in the list shown; -1 when none is chosen.
    int cellNum() const;
    // The chosen taker's user id: a refresh that moves the taker keeps the choice, one that
    // leaves them out chooses nobody. The first taker listed is chosen until a tap.
    QString chosenUserId() const { return m_chosenId; }
    QString userId() const { return m_userId; }
    // "30" once the transfer is known to be completed (its detail says so, or a taker is
    // "已成交"): "确定" then only goes back.
    QString buttonStatus() const { return m_buttonStatus; }
    bool isCompleted() const { return m_buttonStatus == QLatin1String("30"); }
    QPushButton* confirmButton() const { return m_confirmButton; }
    platform::TableView* peopleListTableview() const { return m_table; }
    ui::EmptyStateView* emptyState() const { return m_empty; }

    void reload();
    void tipBack();
    void confirm();
    void openConversation(int row);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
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
    // Again: after a completion whose outcome is not known, without an alert of its own.
    enum class Load { First, Reload, Pull, Again };
    void load(Load kind, const std::function<void()>& ended = {});
    void loaded(Load kind, const QJsonValue& data);
    void complete();
    // Reads the transfer and its takers again after a completion whose outcome is not known;
    // done runs when both reads have ended: shown when either told the state.
    void readAgain(const ui::FormRequest::ReadDone& done);
    void layOut();

    platform::TableView* m_table = nullptr;
    QPushButton* m_confirmButton = nullptr;
    ui::EmptyStateView* m_empty = nullptr;
    QList<QJsonObject> m_userArr;
    QString m_chosenId;
    bool m_chose = false;  // a taker was chosen: the first listed, or by a tap
    QString m_userId;
    QString m_buttonStatus;
    ui::FormRequest m_complete;
};

}  // namespace transfers
