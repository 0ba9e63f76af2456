/*
 * Builds and runs the form that publishes a transfer or, when confirmStatic is "update", changes
 * the description of an existing one. viewDidLoad lays out the rows and then either asks for the
 * product types or fills the rows from shuaiDetailDic, so the mode and the detail have to be set
 * before it runs. A tap on a picker row goes to Actiondo, which notes the row in m_openPicker and
 * opens a sheet; the answer comes back to toobarDonBtnHaveClick, which updates the row's label and
 * the code kept for sending. publish checks the form and hands over to sendPublish or sendEdit.
 * Both go out through m_submit and give it a read to run when the answer is lost.
 */
#include "transfers/AddShuaiViewController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

#include "core/Global.h"
#include "core/Pager.h"
#include "kits/analytics/Analytics.h"
#include "platform/AccessibleRole.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/Switch.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "transfers/FindViewController.h"
#include "transfers/MyZhuanInfoViewController.h"
#include "transfers/TransferRecord.h"
#include "ui/Form.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace transfers {

namespace {

// Height of a form row, and also the step by which buildForm moves down from one row to the next.
constexpr int kRow = 50;
// Width of a row's caption. Captions start at 15, so values start at 15 + 90 = 105.
constexpr int kTitleWidth = 90;
constexpr quint32 kTitleColour = ui::theme::kDarkGrey;
constexpr quint32 kValueColour = ui::theme::kSecondaryText;

// One line of a picker sheet: the text is shown and the code is kept for the service. The sheet
// hands back only the text, so a text may stand once in its table; codeOf would give a second one
// the first one's code.
struct PickEntry {
    const char* text;
    const char* code;
};
const PickEntry kAgeEntries[] = {{"不详", "1"},  {"18-22", "2"}, {"23-30", "3"}, {"31-40", "4"},
                                 {"41-50", "5"}, {"51-60", "6"}, {"61-70", "7"}, {"70+", "8"}};
const PickEntry kMarriageEntries[] = {{"未填", "1"}, {"未婚", "2"}, {"已婚", "3"},
                                      {"离异", "4"}, {"再婚", "5"}, {"丧偶", "6"}};
// The order here is the order in the sheet, not that of the codes: "未知" comes last but has code
// "1". A code therefore can't be worked out from a row's position.
const PickEntry kAssetsEntries[] = {
    {"有房有车", "2"}, {"有房无车", "3"}, {"无房无车", "4"}, {"无房有车", "5"}, {"未知", "1"}};
const PickEntry kCreditEntries[] = {{"未知", "1"}, {"良好", "2"}, {"不良", "3"}};

// Takes the table by reference to its array type, so the length comes from the compiler and a new
// entry needs no count changed.
template <size_t N>
QStringList texts(const PickEntry (&entries)[N]) {
    QStringList list;
    for (const PickEntry& e : entries) {
        list.append(QString::fromUtf8(e.text));
    }
    return list;
}

// Turns the text a sheet returned into its code: "31-40" in the age table gives "4". A text that
// is not in the table gives an empty string, which the callers treat as no choice.
template <size_t N>
QString codeOf(const PickEntry (&entries)[N], const QString& text) {
    for (const PickEntry& e : entries) {
        if (text == QString::fromUtf8(e.text)) {
            return QString::fromLatin1(e.code);
        }
    }
    return {};
}

const char* const kPickerNames[] = {"type", "place", "age", "marriage", "assets", "credit"};

// The label comes back without a geometry, so each caller places it; the parent owns it.
platform::PlainLabel* formLabel(QWidget* parent, const QString& name, const QString& text,
                                quint32 colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(15));
    l->setTextColor(colour);
    l->setText(text);
    return l;
}

}  // namespace

// Loading the types and submitting have a request object each, so a publish is held back by
// another submission and not by the types still loading.
AddShuaiViewController::AddShuaiViewController(QWidget* parent)
    : platform::ViewController(parent), m_picker(this), m_typeRequest(this), m_submit(this) {
    setObjectName(QStringLiteral("AddShuaiViewController"));
    setHidesBottomBarWhenPushed(true);
}

AddShuaiViewController::~AddShuaiViewController() = default;

void AddShuaiViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size buildForm gives it at its end; a resizable content would be
    // fitted to the viewport instead.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("formContent"));
    m_scrollView->setWidget(m_content);
    m_scrollView->setGeometry(rect());
    // Has to exist before buildForm, which hands it to the input fields as their accessory view.
    m_keyboardBar = new platform::KeyboardAccessoryBar(this);
    m_keyboardBar->setObjectName(QStringLiteral("keyboardBar"));
    // Everything below relies on the widgets made here: fillForEdit writes into the labels, and
    // both branches set the title of comfirBtn.
    buildForm(w);

    catbigk.clear();
    catk.clear();
    adcode.clear();
    agetypeid.clear();
    p_m.clear();
    zc.clear();
    zx.clear();
    // Only a starting value: sendPublish sets it again from the switch just before sending.
    is_nm = QStringLiteral("1");
    // Read once from the detail; sendEdit sends it and readEditedAgain asks for the detail with
    // it.
    orderid = TransferRecord::text(shuaiDetailDic, "orderid");
    if (isEditMode()) {
        fillForEdit();
    } else {
        ui::form::setTitle(comfirBtn, QStringLiteral("发布"));
        // The types are needed only for choosing, and in edit mode the picker rows can't be
        // opened, so that branch asks for none.
        getProductType();
    }
}

// Makes a white row across the screen with its caption on the left. The caption is handed out
// through the last parameter when the caller wants to tie it to an input field; with the default
// null it is only shown. The row belongs to m_content.
QWidget* AddShuaiViewController::addRow(int top, const QString& name, const QString& title,
                                        QLabel** caption) {
    const int w = platform::Device::screenSize().width();
    QWidget* row = ui::theme::filledView(m_content, name, Qt::white);
    row->setGeometry(0, top, w, kRow);
    platform::PlainLabel* titleLabel =
        formLabel(row, name + QStringLiteral("Title"), title, kTitleColour);
    titleLabel->setGeometry(15, 0, kTitleWidth, kRow);
    if (caption) {
        *caption = titleLabel;
    }
    // The line takes the lowest pixel, 49 of 0 to 49. The input fields are made kRow - 1 high so
    // that they end just above it.
    ui::theme::filledView(row, QStringLiteral("rowLine"), ui::theme::hex(ui::theme::kHairline))
        ->setGeometry(15, kRow - 1, w - 15, 1);
    return row;
}

// The picker number is the index into m_rowLabels and m_rowButtons, so it has to be one of the six
// Picker values, with one row for each.
void AddShuaiViewController::addPickerRow(int picker, int top, const QString& name,
                                          const QString& title) {
    const int w = platform::Device::screenSize().width();
    QWidget* row = addRow(top, name + QStringLiteral("Row"), title);
    m_rowLabels[picker] = formLabel(row, name + QStringLiteral("Label"), kChoose, kValueColour);
    // On a screen 375 wide this is 375 - 30 - 90 - 20 = 235, so the value runs from 105 to 340 and
    // stops short of the arrow at 350.
    m_rowLabels[picker]->setGeometry(15 + kTitleWidth, 0, w - 30 - kTitleWidth - 20, kRow);
    auto* arrow = new QLabel(row);
    arrow->setObjectName(name + QStringLiteral("Arrow"));
    arrow->setVisible(!isEditMode());
    arrow->setText(QStringLiteral("›"));
    platform::accessible::setDecorative(arrow);
    arrow->setGeometry(w - 25, 0, 12, kRow);
    // A transparent button over the whole row. It is made last because Qt stacks later siblings on
    // top: under the label or the arrow it would miss the taps on them.
    auto* target = new QPushButton(row);
    target->setObjectName(name + QStringLiteral("Button"));
    ui::form::captionChoice(target, title, m_rowLabels[picker]);
    target->setFlat(true);
    target->setStyleSheet(QStringLiteral("QPushButton{border:0;background:transparent;}"));
    target->setGeometry(row->rect());
    target->setFocusPolicy(Qt::TabFocus);
    // The picker number is captured by value, so each button goes on reporting its own row after
    // this call has returned.
    connect(target, &QPushButton::clicked, this, [this, picker] { Actiondo(picker); });
    m_rowButtons[picker] = target;
}

// y is the top of the next row. Each block adds its own height, and 10 more where a gap parts two
// groups.
void AddShuaiViewController::buildForm(int w) {
    int y = 10;
    addPickerRow(TypePicker, y, QStringLiteral("type"), QStringLiteral("转单类型"));
    y += kRow;
    QLabel* amountCaption = nullptr;
    QWidget* amountRow =
        addRow(y, QStringLiteral("amountRow"), QStringLiteral("转单金额"), &amountCaption);
    money = new platform::TextField(amountRow);
    money->setObjectName(QStringLiteral("money"));
    money->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    money->setLengthLimit(12);
    money->setPlaceholder(QStringLiteral("请输入"));
    money->setFont(ui::theme::font(15));
    money->setGeometry(15 + kTitleWidth, 0, w - 30 - kTitleWidth - 40, kRow - 1);
    money->setInputAccessoryView(m_keyboardBar);
    ui::form::captionField(amountCaption, money);
    // Stands in the same place as the money field and starts hidden; fillForEdit hides the field
    // and shows this instead.
    moneyLabel = formLabel(amountRow, QStringLiteral("moneyLabel"), QString(), kValueColour);
    moneyLabel->setFont(ui::theme::font(14));
    moneyLabel->setGeometry(15 + kTitleWidth, 0, 100, kRow);
    moneyLabel->hide();
    wanMoney = new QLabel(QStringLiteral("万元"), amountRow);
    wanMoney->setObjectName(QStringLiteral("wanMoney"));
    wanMoney->setFont(ui::theme::font(15));
    wanMoney->setGeometry(w - 50, 0, 40, kRow);
    y += kRow;
    addPickerRow(PlacePicker, y, QStringLiteral("place"), QStringLiteral("转单位置"));
    y += kRow + 10;
    addPickerRow(AgePicker, y, QStringLiteral("age"), QStringLiteral("客户年龄"));
    y += kRow;
    addPickerRow(MarriagePicker, y, QStringLiteral("marriage"), QStringLiteral("婚姻状况"));
    y += kRow;
    addPickerRow(AssetsPicker, y, QStringLiteral("assets"), QStringLiteral("资产情况"));
    y += kRow;
    addPickerRow(CreditPicker, y, QStringLiteral("credit"), QStringLiteral("征信情况"));
    y += kRow;
    QLabel* turnoverCaption = nullptr;
    QWidget* turnoverRow =
        addRow(y, QStringLiteral("liushuiRow"), QStringLiteral("客户流水"), &turnoverCaption);
    liushui = new platform::TextField(turnoverRow);
    liushui->setObjectName(QStringLiteral("liushui"));
    liushui->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    liushui->setPlaceholder(QStringLiteral("请输入"));
    liushui->setFont(ui::theme::font(15));
    liushui->setGeometry(15 + kTitleWidth, 0, w - 30 - kTitleWidth, kRow - 1);
    liushui->setInputAccessoryView(m_keyboardBar);
    ui::form::captionField(turnoverCaption, liushui);
    connect(liushui, &platform::TextField::editingDidEnd, this, [this] {
        if (!liushui->text().isEmpty()) {
            // m_money keeps the bare number: after typing 25 it holds "25" while the field shows
            // "25万元".
            m_money = liushui->text();
            // Shown with its unit; the field then holds more than a number.
            liushui->setKeyboardType(platform::TextField::KeyboardType::Default);
            liushui->setText(QStringLiteral("%1万元").arg(m_money));
        }
    });
    // Puts the bare number back before editing. Without this the unit would be part of the text,
    // and ending the edit would store "25万元" and show the unit twice.
    connect(liushui, &platform::TextField::editingDidBegin, this, [this] {
        if (!m_money.isEmpty()) {
            liushui->setText(m_money);
        }
        liushui->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    });
    y += kRow + 10;
    QWidget* openRow = addRow(y, QStringLiteral("isOpenRow"), QStringLiteral("匿名发布"));
    isOpen = new platform::Switch(openRow);
    isOpen->setObjectName(QStringLiteral("isOpen"));
    isOpen->setAccessibleName(QStringLiteral("匿名发布"));
    isOpen->setGeometry(w - 15 - platform::Switch::kWidth, 0, platform::Switch::kWidth, kRow);
    y += kRow + 10;

    QWidget* box = ui::theme::filledView(m_content, QStringLiteral("xiangqingBox"), Qt::white);
    // The caption takes 36 and the text 104, which leaves 10 of the 150 free at the bottom.
    box->setGeometry(0, y, w, 150);
    platform::PlainLabel* descriptionCaption =
        formLabel(box, QStringLiteral("xiangqingTitle"), QStringLiteral("业务说明"), kTitleColour);
    descriptionCaption->setGeometry(15, 0, w - 30, 36);
    xiangqing = new platform::TextView(box);
    xiangqing->setObjectName(QStringLiteral("xiangqing"));
    xiangqing->setFont(ui::theme::font(14));
    xiangqing->setPlaceholder(kDescriptionPlaceholder);
    ui::form::captionField(descriptionCaption, xiangqing);
    xiangqing->setLengthLimit(kDescriptionLimit);
    xiangqing->setStyleSheet(QStringLiteral("#xiangqing{border:1px solid %1;border-radius:5px;}")
                                 .arg(ui::theme::css(ui::theme::kBorder)));
    xiangqing->setGeometry(15, 36, w - 30, 104);
    m_keyboardBar->attach(xiangqing);
    // Emptying the text in publish mode brings the hint back. In edit mode the hint stays away,
    // even when the description has been deleted.
    connect(xiangqing, &platform::TextView::textChanged, this, [this] {
        xiangqing->setPlaceholder(
            xiangqing->text().isEmpty() && !isEditMode() ? kDescriptionPlaceholder : QString());
    });
    // The description would be under the keyboard: the page moves up while it is edited.
    connect(xiangqing, &platform::TextView::editingDidBegin, this, [this] {
        // The resting position is noted at the start of each edit, so the end handler can bring
        // the page back to it and not to a fixed 0. A page resting at 0 slides to -200.
        m_restY = this->y();
        ui::form::slideForKeyboard(this, m_restY - 200);
    });
    connect(xiangqing, &platform::TextView::editingDidEnd, this,
            [this] { ui::form::slideForKeyboard(this, m_restY); });
    y += 150 + 20;

    comfirBtn = ui::form::button(m_content, QStringLiteral("comfirBtn"), QStringLiteral("发布"),
                                 ui::theme::kAccent, 25);
    comfirBtn->setGeometry(20, y, w - 40, 50);
    connect(comfirBtn, &QPushButton::clicked, this, [this] { publish(); });
    y += 50 + 30;
    // The steps above add up to y = 740, so that is the height used; the floor of 570 counts only
    // if the form gets shorter.
    m_content->resize(w, qMax(570, y));
}

// Turns the built form into the edit form. The rows get texts from the detail, while the codes
// behind them stay empty as viewDidLoad left them, because sendEdit sends just the order and the
// description.
void AddShuaiViewController::fillForEdit() {
    setTitle(QStringLiteral("修改转单详情"));
    ui::form::setTitle(comfirBtn, QStringLiteral("提交修改"));
    money->setEnabled(false);
    isOpen->setEnabled(false);
    // buildForm has added all six picker rows by now, so no entry is null. With the buttons gone,
    // a tap on a row opens no sheet; Actiondo refuses in edit mode as well.
    for (QPushButton* target : m_rowButtons) {
        target->hide();
    }
    const auto field = [this](const char* key) {
        return TransferRecord::text(shuaiDetailDic, key);
    };
    money->hide();
    moneyLabel->setText(TransferRecord::wan(field("i_money")));
    // Shrinks the label to its text so that the unit can follow closely. This also shrinks the
    // height, so the next line sets it back to a full row to keep the text centred with its
    // neighbours.
    moneyLabel->adjustSize();
    moneyLabel->setFixedHeight(kRow);
    moneyLabel->show();
    // QRect's right() is the last pixel inside: a label at 105 that is 40 wide gives 144, and the
    // unit goes to 148.
    wanMoney->move(moneyLabel->geometry().right() + 4, 0);
    m_rowLabels[TypePicker]->setText(field("catname"));
    m_rowLabels[PlacePicker]->setText(
        QStringLiteral("%1 %2").arg(field("proname"), field("cityname")));
    m_rowLabels[AgePicker]->setText(TransferRecord::ageText(field("agetypeid")));
    m_rowLabels[MarriagePicker]->setText(TransferRecord::marriageText(field("p_m")));
    m_rowLabels[CreditPicker]->setText(TransferRecord::creditText(field("zx")));
    xiangqing->setText(field("content"));
    xiangqing->setPlaceholder(QString());
}

void AddShuaiViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // Until viewDidLoad has run there is no scroll view to fit.
    if (m_scrollView) {
        m_scrollView->setGeometry(rect());
    }
}

// Qt passes a press up to here when no child has accepted it, so a tap beside the fields ends the
// editing.
void AddShuaiViewController::mousePressEvent(QMouseEvent* event) {
    resignKeyboard();
    platform::ViewController::mousePressEvent(event);
}

void AddShuaiViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

// The page name has to be the one given in viewWillAppear, so that the analytics view begun there
// is the one ended here.
void AddShuaiViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
    pageWillDisappear();
}

// Runs from viewWillDisappear and is public for the container too. What was entered survives in
// edit mode and after a lost answer; otherwise leaving empties the form. The keyboard goes away in
// each branch, since clearForm does that itself.
void AddShuaiViewController::pageWillDisappear() {
    if (isEditMode()) {
        orderid = TransferRecord::text(shuaiDetailDic, "orderid");
        resignKeyboard();
    } else if (m_submit.lastAnswerLost()) {
        // Sent to "我的" to check a publication whose answer was lost, the person comes back
        // to what was typed.
        resignKeyboard();
    } else {
        clearForm();
    }
}

// Labels and codes have to go back together. publish tells a missing place by its label alone, so
// a label left standing over a cleared adcode would pass the check and send an empty one.
void AddShuaiViewController::clearForm() {
    for (int picker : {TypePicker, PlacePicker, AgePicker, MarriagePicker, CreditPicker}) {
        m_rowLabels[picker]->setText(kChoose);
    }
    money->clear();
    liushui->clear();
    // Has to go with the field's text, or the next editingDidBegin would write the old number
    // back.
    m_money.clear();
    xiangqing->clear();
    xiangqing->setPlaceholder(kDescriptionPlaceholder);
    catbigk.clear();
    catk.clear();
    adcode.clear();
    agetypeid.clear();
    p_m.clear();
    zx.clear();
    is_nm = QStringLiteral("1");
    isOpen->setChecked(false);
    ui::form::setTitle(comfirBtn, QStringLiteral("发布"));
    m_submit.clearUnknown();  // a new transfer from here on
    // Comes after the clearing: if the turnover field is being edited, its end handler then finds
    // no text and stores nothing in m_money.
    resignKeyboard();
}

void AddShuaiViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

void AddShuaiViewController::getProductType() {
    m_typeRequest.getData(QStringLiteral("/quick2/getproducttype"), {},
                          [this](const QJsonValue& data) {
                              // An answer without a "list" array turns into an empty array through
                              // Qt's conversions, and the types are loaded from that.
                              m_types.load(data.toObject().value(QLatin1String("list")).toArray());
                          });
}

// The range test keeps the number usable as an index, since toobarDonBtnHaveClick later looks up
// the row's label with it.
void AddShuaiViewController::Actiondo(int picker) {
    if (picker < TypePicker || picker > CreditPicker || isEditMode()) {
        return;
    }
    resignKeyboard();
    // A tap on a row while a sheet is open only closes that sheet; it takes another tap to open
    // the next.
    if (m_picker.isOpen()) {
        m_picker.close();
        return;
    }
    // The sheet's answer doesn't say which row it belongs to, so the row is noted here before the
    // sheet opens.
    m_openPicker = picker;
    ui::ZHPickView* sheet = nullptr;
    switch (picker) {
        case TypePicker:
            sheet = ui::ZHPickView::initPickviewWithArray(m_types.productType(), false);
            break;
        case PlacePicker:
            sheet = ui::ZHPickView::initPickviewWithPlistName(QStringLiteral("city"), false, false,
                                                              false);
            break;
        case AgePicker:
            sheet = ui::ZHPickView::initPickviewWithArray(texts(kAgeEntries), false);
            break;
        case MarriagePicker:
            sheet = ui::ZHPickView::initPickviewWithArray(texts(kMarriageEntries), false);
            break;
        case AssetsPicker:
            sheet = ui::ZHPickView::initPickviewWithArray(texts(kAssetsEntries), false);
            break;
        // This is CreditPicker: the test at the top lets no other value through. As the default it
        // also makes sure that every path gives sheet a value before it is used below.
        default:
            sheet = ui::ZHPickView::initPickviewWithArray(texts(kCreditEntries), false);
            break;
    }
    sheet->setPickViewColer(Qt::white);
    sheet->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_picker.open(sheet, this);
}

void AddShuaiViewController::closePick() {
    m_picker.close();
}

// With -1 no row is waiting, so a result arriving after this would reach the default branch and
// change nothing.
void AddShuaiViewController::toobarBackBtnHaveClick() {
    m_openPicker = -1;
}

// Takes the chosen text into the row noted by Actiondo. A label changes only when the text is
// understood; the sheet is closed in either case.
void AddShuaiViewController::toobarDonBtnHaveClick(ui::ZHPickView*, const QString& resultString) {
    const int picker = m_openPicker;
    switch (picker) {
        case TypePicker: {
            const core::ProductTypeMenu::Choice choice = m_types.choose(resultString);
            if (choice.known) {  // nothing to choose before the types arrive
                m_rowLabels[TypePicker]->setText(choice.label);
                catbigk = choice.catbigk;
                catk = choice.catsmallk;
            }
            break;
        }
        // The city sheet joins its parts with "##". A result "A##B##C##D" shows "A C" on the row
        // and stores "D" as adcode; the second part is not used. With fewer than four parts the
        // earlier place stays.
        case PlacePicker: {
            const QStringList parts = resultString.split(QStringLiteral("##"));
            if (parts.size() >= 4) {
                m_rowLabels[PlacePicker]->setText(
                    QStringLiteral("%1 %2").arg(parts.at(0), parts.at(2)));
                adcode = parts.at(3);
            }
            break;
        }
        case AgePicker:
        case MarriagePicker:
        case AssetsPicker:
        case CreditPicker: {
            // The chained assignments store the code in the form's own field and keep a copy for
            // the shared label update below: "良好" on the credit row sets zx to "2" and shows "良好".
            QString code;
            if (picker == AgePicker) {
                code = agetypeid = codeOf(kAgeEntries, resultString);
            } else if (picker == MarriagePicker) {
                code = p_m = codeOf(kMarriageEntries, resultString);
            } else if (picker == AssetsPicker) {
                code = zc = codeOf(kAssetsEntries, resultString);
            } else {
                code = zx = codeOf(kCreditEntries, resultString);
            }
            if (!code.isEmpty()) {
                m_rowLabels[picker]->setText(resultString);
            }
            break;
        }
        default:
            break;
    }
    m_picker.close();
}

// The press is counted first, so the analytics event also covers presses that end at the busy test
// or at a missing value.
void AddShuaiViewController::publish() {
    kits::analytics::Analytics::shared().event(QStringLiteral("zhuan_publish"));
    if (m_submit.isBusy()) {
        return;
    }
    if (isEditMode()) {
        sendEdit();
        return;
    }
    // The checks go down the form and the first one that fails sets the message, so one alert
    // names one missing value. The assets and the turnover are not asked for.
    QString message;
    if (m_rowLabels[TypePicker]->text() == kChoose || catbigk.isEmpty()) {
        message = QStringLiteral("请选择转单类型。");
    } else if (money->text().isEmpty()) {
        message = QStringLiteral("请输入转单金额。");
    } else if (m_rowLabels[PlacePicker]->text() == kChoose) {
        message = QStringLiteral("请选择转单位置。");
    } else if (agetypeid.isEmpty()) {
        message = QStringLiteral("请选择客户年龄。");
    } else if (p_m.isEmpty()) {
        message = QStringLiteral("请选择婚姻状况。");
    } else if (zx.isEmpty()) {
        message = QStringLiteral("请选择征信情况。");
    } else if (xiangqing->text().isEmpty()) {
        message = QStringLiteral("请输入业务说明。");
    }
    if (!message.isEmpty()) {
        ui::form::alert(message, nullptr);
        return;
    }
    sendPublish();
}

void AddShuaiViewController::sendPublish() {
    // A checked switch gives "1" and an unchecked one "2". In the parameters below, the amount is
    // the number typed, in 万元, times 1000000 with two decimals: 1.5 goes out as "1500000.00".
    is_nm = isOpen->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    // The assets choice is kept on the form but the service is not sent it.
    const QVariantMap params{{QStringLiteral("catbigk"), catbigk},
                             {QStringLiteral("catk"), catk},
                             {QStringLiteral("i_money"),
                              QString::asprintf("%.2f", money->text().toDouble() * 1000000.0)},
                             {QStringLiteral("adcode"), adcode},
                             {QStringLiteral("agetypeid"), agetypeid},
                             {QStringLiteral("p_m"), p_m},
                             {QStringLiteral("zx"), zx},
                             {QStringLiteral("is_nm"), is_nm},
                             {QStringLiteral("content"), xiangqing->text()}};
    ui::FormRequest::Lost lost(kPublishLostText);
    // Runs when the answer to the publish is lost. Sending again could publish twice, so the lists
    // are read instead, and confirmText is the question put before another try.
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readPublishedAgain(done); };
    lost.confirmText = kPublishConfirmText;
    m_submit.submit(
        QStringLiteral("/shuai2/publish"), params,
        [this](const QJsonValue&) {
            ui::form::alert(QStringLiteral("发布成功。"), nullptr);
            // Unset when the page was pushed alone, and cleared by QPointer if the container has
            // been destroyed while the request was out.
            if (findViewController) {
                findViewController->setPage(2, true);
            }
            platform::NotificationCenter::defaultCenter().postNotification(
                FindViewController::kReloadNotification, QVariant::fromValue<QObject*>(this));
        },
        lost);
}

// Only whether the service answers matters here, not what the first page holds. Both outcomes post
// the reload notice, and each one ends done exactly once, either as done() or as done.failed().
void AddShuaiViewController::readPublishedAgain(const ui::FormRequest::ReadDone& done) {
    // The form keeps what was typed. The read is quiet: the alert has said what happened.
    const core::Pager firstPage(core::Pager::Rule::offsetPages());
    core::Global::getData(
        QStringLiteral("/shuai2/mypublish"), firstPage.params(core::Pager::Load::First), this,
        [this, done](const QJsonValue&) {
            // The service answers: "我的" shows one's transfers as they now stand.
            platform::NotificationCenter::defaultCenter().postNotification(
                FindViewController::kReloadNotification, QVariant::fromValue<QObject*>(this));
            done();
        },
        [this, done](const QString&) {
            // "我的", where the alert sends the person, may not show the new transfer yet.
            platform::NotificationCenter::defaultCenter().postNotification(
                FindViewController::kReloadNotification, QVariant::fromValue<QObject*>(this),
                {{FindViewController::kWhenShownKey, true}});
            done.failed();
        });
}

void AddShuaiViewController::sendEdit() {
    // A second edit sets the same text: the network text stands. The detail under the form
    // shows the description the service holds, whatever the lost answer was.
    ui::FormRequest::Lost lost;
    // No confirmText is set here, unlike in sendPublish, because repeating an edit does no harm.
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readEditedAgain(done); };
    m_submit.submit(
        QStringLiteral("/shuai2/edit"),
        {{QStringLiteral("orderid"), orderid}, {QStringLiteral("content"), xiangqing->text()}},
        [this](const QJsonValue&) {
            ui::form::alert(QStringLiteral("修改成功。"), nullptr);
            // Emitted before the pop, while this page and its text field are still in place.
            Q_EMIT edited(xiangqing->text());
            // Without a navigation controller there is nothing to pop and the page stays where it
            // is.
            if (platform::NavigationController* stack = navigationController()) {
                stack->popViewController(true);
            }
        },
        std::move(lost));
}

// The detail is refreshed before done() runs, so it is up to date by the time the read counts as
// ended. A failure is passed on without an alert. The callbacks copy done, because the answer
// comes after this call has returned.
void AddShuaiViewController::readEditedAgain(const ui::FormRequest::ReadDone& done) {
    core::Global::getData(
        QStringLiteral("/shuai2/detail"), {{QStringLiteral("orderid"), orderid}}, this,
        [this, done](const QJsonValue& data) {
            MyZhuanInfoViewController::showRead(navigationController(), data.toObject());
            done();
        },
        [done](const QString&) { done.failed(); });
}

}  // namespace transfers
