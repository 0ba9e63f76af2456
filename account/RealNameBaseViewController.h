#pragma once

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QLabel;
class QPushButton;

namespace ui {
class item;
}

namespace account {

class RealNameEntries;

// The real-name form (legal name and ID number, each edited in the one-field editor) or, while
// the profile's "realnameverify" is "2" (under review) or "4" (verified), the result. The
// sign-up variant ends the sign-in flow; the standing variant returns to its opener.
class RealNameBaseViewController : public platform::ViewController,
                                   public platform::AlertViewDelegate {
    Q_OBJECT
public:
    enum class Variant { SignUp, Standing };
    static constexpr int kSuccessAlertTag = 1;
    static constexpr const char* kAnalyticsPage = "RealNameView";  // the standing variant's
    // The application went out and no answer came: it may have been filed.
    static inline const QString kLostText = QStringLiteral(
        "未能收到实名认证结果，实名认证可能已经提交。请先到我的认证查看实名认证状态，"
        "确认未提交后再重新提交。");

    // "110***********451X": 15 or 18 characters keep their first and last 3; others unchanged.
    static QString maskedIdNumber(const QString& number);

    void Actiondo(QWidget* row);
    void submit();
    void backPage();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    bool isShowingResult() const { return m_showingResult; }

protected:
    RealNameBaseViewController(Variant variant, QWidget* parent);
    ~RealNameBaseViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    Variant variant() const { return m_variant; }

    ui::item* name = nullptr;
    ui::item* number = nullptr;
    QPushButton* finishBtn = nullptr;
    QWidget* showResult = nullptr;
    QLabel* backimg = nullptr;
    QLabel* tips = nullptr;
    QLabel* name1 = nullptr;
    QLabel* number1 = nullptr;

private:
    ui::item* makeRow(const QString& objectName, const QString& title, int y);
    // The result for "2" and "4", the form for any other state.
    void showState(const QString& status);

    Variant m_variant;
    RealNameEntries* m_entries;  // this form's own, filled in by the editor it opens
    bool alertTyep = false;
    bool m_showingResult = false;
    ui::FormRequest m_submit;
};

}  // namespace account
