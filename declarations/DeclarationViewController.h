#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/ProductTypeMenu.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;
class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class PlainLabel;
class TextField;
}  // namespace platform

namespace ui {
class PickerSheetHost;
class item;
}  // namespace ui

namespace declarations {

class DeclarationHelpSheet;
class DeclarationSteps;

// The first step of a declaration ("申请条件"): the customer's amount, term, loan type and,
// for most types, the rate agreed with the customer. "/quick2/productsearch" answers with the
// products that fit, which the product choice ("推荐产品") lists.
class DeclarationViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("DeclarationView");
    static inline const QString kEvent = QStringLiteral("submit_recommend");
    static inline const QString kTypesPath = QStringLiteral("/quick2/getproducttype");
    static inline const QString kSearchPath = QStringLiteral("/quick2/productsearch");
    static inline const QString kDealRate = QStringLiteral("成单利率");
    static inline const QString kFeeRate = QStringLiteral("成单费率");
    static constexpr int kRowTop = 74;
    static constexpr int kButtonHeight = 50;

    explicit DeclarationViewController(QWidget* parent = nullptr);
    ~DeclarationViewController() override;

    // The start button's action: the login gate, then getProduct().
    void start();
    // The rate explanation sheet, and its "我知道啦".
    void openHelp();
    void closeHelp();
    // A tap on one of the arrows timeS, typeS, fangS.
    void Actiondo(QWidget* arrow);
    void closePick();

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

    // What the screen holds, for its opener's tests.
    bool isPick() const;
    bool typesLoaded() const { return !m_types.isEmpty(); }
    const core::ProductTypeMenu& typeMenu() const { return m_types; }
    QString catbigk() const { return m_catbigk; }
    QString catsmallk() const { return m_catsmallk; }
    QString feiPercent() const { return m_feiPercent; }
    DeclarationHelpSheet* helpSheet() const { return helpV; }

    // The request's parameters for the typed values, as the form sends them.
    // The amount in 万 as typed: "%.2f" of amount × 100.0 × 10000.0 (a text that is no
    // number reads as 0).
    static QString moneyParam(const QString& amount);
    // "12月" → {"12", "2"}; the unit "日" "1", "月" "2", "年" "3", any other rest as it is.
    static QString deadlineParam(const QString& term);
    static QString loantypeParam(const QString& term);
    // "cp" for "成单利率", "scp" for "成单费率", otherwise "".
    static QString cptypeFor(const QString& rateLabel);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildRows(int w);
    void layOut();
    void getProductType(std::function<void()> completion = {});
    void showTypePick();
    void openPicker(ui::ZHPickView* picker, const QString& pickType);
    void getProduct();
    void setRateRow(const QString& typeId);
    void showRateRow(bool shown);
    void fieldEnded(platform::TextField* field);
    void resignKeyboard();

    DeclarationSteps* m_steps = nullptr;
    ui::item* money = nullptr;
    ui::item* time = nullptr;
    ui::item* leixing = nullptr;
    ui::item* fangshi = nullptr;
    ui::item* serverI = nullptr;
    platform::TextField* moneyD = nullptr;
    platform::TextField* timeD = nullptr;
    platform::TextField* typeD = nullptr;
    platform::TextField* fangD = nullptr;
    platform::TextField* serverT = nullptr;
    QWidget* timeS = nullptr;
    QWidget* typeS = nullptr;
    QWidget* fangS = nullptr;
    platform::PlainLabel* cpTypeT = nullptr;
    QPushButton* helpBtn = nullptr;
    QPushButton* startBtn = nullptr;
    platform::KeyboardAccessoryBar* m_keyboardBar = nullptr;
    ui::PickerSheetHost* m_pickerHost = nullptr;
    QPointer<DeclarationHelpSheet> helpV;

    core::ProductTypeMenu m_types{QString()};
    QStringList m_dataD[2];
    QString m_pickType;
    QString m_feiPercent;
    QString m_catbigk;
    QString m_catsmallk;
    ui::FormRequest m_typeRequest;
    ui::FormRequest m_search;
    std::function<void()> m_typesLoaded;
};

}  // namespace declarations
