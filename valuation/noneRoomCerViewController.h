#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class NavigationController;
}

namespace valuation {

class noneRoomCerView;

// A valuation from the property's address data. Add mode is the "无房本" tab of the valuation
// home ("/assess/add", then "继续添加" or "完成" to the records); edit mode ("编辑评估", fromPage
// "edit") corrects a failed request from its detail ("/assess/edt", then back to the records).
// "/assess/add" goes out once: with its answer lost the request may have been made, so the alert
// sends the consultant to "评估记录", the form keeps what was typed and takes no second press
// until the records' first page has been read again. "/assess/edt" goes out once too: the
// service moves a corrected request on and refuses a second correction, so after a correction
// every record list on the stack reads its first page again; a lost answer says the correction
// may have been sent and reads them again too.
class noneRoomCerViewController : public platform::ViewController,
                                  public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSuccessTag = 2003;
    static inline const QString kAddPath = QStringLiteral("/assess/add");
    static inline const QString kEditPath = QStringLiteral("/assess/edt");
    static inline const QString kLostText = QStringLiteral(
        "未能收到评估申请结果，这次评估可能已经提交。请先到评估记录查看，"
        "确认没有这条评估后再重新提交。");
    static inline const QString kEditLostText = QStringLiteral(
        "未能收到修改结果，这次评估可能已经重新提交。请先到评估记录查看，"
        "确认这条评估仍在评估失败中后再重新提交。");
    static inline const QString kSuccessTitle = QStringLiteral("提交成功");
    static inline const QString kSuccessText =
        QStringLiteral("您的房产信息我们已经收到，请耐心等待评估结果。是否继续添加？");
    static inline const QString kEditedText =
        QStringLiteral("房产信息更改成功，请耐心等待您的评估结果。");

    explicit noneRoomCerViewController(QWidget* parent = nullptr);

    // What a lost "/assess/add" says, for both request forms: where to look; the next press asks
    // before it sends again.
    static ui::FormRequest::Lost addLost();
    // What a lost "/assess/edt" says and reads again, for both edit screens: the record lists
    // on screen's stack read their first page again.
    static ui::FormRequest::Lost editLost(platform::ViewController* screen);
    // The record lists on screen's stack read their first page again; done(allShown) once all
    // have ended (may be empty).
    static void readRecordsAgain(platform::ViewController* screen,
                                 const std::function<void(bool allShown)>& done);
    // A correction went through, for both edit screens: the HUD, the record lists read again
    // (the record is 评估中 now), the pop and "evaReloadData".
    static void corrected(platform::ViewController* screen, const QString& title,
                          const QString& detail = {});

    // "edit": edit mode over dataDic (the "data" of the record's "/assess/detail").
    QString fromPage;
    QJsonObject dataDic;
    QPointer<platform::NavigationController> parentnavigationController;

    noneRoomCerView* form() const { return noneRoomCer1; }
    QPushButton* startButton() const { return startEvaluationButton; }
    bool isEditMode() const { return fromPage == QLatin1String("edit"); }

    void startEvaluationAction();
    void cancelEditModeAction();
    // Edit mode: the record's values into the form.
    void setValue();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool checkForm();
    void layout();

    QPushButton* startEvaluationButton = nullptr;
    noneRoomCerView* noneRoomCer1 = nullptr;
    ui::FormRequest m_request;
};

}  // namespace valuation
