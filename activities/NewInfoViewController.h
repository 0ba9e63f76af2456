#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/AlertViewDelegate.h"
#include "platform/BarButtonItem.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace platform {
class AttributedLabel;
class PlainLabel;
}  // namespace platform

namespace ui {
class ShareSheet;
}

namespace activities {

class ActivityHeader;

// One activity: its head, the description with its expand control, the status line, the
// participants (a chat with each), the registered count, the share sheet and one action
// button whose title, and the screen's title and right item, follow the record, where the
// screen was opened from and the clock. The opener fetches "/activity/detail" and hands its
// data over with setFindInfo.
class NewInfoViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kButtonBarHeight = 81;
    static constexpr int kInfoHeight = 158;
    static constexpr int kReviewInfoHeight = 100;
    static constexpr int kRowHeight = 82;
    static constexpr int kRowTag = 55555;
    static constexpr int kRowsTag = 1414;
    static constexpr int kStatusTag = 998;
    static constexpr int kNoteTag = 997;
    static constexpr int kCountViewTag = 23;
    static constexpr int kShareTag = 1008;
    static constexpr int kEditTag = 1009;
    static constexpr int kExpandedTop = 103;
    static constexpr int kCollapsedTop = 77;
    static inline const QString kChangeNotification = QStringLiteral("acChangeBtn");

    explicit NewInfoViewController(QWidget* parent = nullptr);
    ~NewInfoViewController() override;

    // Set by the opener before the push.
    void setFindInfo(const QJsonObject& info) { m_findInfo = info; }
    void setChuanStr(const QString& from) { m_chuanStr = from; }
    void setJoinOrPub(const QString& tab) { m_joinOrPub = tab; }
    QJsonObject findInfo() const { return m_findInfo; }
    QString chuanStr() const { return m_chuanStr; }
    QString joinOrPub() const { return m_joinOrPub; }

    // Redraws everything but the head from findInfo.
    void updateView();
    void createPeopleItema();
    void chatWithpeople(int tag);
    void lookAll();
    void buttomViewControl();
    void shareClick();
    void closePick();
    void openWX();
    void openPYQ();
    void confirm();
    void editClick();
    void setBtnStatus();
    // The edit screen above hands back the saved description.
    void updateXiangqing(const QString& content);
    // The edit screen above read the record again: the whole screen shows it.
    void showRecord(const QJsonObject& record);

    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    // What the screen shows, for its tests.
    int peoplenum() const { return m_peoplenum; }
    bool isOpen() const { return m_isOpen; }
    int buttonViewY() const { return m_buttonViewY; }
    QString alertType() const { return m_alertType; }
    QString activityId() const { return m_activityId; }
    ui::ShareSheet* shareSheet() const { return m_share; }
    platform::BarButtonItem* shareButton() const { return m_shareButton; }
    platform::BarButtonItem* editButton() const { return m_editButton; }
    // The participant row view of index i (tag 55555 + i), or null.
    QWidget* peopleRow(int index) const;
    ActivityHeader* header() const { return m_header; }

    // Outlets.
    QScrollArea* scrollView = nullptr;
    QWidget* headView = nullptr;
    platform::PlainLabel* headView_btn = nullptr;
    QLabel* headView_down = nullptr;
    QWidget* buttonView = nullptr;
    QWidget* detailView = nullptr;
    platform::PlainLabel* detailLabel = nullptr;
    platform::PlainLabel* ellipsisLabel = nullptr;
    QWidget* informationView = nullptr;
    platform::PlainLabel* statusLabel = nullptr;  // tag 998
    platform::PlainLabel* noteLabel = nullptr;    // tag 997
    QWidget* countView = nullptr;                 // tag 23
    platform::AttributedLabel* pnumStatus = nullptr;
    QPushButton* lookAllBtn = nullptr;
    QWidget* buttonBar = nullptr;
    QPushButton* conformBtn = nullptr;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildContent(int w);
    void buildInformation(int w);
    void layOutDescription(int w);
    void setContentHeight();
    void applyDecisionTable();
    void drawCount();
    void removeRows();
    void setInfoHeight(int height);
    // The looks the table uses.
    void expiredLook(const QString& text);
    void showStatus(const QString& text, quint32 colour, const QString& note);
    void offer(const QString& title);
    void hideButton();
    void setRightItem(platform::BarButtonItem* item);
    void setScrollHeight(bool buttonBarShown);
    void greyBand();
    void refetch();
    // After a lost answer or a refusal: the record again, quietly; done when the read ended.
    void readAgain(const ui::FormRequest::ReadDone& done);
    void showHud(const QString& title, const QString& detail = QString());

    QJsonObject m_findInfo;
    // The sign-in the record shown was read under: who organises or joined depends on it.
    QString m_readUnder;
    QString m_chuanStr;
    QString m_joinOrPub;
    // A 取消报名 of this screen went out: from then on the joined tab's button follows the
    // record's "ispi" too.
    bool m_leaveSent = false;
    QString m_activityId;
    QString m_alertType;
    int m_peoplenum = 0;
    QList<QPointer<QWidget>> m_peopleRows;  // in "list" order
    bool m_isOpen = false;
    bool m_headTappable = false;  // only a description longer than two lines expands
    int m_buttonViewY = kCollapsedTop;
    bool m_buttonShown = true;

    ActivityHeader* m_header = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_placeRow = nullptr;
    QPointer<platform::BarButtonItem> m_shareButton;
    QPointer<platform::BarButtonItem> m_editButton;
    ui::ShareSheet* m_share = nullptr;
    ui::FormRequest m_action;
    ui::FormRequest m_refetch;
};

}  // namespace activities
