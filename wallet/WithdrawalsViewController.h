#pragma once

#include <QJsonArray>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;
class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class PatternTextField;
class TextField;
}  // namespace platform

namespace wallet {

// Moves money from the wallet to a bound card: the amount in yuan (two decimals at most), a card
// from the bound ones, its branch, then the payment password in the pop-up; the password check,
// the provider's step and the withdrawal follow one another, and the result page comes last.
// The service decides whether the balance covers the amount. A withdrawal sends the amount, card
// and branch taken when the person tapped "提现"; one tap is one withdrawal at most, whatever
// happens to the fields or to another pop-up meanwhile. When the withdrawal went out and no
// readable answer came, it may have been made: the alert says so and points to 交易明细 instead
// of inviting a retry, and the figures and the wallet are read again at once; "提现" takes no
// new attempt until that has ended.
class WithdrawalsViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static constexpr double kMinimum = 200;

    explicit WithdrawalsViewController(QWidget* parent = nullptr);
    ~WithdrawalsViewController() override;

    QJsonArray bindInfo() const { return m_bindInfo; }
    int selectIndex() const { return m_selectIndex; }

    void selectBank();
    void tixian();
    void resignKeyboard();
    // "确定" of the password pop-up of attempt with six digits; a spent or replaced attempt
    // sends nothing.
    void passwordGiven(quint64 attempt, const QString& digits);

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;

    // The success text: ours, then the customer-service number.
    static QString successText();
    // The alert of a withdrawal whose answer never came.
    static inline const QString kUnknownText = QStringLiteral(
        "未能收到提现结果，这笔提现可能已经提交。请先到交易明细查看，确认没有这笔提现后再重新提交"
        "。");

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void apply();
    void attemptEnded();
    // "/wallet/mybind": the cards and the two figures (a failure alerts unless quiet).
    // ended(true) once the list and figures are shown, ended(false) when they could not be read.
    void loadBindInfo(ui::FormRequest::Failure failure, std::function<void(bool shown)> ended = {});
    void setBindInfo(const QJsonObject& reply);
    // After a withdrawal that may have been made: the figures here and the wallet's.
    void readAgain(const ui::FormRequest::ReadDone& done);
    static QString yuan(const QJsonValue& fen);

    // What the person confirmed with "提现".
    struct Attempt {
        quint64 serial = 0;
        QString money;
        QString bid;
        QString bankaddress;
        bool confirmed = false;
    };

    QLabel* yueT = nullptr;
    QLabel* leijiT = nullptr;
    platform::PatternTextField* tixianT = nullptr;
    platform::TextField* banT = nullptr;
    platform::TextField* bankKai = nullptr;
    QPushButton* comfirBtn = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;

    QJsonArray m_bindInfo;
    int m_selectIndex = -1;  // no card chosen
    Attempt m_attempt;       // serial 0: none open
    quint64 m_serial = 0;
    ui::FormRequest m_list;
    ui::FormRequest m_check;
    ui::FormRequest m_bind;
    ui::FormRequest m_apply;
    ui::FormRequest m_wallet;
    ui::PickerSheetHost m_picker;
};

}  // namespace wallet
