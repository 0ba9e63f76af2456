#pragma once

#include <QString>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"

class QPushButton;

namespace ui {
class item;
}

namespace account {

class HotlineSheet;

// "设置": legal terms, help, the image cache's size (a tap clears it), the about page, the
// customer-service hotline (its sheet dials it), the feature introduction, recommending the
// application, and signing out.
class SettingViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kAnalyticsPage = "SetView";

    explicit SettingViewController(QWidget* parent = nullptr);
    ~SettingViewController() override;

    // The cache size as the row shows it: "%.2fM" from one megabyte up, else "%.2fK".
    static QString cacheSizeText(qint64 bytes);

    void Actiondo(QWidget* row);
    void clearTmpPics();
    void showMask(bool show);
    void colose();
    void callphone();
    void loginOut();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    HotlineSheet* hotlineSheet() const { return show; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    ui::item* addRow(const QString& name, const QString& title, int y);
    void pushWebPage(const QString& title);
    void signOut();

    ui::item* tiaokuanItem = nullptr;
    ui::item* helpItem = nullptr;
    ui::item* clearCache = nullptr;
    ui::item* aboutItem = nullptr;
    ui::item* hotlineItem = nullptr;
    ui::item* introItem = nullptr;
    ui::item* recommendItem = nullptr;
    QPushButton* loginOutButton = nullptr;
    HotlineSheet* show = nullptr;
    platform::AlertView* m_signOutAlert = nullptr;
};

}  // namespace account
