#pragma once

#include <QHash>
#include <QJsonObject>
#include <QStringList>

#include "core/LoanInput.h"
#include "quickapply/QuickApplyForm.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickViewDelegate.h"

namespace platform {
class PlainLabel;
}

namespace quickapply {

// "极速申请" for one product: its title, the amount kept within the product's range when editing
// ends, the term only through a picker of the product's range in months (a range in days or years
// converted, see core::loaninput::monthRange).
class SpeedOfTheDeclarationForProductViewController : public QuickApplyForm,
                                                      public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static constexpr int kAmountTag = 1000;
    static constexpr int kTermTag = 1001;

    explicit SpeedOfTheDeclarationForProductViewController(QWidget* parent = nullptr);

    // The product record (before the view loads).
    void setProductInfo(const QJsonObject& product) { m_productInfo = product; }
    QJsonObject productInfo() const { return m_productInfo; }

    // The term rows the picker offers for a range of months: every month up to 12, then the
    // multiples of 3; none for a malformed range.
    static QStringList termRows(const core::loaninput::TermRange& range);

    // Opens the term picker.
    void selectQX();
    void closePick();
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }
    QString totalMoney() const { return m_totalMoney; }
    QString totalMouth() const { return m_totalMouth; }

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override {}

protected:
    void viewDidLoad() override;
    int headerHeight() const override;
    void layoutHeader(int width) override;
    QString amountText() const override { return m_totalMoney; }
    QString termText() const override { return m_totalMouth; }
    QString productNum() const override;
    bool animatesRecords() const override { return true; }
    void clearFields() override;

private:
    void amountEditingBegan();
    void amountEditingEnded();

    QJsonObject m_productInfo;
    platform::PlainLabel* productname = nullptr;
    QWidget* m_termTap = nullptr;
    ui::PickerSheetHost m_picker;
    QHash<QString, QString> m_mouth;  // picker row -> months
    QString m_totalMoney;
    QString m_totalMouth;
};

}  // namespace quickapply
