#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace ui {
class GuideOverlay;
}

namespace platform {
class PlainLabel;
class RoundImageView;
class Timer;
}  // namespace platform

namespace account {

// The "my" tab's root: the consultant's header (avatar, nickname, real-name state), the wallet
// balance behind its eye, the safety state, the order count and the entries to the account's
// other screens. Every appearance reloads the profile twice, once for the header and once for
// the figures.
class MyViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBindPhoneAlertTag = 1234;
    static constexpr int kHeaderHeight = 110;
    static constexpr int kGuideMs = 3000;

    explicit MyViewController(QWidget* parent = nullptr);
    ~MyViewController() override;

    // A cell's or the settings button's action, by the tag it was made with.
    void openPageTag(int tag);
    void openUser();
    void openLevel();
    void moneyHidden();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    void leadPage();
    void closeLeadPage();
    void removeAction();

    void loaduserinfo();
    void loadMyNumInfo();

    // The page body exists (built on the first appearance with a signed-in user).
    bool isComplete() const { return m_isComplete; }
    int safeNum() const { return m_safeNum; }
    QString saveMoney() const { return m_saveMoney; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QPushButton* makeCell(QWidget* card, const QString& objectName, int tag, const QRect& frame,
                          const QString& icon, const QString& title, int titleY,
                          bool highlighted = true);
    platform::PlainLabel* makeSubtitle(QWidget* cell, const QString& objectName,
                                       const QString& text, int y, int height = 21);
    struct CardCell {
        QString name;  // object names: name + "Cell", name + "Subtitle"
        int tag;
        QString icon;
        QString title;
        QString subtitle;
    };
    QWidget* makeTwoCellCard(const QString& objectName, int top, const CardCell& left,
                             const CardCell& right);
    void buildBody();
    void layoutMoney();
    void showHeaderState(const QJsonObject& profile);
    // A subtitle's figure, also read as the description of the cell it stands in.
    static void showFigure(platform::PlainLabel* subtitle, const QString& text);
    // The header reads the nickname and the real-name state after what it opens.
    void describeHeader();
    // Pushes screen from this tab with the usual style; the about page's back item reads "返回".
    void pushPage(platform::ViewController* screen, const QString& title,
                  const QString& backTitle = QString());
    void openWallet(int tag);
    void logEvent(const QString& eventId);
    // The reply belongs to the user who is still signed in.
    static bool stillSignedIn(const QString& userId);

    bool m_isComplete = false;
    double m_item1height = 0;
    QString m_saveMoney;
    int m_safeNum = 0;

    QScrollArea* scrollView = nullptr;
    QWidget* m_content = nullptr;
    QWidget* titleBG = nullptr;
    platform::RoundImageView* showImg = nullptr;
    platform::PlainLabel* name = nullptr;
    QPushButton* level = nullptr;
    QWidget* circleView = nullptr;
    platform::PlainLabel* money = nullptr;
    QPushButton* moneyButton = nullptr;
    QLabel* eyeImageView = nullptr;
    platform::PlainLabel* keepSafe = nullptr;
    platform::PlainLabel* order = nullptr;
    ui::GuideOverlay* m_guide = nullptr;

    ui::FormRequest m_wallet;
};

}  // namespace account
