#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/saveDetailModel.h"
#include "platform/BarButtonItem.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;
class QScrollArea;

namespace platform {
class AttributedLabel;
class PlainLabel;
}  // namespace platform

namespace ui {
class ShareSheet;
}

namespace transfers {

// Another consultant's transfer as a possible taker sees it: the summary, the publisher, the
// customer and the description, and by the transfer's state the take button, or cancel and
// chat, or a line of tips. The heart keeps the transfer on the device; the share item sends it
// to WeChat. The opener fetches the detail and sets findInfo before the push.
class FindInfoViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("FindInfoView");
    static inline const QString kTakenText = QStringLiteral("您已接单，请及时联系转单人。");
    static inline const QString kCancelQuestion = QStringLiteral("确定要取消本单交易吗");
    static inline const QString kCancelledText = QStringLiteral("取消接单成功。");
    // A take or a cancel went out and its answer was lost: it may have been made.
    static inline const QString kTakeLostText = QStringLiteral(
        "未能收到接单结果，本单可能已经接下。请到我的转单的接单列表或本单详情查看，确认没有接下后"
        "再重新接单。");
    static inline const QString kCancelLostText = QStringLiteral(
        "未能收到取消接单结果，本单可能已经取消。请到我的转单的接单列表或本单详情查看，确认没有"
        "取消后再重新取消接单。");
    static inline const QString kSavedIcon = QStringLiteral("qx_zd_icon_love_2");
    static inline const QString kUnsavedIcon = QStringLiteral("qx_zd_icon_love_1");

    // The customer rows, top to bottom.
    enum Row { NameRow, AgeRow, MarriageRow, TurnoverRow, AssetsRow, CreditRow, RowCount };

    explicit FindInfoViewController(QWidget* parent = nullptr);
    ~FindInfoViewController() override;

    QJsonObject findInfo;
    QString pageinfo;  // where it was opened from; the screen does not depend on it
    QString jieZhuanStatic;

    // What the state of findInfo shows.
    struct Buttons {
        bool take = false;
        bool cancel = false;
        bool chat = false;
        QString tips;  // hidden when empty
        bool greyTips = false;
    };
    static Buttons buttonsFor(const QJsonObject& info);

    void qiang();
    void cancel();
    void chatButton();
    void saveClick();
    void shareClick();

    // The take overlay, pushed above this detail after a successful take.
    void openQiang();

    const core::saveDetailModel& saveModel() const { return m_saveModel; }
    bool isSaved() const { return m_saved; }
    platform::BarButtonItem* saveButton() const { return m_saveButton; }
    platform::BarButtonItem* shareButton() const { return m_shareButton; }
    ui::ShareSheet* shareSheet() const { return m_share; }
    QPushButton* comfirBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* chatBtn = nullptr;
    platform::PlainLabel* tips = nullptr;
    platform::PlainLabel* statusLabel = nullptr;
    platform::PlainLabel* rowValue(Row row) const { return m_rowValues[row]; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(int w);
    void buildRows(int w);
    void buildDescription(int w);
    void buildButtons(int w);
    void layOut();
    void fill();
    void showButtons();
    void setSaved(bool saved);
    // Reads the detail again after a take or a cancel whose outcome is not known, and shows
    // what the service holds; done runs when the read has ended.
    void readDetailAgain(const ui::FormRequest::ReadDone& done);
    ui::FormRequest::Lost lost(const QString& text);

    QScrollArea* m_scrollView = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_textBG = nullptr;
    class TransferHeaderView* m_header = nullptr;
    platform::PlainLabel* m_xiangqing = nullptr;
    platform::PlainLabel* m_rowValues[RowCount] = {};
    QPointer<platform::BarButtonItem> m_saveButton;
    QPointer<platform::BarButtonItem> m_shareButton;
    ui::ShareSheet* m_share = nullptr;
    core::saveDetailModel m_saveModel;
    bool m_saved = false;
    int m_descriptionBottom = 0;
    ui::FormRequest m_take;
    ui::FormRequest m_cancel;
};

}  // namespace transfers
