#pragma once

#include <QPointer>
#include <QString>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

namespace platform {
class BarButtonItem;
class TextField;
class Timer;
}  // namespace platform

namespace account {

class RealNameEntries;

// Edits one value on a single field; the mode is the title: "昵称" (saved to the service),
// "真实姓名" / "身份证号" (the real-name form's entries, in memory), "从业机构" (the user
// default "consultantverify_company"). Any other title never enables "提交".
class SetUserInfoViewController : public platform::ViewController {
    Q_OBJECT
public:
    static const QString kNickname;
    static const QString kRealName;
    static const QString kIdNumber;
    static const QString kCompany;
    static const QString kCompanyDefault;  // "consultantverify_company"
    static constexpr const char* kAnalyticsPage = "EditUserInfoView";

    explicit SetUserInfoViewController(QWidget* parent = nullptr);
    ~SetUserInfoViewController() override;

    // 15 digits, or 17 digits and a digit or "X", with a plausible month and day.
    static bool validateIdentityCard(const QString& text);

    void backPop();   // "提交"
    void backPage();  // "取消", and every way out
    void changeTimeAtTimedisplay();
    void textFieldShouldReturn();

    bool isSubmitEnabled() const;
    // The real-name form whose entries "真实姓名" / "身份证号" fill in (the form that opened this
    // editor); gone with that form.
    void setRealNameEntries(RealNameEntries* entries);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void storeEntry(const QString& text);
    void changName();

    platform::TextField* info = nullptr;
    platform::BarButtonItem* m_submit = nullptr;
    platform::Timer* timer = nullptr;
    QString firstStr;
    bool m_left = false;
    ui::FormRequest m_save;
    QPointer<RealNameEntries> m_realNameEntries;
};

}  // namespace account
