#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/ActionSheet.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/PhotoGroupViewer.h"
#include "ui/TapImageView.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace platform {
class AttributedLabel;
class KeyScope;
class PlainLabel;
}  // namespace platform

namespace ui {
class ProductHeader;
}  // namespace ui

namespace orders {

// "订单详情": one loan order as its opener fetched it ("/order2/detail" or "/neworder/detail"):
// the commission with its breakdown, the six processing steps, the product with the amount,
// term and rates, and the order's photo groups (a tap opens a group's photos at full size).
// From its menu the consultant edits the order ("/product2/detail" first) or cancels it; the
// support chat asks about it. The page is built once from the record; a cancel or a record read
// again after an edit redraws its figures and steps (showRecord).
class OrderInfoViewController : public platform::ViewController, public ui::TapImageViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("OrderInfoView");
    static inline const QString kCancelledText = QStringLiteral("当前订单已经被您取消。");
    // "订单操作" on an order that may be neither edited nor cancelled, and a cancel asked of one
    // that may no longer be cancelled.
    static inline const QString kNoActionText = QStringLiteral("该订单已无法修改或取消");
    static inline const QString kCannotCancelText = QStringLiteral("该订单已无法取消");
    static constexpr int kStepCount = 6;
    static constexpr int kBarHeight = 94;     // the commission bar; the breakdown opens below
    static constexpr int kBottomHeight = 50;  // the chat and menu buttons
    static constexpr int kStepsHeight = 90;   // the processing steps
    static constexpr int kRowHeight = 26;     // one line of amount, term or rates
    static constexpr int kMenuHeight = 160;   // the bottom menu
    static constexpr int kMenuRowHeight = 53;
    static constexpr int kFirstThumbnailTag = 500;
    static constexpr int kGroupTagStep = 100;

    // Which rate lines show, by "iscp" and "isservice".
    enum class RateLayout { Both, DealOnly, FeeOnly, None };

    explicit OrderInfoViewController(QWidget* parent = nullptr);
    ~OrderInfoViewController() override;

    void setOrderInfo(const QJsonObject& orderInfo) { m_orderInfo = orderInfo; }
    const QJsonObject& orderInfo() const { return m_orderInfo; }
    // Any flag gives the page its own "返回", back to the stack's second screen.
    void setFlag(const QString& flag);
    QString flag() const { return m_flag; }

    // The record's texts as the page shows them.
    static QString amountText(const QJsonObject& order);  // "贷款金额  1,234.50 万"
    static QString termText(const QJsonObject& order);    // "贷款期限  12 月"
    static QString rateText(const QString& title, const QString& rate);  // "成单利率  1.2 %"
    static QString commissionText(const QJsonObject& order);             // "￥ 6000.00"
    static RateLayout rateLayout(const QJsonObject& order);
    // Whether the page offers editing: not for "isedit" "0", nor for an order cancelled, refused
    // or done.
    static bool isEditable(const QJsonObject& order);
    // Whether the page offers cancelling: not for "iscancel" "0", nor for an order cancelled or
    // refused.
    static bool isCancellable(const QJsonObject& order);
    // The lit step: "proccess" ÷ 10 − 1 (−1: none).
    static int stepIndex(const QJsonObject& order);
    static QStringList stepTitles();

    // Colours the steps: up to k lit, the rest ahead.
    void setStatus(int k);
    // After a cancel: a negative "status" replaces the steps by a banner ("当前订单已经被您取消。"
    // for -2, else "refusereason"); "iscancel" "0", or an order no longer editable, takes the
    // "修改" button away.
    void setJinDu();
    // The order as the service now holds it (read again after an edit or a cancel): the
    // commission, amount, term and rates, then the steps as setJinDu shows them, and the photo
    // groups drawn again when its photos differ.
    void showRecord(const QJsonObject& order);
    // The order read again ("/order2/detail") and shown when the page next appears, until a read
    // has shown it (an edit was saved but its order could not be read).
    void readAgainWhenShown() { m_readAgainWhenShown = true; }
    bool readsAgainWhenShown() const { return m_readAgainWhenShown; }
    // Every detail of orderid on stack (an edit leaves the old detail under the new one).
    static QList<OrderInfoViewController*> detailsOnStack(
        const platform::NavigationController* stack, const QString& orderid);

    // Actions of the page's controls.
    void orderMore();
    void closePick();
    void orderEidt();
    void orderCancel();
    void yongjinInfo();
    void askButtonAction();
    void backAction();
    void tappedWithObject(ui::TapImageView* view) override;

    // Views tests and the cancel read.
    QScrollArea* scrollView() const { return m_scrollView; }
    QWidget* productView() const { return m_productView; }
    QWidget* productViewLine() const { return m_productViewLine; }
    ui::ProductHeader* header() const { return m_header; }
    platform::AttributedLabel* dkmoney() const { return m_dkmoney; }
    platform::AttributedLabel* dkmouth() const { return m_dkmouth; }
    platform::AttributedLabel* kdcp() const { return m_kdcp; }
    platform::AttributedLabel* kdscp() const { return m_kdscp; }
    QLabel* yongjin() const { return m_yongjin; }
    QWidget* yongjinPanel() const { return m_yongjinPanel; }
    QWidget* itemGp() const { return m_itemGp; }
    bool isShowPanel() const { return m_isShowPanel; }
    QWidget* stepMarker(int i) const { return m_markers.value(i); }
    QLabel* stepImage(int i) const { return m_stepImages.value(i); }
    QLabel* stepLabel(int i) const { return m_stepLabels.value(i); }
    QWidget* cancelView() const { return m_cancelView; }
    QLabel* cancelBanner() const { return m_banner; }
    QList<QWidget*> groupHeaders() const { return m_groupHeaders; }
    ui::TapImageView* thumbnail(int tag) const;
    ui::PhotoGroupViewer* viewer() const { return m_viewer; }
    // The bottom menu's rows, and the sheet that dims the page behind them.
    QWidget* menuList() const { return m_sheet ? m_sheet->panel() : nullptr; }
    platform::ActionSheet* mask() const { return m_sheet; }
    QPushButton* askButton() const { return m_askButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Thumbnail {
        QPointer<ui::TapImageView> view;
        int start = 0;  // the group's first tag
        int len = 0;    // the group's photo count
        QString title;
    };

    void buildCommission();
    void buildItemGp();
    void buildSteps(QWidget* content);
    void buildProduct(QWidget* content, int top);
    void applyRateLayout();
    // The photo groups from top; returns the content's height.
    int buildPhotoGroups(QWidget* content, int top);
    // The groups of the current record in place of the ones shown.
    void rebuildPhotoGroups();
    void buildBottom();
    void layoutViews();
    // The record as the service now holds it, quietly: the page keeps what it shows on failure.
    void readRecord();

    QJsonObject m_orderInfo;
    QString m_flag;
    bool m_hasFlag = false;
    bool m_readAgainWhenShown = false;
    bool m_isShowPanel = false;
    bool m_panelMoving = false;
    QPushButton* m_yongjinToggle = nullptr;
    QPointer<platform::KeyScope> m_panelKeys;  // while the breakdown is open

    QWidget* m_bar = nullptr;
    QLabel* m_yongjin = nullptr;
    QLabel* m_downA = nullptr;
    QWidget* m_yongjinPanel = nullptr;
    QWidget* m_itemGp = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_stepsPanel = nullptr;
    QList<QWidget*> m_markers;
    QList<QLabel*> m_stepImages;
    QList<QLabel*> m_stepLabels;
    QList<QWidget*> m_stepTitles;
    QList<QWidget*> m_connectors;
    QWidget* m_cancelView = nullptr;
    QLabel* m_banner = nullptr;
    QWidget* m_productView = nullptr;
    QWidget* m_productViewLine = nullptr;
    ui::ProductHeader* m_header = nullptr;
    platform::AttributedLabel* m_dkmoney = nullptr;
    platform::AttributedLabel* m_dkmouth = nullptr;
    platform::AttributedLabel* m_kdcp = nullptr;
    platform::AttributedLabel* m_kdscp = nullptr;
    QList<QWidget*> m_groupHeaders;
    QHash<int, Thumbnail> m_clickInfo;
    QPushButton* m_askButton = nullptr;
    QPushButton* m_moreButton = nullptr;
    QPointer<ui::PhotoGroupViewer> m_viewer;
    QPointer<platform::ActionSheet> m_sheet;
    ui::FormRequest m_edit;
};

}  // namespace orders
