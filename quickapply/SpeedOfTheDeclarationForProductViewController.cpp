/*
 * Narrows the application form to one product record: a title above the rows, an amount pulled
 * into the product's range and a term picked from a wheel. What is sent comes from m_totalMoney
 * and m_totalMouth, not from the fields, and the handlers write field and member together so that
 * they agree. The amount is settled when editing ends, the term when the picker's done button
 * reports a row.
 */
#include "quickapply/SpeedOfTheDeclarationForProductViewController.h"

#include <QEvent>

#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "platform/Editing.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/TermPicker.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"
#include "ui/item.h"

namespace quickapply {

namespace {

constexpr double kFenPerWan = 1000000.0;  // the range comes in 1/100 yuan

// For example, 5000000 becomes "5.00".
QString wan(double fen) {
    return QString::asprintf("%.2f", fen / kFenPerWan);
}

}  // namespace

SpeedOfTheDeclarationForProductViewController::SpeedOfTheDeclarationForProductViewController(
    QWidget* parent)
    : QuickApplyForm(parent), m_picker(this) {
    setObjectName(QStringLiteral("SpeedOfTheDeclarationForProductViewController"));
}

QStringList SpeedOfTheDeclarationForProductViewController::termRows(
    const core::loaninput::TermRange& range) {
    QStringList rows;
    // Of the months 10 to 18 this keeps 10, 11, 12, 15 and 18.
    for (int m : range.terms()) {
        if (m <= 12 || m % 3 == 0) {
            rows.append(QStringLiteral("%1个月").arg(m));
        }
    }
    return rows;
}

void SpeedOfTheDeclarationForProductViewController::viewDidLoad() {
    QuickApplyForm::viewDidLoad();
    productname = new platform::PlainLabel(this);
    productname->setObjectName(QStringLiteral("productname"));
    productname->setFont(ui::theme::font(16));
    productname->setTextColor(ui::theme::hex(ui::theme::kText));
    productname->setAlignment(Qt::AlignCenter);
    productname->setAutoFillBackground(true);
    productname->setPalette(QPalette(Qt::white));
    productname->setText(core::jsonText(m_productInfo, "title"));

    moneyNum->setProperty("tag", kAmountTag);
    const double low = core::jsonText(m_productInfo, "minrange").toDouble();
    const double high = core::jsonText(m_productInfo, "maxrange").toDouble();
    // A maximum that reads 0 means no upper limit, so the hint then names the minimum alone.
    moneyNum->setPlaceholderText(high > 0 ? QStringLiteral("%1~%2").arg(wan(low), wan(high))
                                          : QStringLiteral("最低贷款%1").arg(wan(low)));
    connect(moneyNum, &platform::TextField::editingDidBegin, this,
            [this] { amountEditingBegan(); });
    connect(moneyNum, &platform::TextField::editingDidEnd, this, [this] { amountEditingEnded(); });

    dateNum->setProperty("tag", kTermTag);
    // "i_month" and the records are in months whatever the product's unit.
    const core::loaninput::TermRange months = core::loaninput::productMonthRange(m_productInfo);
    dateNum->setPlaceholderText(QStringLiteral("%1~%2").arg(months.min).arg(months.max));
    // The term comes from the picker only, so a term that passes the check has its months.
    ui::form::showChoiceOnly(dateNum);
    // The base gave this field the keyboard bar, which has no use where nothing is typed.
    dateNum->setInputAccessoryView(nullptr);
    m_termTap = new QWidget(dateRow);
    m_termTap->setObjectName(QStringLiteral("termTap"));
    connect(platform::TapRecognizer::attachControl(m_termTap), &platform::TapRecognizer::tapped,
            this, [this] { selectQX(); });
    ui::form::captionChoice(m_termTap, dateRow->titleLabel()->text(), dateNum,
                            QStringLiteral("个月"));
    // Tab goes from the amount to the term, then on to 提交申请.
    QWidget::setTabOrder(moneyNum, m_termTap);
    // The base's viewDidLoad() already laid out the screen, but before the label and the tap area
    // existed, so they get their places here.
    layoutHeader(width());
}

int SpeedOfTheDeclarationForProductViewController::headerHeight() const {
    return QuickApplyForm::kRowHeight;
}

void SpeedOfTheDeclarationForProductViewController::layoutHeader(int width) {
    // Both widgets are null when the base's viewDidLoad() lays out for the first time.
    if (productname) {
        productname->setGeometry(0, 0, width, headerHeight());
    }
    if (m_termTap) {
        m_termTap->setGeometry(dateRow->rect());
        // The tap area has to lie above the field to catch the tap.
        m_termTap->raise();
    }
}

QString SpeedOfTheDeclarationForProductViewController::productNum() const {
    return core::jsonText(m_productInfo, "productnum");
}

void SpeedOfTheDeclarationForProductViewController::clearFields() {
    QuickApplyForm::clearFields();
    // Otherwise amountEditingBegan() would put the old amount back into the emptied field.
    // m_totalMouth may stay, since open() stops at an empty dateNum before it reads termText().
    m_totalMoney.clear();
}

void SpeedOfTheDeclarationForProductViewController::amountEditingBegan() {
    if (!m_totalMoney.isEmpty()) {
        moneyNum->setText(m_totalMoney);
    }
}

void SpeedOfTheDeclarationForProductViewController::amountEditingEnded() {
    const QString typed = moneyNum->text();
    if (typed.isEmpty()) {
        m_totalMoney.clear();
        return;
    }
    // Both bounds test the typed value, the upper one first; text that is no number reads 0.
    const double value = core::loaninput::leadingNumber(typed) * kFenPerWan;
    const double low = core::jsonText(m_productInfo, "minrange").toDouble();
    const double high = core::jsonText(m_productInfo, "maxrange").toDouble();
    // With a range of 5 to 50, "60" becomes "50.00", "3" becomes "5.00" and "20" stays as typed.
    m_totalMoney = typed;
    if (high > 0 && value > high) {
        m_totalMoney = wan(high);
    }
    if (value < low) {
        m_totalMoney = wan(low);
    }
    moneyNum->setText(m_totalMoney);
}

void SpeedOfTheDeclarationForProductViewController::selectQX() {
    // Ends the editing of the amount, so that it is brought into range before the picker opens.
    resignKeyboard();
    const core::loaninput::TermRange range = core::loaninput::productMonthRange(m_productInfo);
    const QStringList rows = termRows(range);
    m_mouth.clear();
    for (const QString& row : rows) {
        // Cuts the two characters of 个月, so "12个月" maps to "12", the bare number that goes out as
        // i_month.
        m_mouth.insert(row, row.chopped(2));
    }
    ui::TermPicker::open(m_picker, this, range, rows);
}

void SpeedOfTheDeclarationForProductViewController::closePick() {
    m_picker.close();
}

void SpeedOfTheDeclarationForProductViewController::toobarDonBtnHaveClick(
    ui::ZHPickView*, const QString& resultString) {
    // An empty wheel has nothing to take.
    if (m_mouth.contains(resultString)) {
        // The field and the member change together: open() checks the first for emptiness and
        // sends the second.
        m_totalMouth = m_mouth.value(resultString);
        dateNum->setText(m_totalMouth);
    }
    m_picker.close();
}

}  // namespace quickapply
