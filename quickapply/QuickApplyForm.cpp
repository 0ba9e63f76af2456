/*
 * Collects a loan amount and a term, checks that both are filled in and sends them as one
 * application. open() reads the values through virtual getters, so a subclass can send something
 * other than the raw field text, and submits them through m_send, which also tells whether a
 * request is running and whether the last answer was lost. m_type and m_alert together decide what
 * closing an alert does: only the current alert, after a success, leads on to the records.
 * Subclasses add a header through headerHeight() and layoutHeader(), which layoutViews() calls.
 */
#include "quickapply/QuickApplyForm.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "core/LoanInput.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationItem.h"
#include "platform/TextField.h"
#include "quickapply/DeclarationListViewController.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/item.h"

namespace quickapply {

const QString QuickApplyForm::kNoAmount = QStringLiteral("请先输入您需要的贷款金额。");
const QString QuickApplyForm::kNoTerm = QStringLiteral("请先输入您的贷款期限。");
const QString QuickApplyForm::kSent =
    QStringLiteral("恭喜您提交成功，请保持您的电话畅通。我们将尽快联系您。");
const QString QuickApplyForm::kUnknown = QStringLiteral(
    "未能收到提交结果，这条申请可能已经提交。请先到申请记录查看，确认没有这条申请后再重新提交。");

namespace {

constexpr int kFieldLeft = 100;
constexpr int kUnitWidth = 40;
constexpr int kButtonHeight = 44;
// As the other amount fields of 万 (a declaration's, a transfer's): the digits sent are the digits
// typed, with room for any loan. A term of months needs no more than four.
constexpr int kAmountLimit = 12;
constexpr int kTermLimit = 4;

platform::TextField* rowField(ui::item* row, const QString& name, const QString& accessible,
                              const QString& unit) {
    auto* f = new platform::TextField(row);
    f->setObjectName(name);
    f->setAccessibleName(accessible);
    f->setFont(ui::theme::font(15));
    f->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
    auto* unitLabel = new QLabel(unit, row);
    // placeField() finds the label again by this name, the field's own name plus "Unit", so the
    // two must change together.
    unitLabel->setObjectName(name + QStringLiteral("Unit"));
    unitLabel->setFont(ui::theme::font(14));
    unitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A press on the unit passes through to the row instead of stopping at the label.
    unitLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return f;
}

// The field takes what the caption, the unit and a right margin of 15 leave. In a row 375 wide it
// runs from 100 to 320 (375 - 100 - 40 - 15 = 220) and the unit from 320 to 360. qMax keeps the
// width from going negative in a very narrow row.
void placeField(ui::item* row, QLineEdit* f) {
    const int w = row->width();
    f->setGeometry(kFieldLeft, 0, qMax(0, w - kFieldLeft - kUnitWidth - 15), row->height());
    if (auto* unit = row->findChild<QLabel*>(f->objectName() + QStringLiteral("Unit"))) {
        unit->setGeometry(w - kUnitWidth - 15, 0, kUnitWidth, row->height());
    }
}

}  // namespace

QuickApplyForm::QuickApplyForm(QWidget* parent) : platform::ViewController(parent), m_send(this) {
    setHidesBottomBarWhenPushed(true);
}

QuickApplyForm::~QuickApplyForm() {
    // An alert that is still up must not call back into a destroyed form. m_alert is a QPointer,
    // so it is null if the alert went first.
    if (m_alert) {
        m_alert->setDelegate(nullptr);
    }
}

void QuickApplyForm::viewDidLoad() {
    ui::form::fillBackground(this);
    m_keyboardBar = new platform::KeyboardAccessoryBar(this);

    moneyRow = new ui::item(QStringLiteral("贷款金额"), false, this);
    moneyRow->setObjectName(QStringLiteral("moneyRow"));
    moneyNum = rowField(moneyRow, QStringLiteral("moneyNum"), QStringLiteral("贷款金额"),
                        QStringLiteral("万"));
    moneyNum->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    moneyNum->setLengthLimit(kAmountLimit);
    dateRow = new ui::item(QStringLiteral("贷款期限"), false, this);
    dateRow->setObjectName(QStringLiteral("dateRow"));
    dateNum = rowField(dateRow, QStringLiteral("dateNum"), QStringLiteral("贷款期限"),
                       QStringLiteral("个月"));
    dateNum->setKeyboardType(platform::TextField::KeyboardType::Number);  // whole months
    dateNum->setHoldsCount(true);
    dateNum->setLengthLimit(kTermLimit);
    for (platform::TextField* f : {moneyNum, dateNum}) {
        f->setInputAccessoryView(m_keyboardBar);
    }

    getbtn = ui::form::button(this, QStringLiteral("getbtn"), QStringLiteral("提交申请"),
                              ui::theme::kAccent, kButtonHeight / 2);
    connect(getbtn, &QPushButton::clicked, this, &QuickApplyForm::open);

    auto* records = new platform::BarButtonItem(QStringLiteral("申请记录"), this);
    records->setObjectName(QStringLiteral("recordsItem"));
    connect(records, &platform::BarButtonItem::triggered, this, &QuickApplyForm::editAction);
    navigationItem()->setRightBarButtonItem(records);
    navigationItem()->setBackBarButtonTitle(QString());
    layoutViews();
}

void QuickApplyForm::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // A person sent to 申请记录 by a lost answer comes back to what was typed; after an answer
    // the form starts afresh.
    if (!m_send.lastAnswerLost()) {
        clearFields();
    }
}

void QuickApplyForm::clearFields() {
    moneyNum->clear();
    dateNum->clear();
}

void QuickApplyForm::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layoutViews();
}

void QuickApplyForm::mousePressEvent(QMouseEvent* event) {
    resignKeyboard();
    platform::ViewController::mousePressEvent(event);
}

void QuickApplyForm::layoutViews() {
    // Resize events can come before viewDidLoad() has built the rows.
    if (!moneyRow) {
        return;
    }
    const int w = width();
    layoutHeader(w);
    // Without a header the rows start at 10 and 60 and the button at 10 + 100 + 40 = 150; a header
    // of 50 moves all three down by 50.
    int y = headerHeight() + 10;
    moneyRow->setGeometry(0, y, w, kRowHeight);
    dateRow->setGeometry(0, y + kRowHeight, w, kRowHeight);
    placeField(moneyRow, moneyNum);
    placeField(dateRow, dateNum);
    y += 2 * kRowHeight + 40;
    getbtn->setGeometry(15, y, w - 30, kButtonHeight);
}

void QuickApplyForm::resignKeyboard() {
    ui::form::endEditing(this);
}

QString QuickApplyForm::amountText() const {
    return moneyNum->text();
}

QString QuickApplyForm::termText() const {
    return dateNum->text();
}

void QuickApplyForm::showAlert(const QString& title, const QString& message) {
    // An alert that is replaced loses its delegate, so its late answer cannot reach this form.
    if (m_alert) {
        m_alert->setDelegate(nullptr);
    }
    m_alert = new platform::AlertView(title, message, this, ui::form::kOk);
    m_alert->show();
}

void QuickApplyForm::open() {
    // A second tap while a request is running would send the application twice.
    if (m_send.isBusy()) {
        return;
    }
    // Editing has to end first: the product form settles the amount it sends when its field
    // finishes editing, and amountText() is read below.
    resignKeyboard();
    // Only an empty text counts as missing; anything else goes as the service reads it.
    if (moneyNum->text().isEmpty()) {
        // Anything but "1" keeps the closing of this alert from opening the records.
        m_type = QStringLiteral("0");
        showAlert(ui::form::kTitle, kNoAmount);
        return;
    }
    if (dateNum->text().isEmpty()) {
        m_type = QStringLiteral("0");
        showAlert(ui::form::kTitle, kNoTerm);
        return;
    }
    // The service takes 1/100 yuan: 万 × 1,000,000, in double precision so "0.13" stays 130000.00.
    // The amount is the number the text starts with ("50万" is 50).
    const double amount = core::loaninput::leadingNumber(amountText());
    // "50" goes out as "50000000.00". The term is sent as text, and productnum is empty unless a
    // subclass names a product.
    const QVariantMap params{
        {QStringLiteral("i_money"), QString::asprintf("%.2f", amount * 1000000.0)},
        {QStringLiteral("i_month"), termText()},
        {QStringLiteral("productnum"), productNum()},
    };
    m_send.submit(
        QStringLiteral("/apply/loan"), params,
        [this](const QJsonValue&) {
            // Set before the alert shows, as clickedButtonAtIndex() reads it when the alert
            // closes.
            m_type = QStringLiteral("1");
            showAlert(QString(), kSent);
        },
        kUnknown, [this](const core::RequestFailure&) { m_type = QStringLiteral("0"); });
}

void QuickApplyForm::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    Q_UNUSED(buttonIndex);
    if (alertView == m_alert && m_type == QLatin1String("1")) {
        // Resetting this before the push keeps a repeated callback from opening the records twice.
        m_type = QStringLiteral("0");
        editAction();
    }
}

void QuickApplyForm::editAction() {
    auto* records = new DeclarationListViewController;
    records->setTitle(QStringLiteral("申请记录"));
    ui::ScreenPush::Style style;
    style.animated = animatesRecords();
    ui::ScreenPush::push(this, records, style);
}

}  // namespace quickapply
