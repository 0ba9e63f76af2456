/*
 * Collects the loan's amount, term, type and, for some types, a rate, then asks the service for
 * matching products. A tap on a row's arrow goes through Actiondo() to a picker, whose result
 * comes back in toobarDonBtnHaveClick() and fills the field. Choosing a type also sets the
 * category keys and decides through setRateRow() whether a rate is needed. start() checks the
 * login, and getProduct() checks the fields, sends them and opens the product screen with the
 * answer. The types must have loaded before their picker can open.
 */
#include "declarations/DeclarationViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPushButton>

#include "core/LoanInput.h"
#include "declarations/DeclarationHelpSheet.h"
#include "declarations/DeclarationProductViewController.h"
#include "declarations/DeclarationSteps.h"
#include "kits/analytics/Analytics.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/FocusMark.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/LoginGate.h"
#include "ui/PickerSheetHost.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"
#include "ui/item.h"

namespace declarations {

namespace {

const QString kTime = QStringLiteral("time");
const QString kType = QStringLiteral("type");
const QString kFang = QStringLiteral("fang");
const QString kMarginUnit = QStringLiteral("利差类");
constexpr int kFieldHeight = 30;
constexpr int kRateFadeMs = 250;

platform::TextField* rowField(ui::item* row, const QString& name, const QString& placeholder) {
    auto* field = new platform::TextField(row);
    field->setObjectName(name);
    field->setPlaceholder(placeholder);
    field->setFrame(false);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFont(ui::theme::font(15));
    field->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                             .arg(ui::theme::css(ui::theme::kTitleText)));
    return field;
}

}  // namespace

DeclarationViewController::DeclarationViewController(QWidget* parent)
    : platform::ViewController(parent), m_typeRequest(this), m_search(this) {
    setObjectName(QStringLiteral("DeclarationViewController"));
    setHidesBottomBarWhenPushed(true);
}

// The help sheet is made without a parent and shown on the key window, so it would outlive this
// form if it were not deleted here.
DeclarationViewController::~DeclarationViewController() {
    if (helpV) {
        helpV->deleteLater();
    }
}

void DeclarationViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    m_steps = new DeclarationSteps(this);
    m_steps->setReached(1);
    // The bar must exist before buildRows(), which hands it to the two typed fields.
    m_keyboardBar = new platform::KeyboardAccessoryBar(this);
    m_pickerHost = new ui::PickerSheetHost(this);
    buildRows(w);
    startBtn = ui::form::button(this, QStringLiteral("startBtn"), QStringLiteral("获取推荐产品"),
                                ui::theme::kAccent, kButtonHeight / 2);
    connect(startBtn, &QPushButton::clicked, this, [this] { start(); });

    // Asks for the types ahead of the first tap. No completion is passed, so their arrival opens
    // no picker.
    getProductType();
    // The term picker's two columns: 1 to 60, and the units. loantypeParam() compares against
    // these exact unit strings, so a change here needs one there.
    for (int i = 1; i <= 60; ++i) {
        m_dataD[0].append(QString::number(i));
    }
    m_dataD[1] = QStringList{QStringLiteral("月"), QStringLiteral("年"), QStringLiteral("日")};
    // The commission mode's row never shows; the rate row shows once a type asks for it.
    fangshi->hide();
    serverI->hide();
    layOut();
}

// Builds the rows for a screen of width w. layOut() later moves and sizes the rows but not the
// fields inside them, which keep the places given here.
void DeclarationViewController::buildRows(int w) {
    const auto makeRow = [&](const QString& name, const QString& title, bool arrow) {
        auto* row = new ui::item(title, arrow, this);
        row->setObjectName(name);
        row->resize(w, ui::item::kHeight);
        return row;
    };
    const auto makeArrow = [&](ui::item* row, const QString& name, QLineEdit* value) {
        // The arrow's tap area spans the value, so the whole right side opens the picker.
        auto* arrow = new QWidget(row);
        arrow->setObjectName(name);
        arrow->setGeometry(w / 2, 0, w / 2, ui::item::kHeight);
        // The arrow widget itself tells Actiondo() which row was tapped, by comparison with timeS,
        // typeS and fangS.
        connect(platform::TapRecognizer::attachControl(arrow), &platform::TapRecognizer::tapped,
                this, [this, arrow] { Actiondo(arrow); });
        ui::form::captionChoice(arrow, row->titleLabel()->text(), value);
        return arrow;
    };
    const int fieldX = 110;
    const int fieldY = (ui::item::kHeight - kFieldHeight) / 2;

    money = makeRow(QStringLiteral("money"), QStringLiteral("贷款金额"), false);
    moneyD = rowField(money, QStringLiteral("moneyD"), QStringLiteral("请输入贷款金额"));
    moneyD->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    moneyD->setLengthLimit(12);
    ui::form::captionField(money->titleLabel(), moneyD);
    moneyD->setGeometry(fieldX, fieldY, w - fieldX - 40, kFieldHeight);
    auto* unit = new platform::PlainLabel(money);
    unit->setObjectName(QStringLiteral("moneyUnit"));
    unit->setText(QStringLiteral("万"));
    unit->setFont(ui::theme::font(15));
    unit->setGeometry(w - 35, fieldY, 20, kFieldHeight);

    time = makeRow(QStringLiteral("time"), QStringLiteral("贷款期限"), true);
    timeD = rowField(time, QStringLiteral("timeD"), QStringLiteral("请选择贷款期限"));
    timeD->setGeometry(fieldX, fieldY, w - fieldX - 39, kFieldHeight);
    timeS = makeArrow(time, QStringLiteral("timeS"), timeD);

    leixing = makeRow(QStringLiteral("leixing"), QStringLiteral("贷款类型"), true);
    typeD = rowField(leixing, QStringLiteral("typeD"), QStringLiteral("请选择贷款类型"));
    typeD->setGeometry(fieldX, fieldY, w - fieldX - 39, kFieldHeight);
    typeS = makeArrow(leixing, QStringLiteral("typeS"), typeD);

    fangshi = makeRow(QStringLiteral("fangshi"), QStringLiteral("返佣方式"), true);
    fangD = rowField(fangshi, QStringLiteral("fangD"), QStringLiteral("请选择返佣方式"));
    fangD->setGeometry(fieldX, fieldY, w - fieldX - 39, kFieldHeight);
    fangS = makeArrow(fangshi, QStringLiteral("fangS"), fangD);

    // The text of these three is set from a picker's result in toobarDonBtnHaveClick().
    for (platform::TextField* f : {timeD, typeD, fangD}) {
        ui::form::showChoiceOnly(f);
    }

    // The row has no title of its own, since the rate's name changes with the loan type and is
    // shown by cpTypeT.
    serverI = makeRow(QStringLiteral("serverI"), QString(), false);
    // This label also holds state: openHelp() and getProduct() compare its text to learn which
    // rate is meant, so it must be exactly kFeeRate or kDealRate while a rate is asked for.
    cpTypeT = new platform::PlainLabel(serverI);
    cpTypeT->setObjectName(QStringLiteral("cpTypeT"));
    cpTypeT->setFont(ui::theme::font(15));
    cpTypeT->setTextColor(ui::theme::kDarkText);
    cpTypeT->setGeometry(15, 0, 64, ui::item::kHeight);
    helpBtn = new QPushButton(QStringLiteral("?"), serverI);
    helpBtn->setObjectName(QStringLiteral("helpBtn"));
    helpBtn->setAccessibleName(QStringLiteral("费率说明"));
    helpBtn->setFocusPolicy(Qt::TabFocus);  // a click leaves the rate's editing alone
    helpBtn->setGeometry(80, 15, 20, 20);
    helpBtn->setProperty(platform::FocusMark::kCornerRadius, 10);
    helpBtn->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid "
                                          "%1; border-radius: 10px; background: white; }")
                               .arg(ui::theme::css(ui::theme::kAccent)));
    connect(helpBtn, &QPushButton::clicked, this, [this] { openHelp(); });
    serverT = rowField(serverI, QStringLiteral("serverT"), QStringLiteral("请输入费率"));
    serverT->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    serverT->setLengthLimit(8);
    serverT->setGeometry(fieldX, fieldY, w - fieldX - 40, kFieldHeight);
    auto* percent = new platform::PlainLabel(serverI);
    percent->setObjectName(QStringLiteral("rateUnit"));
    percent->setText(QStringLiteral("%"));
    percent->setFont(ui::theme::font(15));
    percent->setGeometry(w - 35, fieldY, 20, kFieldHeight);

    // Only the typed fields get the keyboard bar and the number clean-up in fieldEnded().
    for (platform::TextField* f : {moneyD, serverT}) {
        f->setInputAccessoryView(m_keyboardBar);
        connect(f, &platform::TextField::editingDidEnd, this, [this, f] { fieldEnded(f); });
    }
    // Moves the form up by the distance from the row's top to the field's lower edge; fieldEnded()
    // brings it back to 0.
    connect(serverT, &platform::TextField::editingDidBegin, this,
            [this] { ui::form::slideForKeyboard(this, -(serverT->y() + serverT->height())); });
}

void DeclarationViewController::layOut() {
    // The button is made after the steps and the rows, so once it exists the others do too. An
    // earlier resize is ignored.
    if (!startBtn) {
        return;
    }
    const int w = width();
    m_steps->setGeometry(0, 0, w, DeclarationSteps::kHeight);
    int y = kRowTop;
    for (ui::item* row : {money, time, leixing}) {
        row->setGeometry(0, y, w, ui::item::kHeight);
        y += ui::item::kHeight;
    }
    // The mode's row and the rate's row take the same place; only the rate's ever shows.
    fangshi->setGeometry(0, y, w, ui::item::kHeight);
    serverI->setGeometry(0, y, w, ui::item::kHeight);
    // The last place is counted even while both its rows are hidden, so the button does not jump
    // when the rate row appears.
    y += ui::item::kHeight;
    startBtn->setGeometry(20, y + 40, w - 40, kButtonHeight);
}

void DeclarationViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layOut();
}

// A press that no child widget takes ends the editing.
void DeclarationViewController::mousePressEvent(QMouseEvent* event) {
    resignKeyboard();
    platform::ViewController::mousePressEvent(event);
}

void DeclarationViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void DeclarationViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void DeclarationViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

// Rewrites a typed number with two decimals, so "5" becomes "5.00". An empty field stays empty,
// because getProduct() takes an empty text to mean that nothing was entered. The form slides back
// whether or not a rate was typed.
void DeclarationViewController::fieldEnded(platform::TextField* field) {
    if (field == serverT) {
        ui::form::slideForKeyboard(this, 0);
    }
    if (!field->text().isEmpty()) {
        field->setText(QString::asprintf("%.2f", core::loaninput::leadingNumber(field->text())));
    }
}

// ---- Loan types and pickers

void DeclarationViewController::getProductType(std::function<void()> completion) {
    // Only one completion is kept: a new call replaces the one before, and a call without one
    // clears it.
    m_typesLoaded = std::move(completion);
    m_typeRequest.getData(kTypesPath, {}, [this](const QJsonValue& data) {
        m_types.load(data.toObject().value(QLatin1String("list")).toArray());
        // The member is emptied before the call, so a completion runs once and may itself start
        // another load with its own.
        if (std::function<void()> done = std::exchange(m_typesLoaded, {})) {
            done();
        }
    });
}

bool DeclarationViewController::isPick() const {
    return m_pickerHost && m_pickerHost->isOpen();
}

void DeclarationViewController::openPicker(ui::ZHPickView* picker, const QString& pickType) {
    // The result comes back as a bare string, so the kind of picker is remembered here for
    // toobarDonBtnHaveClick().
    m_pickType = pickType;
    picker->setPickViewColer(Qt::white);
    picker->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_pickerHost->open(picker, this);
}

// Opens the picker of the tapped row, or closes the one that is open. The type row goes first
// because its list may still have to load: a tap then starts the load and shows the picker when
// the types arrive, while a tap during a running load does nothing.
void DeclarationViewController::Actiondo(QWidget* arrow) {
    resignKeyboard();
    if (arrow == typeS) {
        if (typesLoaded()) {
            showTypePick();
        } else if (!m_typeRequest.isBusy()) {
            getProductType([this] { showTypePick(); });
        }
        return;
    }
    // A tap on any of these arrows with a picker open only closes it; the row's own picker needs a
    // second tap.
    if (isPick()) {
        closePick();
        return;
    }
    if (arrow == timeS) {
        openPicker(ui::ZHPickView::initPickviewWithArray(
                       QJsonArray{QJsonArray::fromStringList(m_dataD[0]),
                                  QJsonArray::fromStringList(m_dataD[1])},
                       false),
                   kTime);
    } else if (arrow == fangS) {
        openPicker(ui::ZHPickView::initPickviewWithArray(
                       QStringList{kMarginUnit, QStringLiteral("服务费类")}, false),
                   kFang);
    }
}

// Tests for an open picker itself, since it can also run late, from the load's completion, when
// another picker may have been opened in the meantime.
void DeclarationViewController::showTypePick() {
    if (isPick()) {
        closePick();
        return;
    }
    openPicker(ui::ZHPickView::initPickviewWithArray(m_types.productType(), false), kType);
}

void DeclarationViewController::closePick() {
    m_pickerHost->close();
}

// Nothing to undo: the fields change only when a result is confirmed.
void DeclarationViewController::toobarBackBtnHaveClick() {}

// Writes the confirmed value to the field of the picker last opened. The kind is copied before the
// picker closes, so the rest does not depend on what closing does to the member.
void DeclarationViewController::toobarDonBtnHaveClick(ui::ZHPickView* pickView,
                                                      const QString& resultString) {
    Q_UNUSED(pickView);
    const QString pickType = m_pickType;
    closePick();
    if (pickType == kTime) {
        timeD->setText(resultString);
    } else if (pickType == kType) {
        const core::ProductTypeMenu::Choice choice = m_types.choose(resultString);
        // No first name means no usable choice; the earlier type, its keys and the rate row stay
        // as they were.
        if (choice.first.isEmpty()) {
            return;
        }
        // Names "A" and "B" show as "A B"; a second name that is empty or equal to the first is
        // left out. The text is for display, while the service gets the two category keys.
        typeD->setText(choice.second == choice.first || choice.second.isEmpty()
                           ? choice.first
                           : QStringLiteral("%1 %2").arg(choice.first, choice.second));
        m_catbigk = choice.catbigk;
        m_catsmallk = choice.catsmallk;
        setRateRow(choice.typeId);
    } else if (pickType == kFang) {
        cpTypeT->setText(resultString == kMarginUnit ? kDealRate : kFeeRate);
        fangD->setText(resultString);
    }
}

// Type "1" needs no rate: the value and its name are cleared and the row goes. Type "2" asks for
// the deal rate, and any other value, an empty one included, for the fee rate.
void DeclarationViewController::setRateRow(const QString& typeId) {
    if (typeId == QLatin1String("1")) {
        serverT->clear();
        cpTypeT->clear();
        showRateRow(false);
        return;
    }
    const QString kind = typeId == QLatin1String("2") ? kDealRate : kFeeRate;
    cpTypeT->setText(kind);
    // The placeholder takes the last two characters of the rate's name, so "成单费率" gives "请输入费率".
    // The full name is kept in m_feiPercent for the alert about a missing rate.
    serverT->setPlaceholder(QStringLiteral("请输入") + kind.right(2));
    m_feiPercent = QStringLiteral("请输入") + kind;
    showRateRow(true);
}

// m_rateAsked changes at once, but a row being dismissed stays visible for another 250 ms.
// getProduct() therefore goes by the flag and not by the row's visibility.
void DeclarationViewController::showRateRow(bool shown) {
    m_rateAsked = shown;
    if (shown) {
        serverI->show();
    }
    // The step does nothing; the animation serves as a delay before the row's final state is set.
    platform::Animation::run(
        kRateFadeMs, serverI, [](qreal) {}, [this, shown] { serverI->setVisible(shown); });
}

// ---- The rate explanation

void DeclarationViewController::openHelp() {
    resignKeyboard();
    // One sheet at a time: a further tap leaves the one already up.
    if (helpV) {
        return;
    }
    // The label's text at this moment picks the explanation; a later change of type does not alter
    // an open sheet.
    helpV = new DeclarationHelpSheet(cpTypeT->text() == kFeeRate);
    connect(helpV, &DeclarationHelpSheet::closeRequested, this, [this] { closeHelp(); });
    helpV->slideIn();
}

void DeclarationViewController::closeHelp() {
    if (helpV) {
        // The sheet deletes itself after sliding down, so nothing is deleted here.
        helpV->slideOut();
    }
}

// ---- Sending

QString DeclarationViewController::moneyParam(const QString& amount) {
    // The field is in units of 万, and the amount sent is 1,000,000 times the number entered:
    // "5.00" becomes "5000000.00".
    return QString::asprintf("%.2f", core::loaninput::leadingNumber(amount) * 100.0 * 10000.0);
}

// Takes the number at the front of the term, so "12月" gives "12".
QString DeclarationViewController::deadlineParam(const QString& term) {
    return QString::number(core::loaninput::leadingInteger(term));
}

// Skips the leading digits and maps the unit after them: "30日" gives "1", "12月" gives "2" and "2年"
// gives "3". Any other ending is returned unchanged, so a bare "12" gives an empty string.
QString DeclarationViewController::loantypeParam(const QString& term) {
    qsizetype i = 0;
    while (i < term.size() && term.at(i).isDigit()) {
        ++i;
    }
    const QString rest = term.mid(i);
    if (rest == QStringLiteral("日")) {
        return QStringLiteral("1");
    }
    if (rest == QStringLiteral("月")) {
        return QStringLiteral("2");
    }
    if (rest == QStringLiteral("年")) {
        return QStringLiteral("3");
    }
    return rest;
}

// Turns the rate's shown name into the service's key. Another text, such as the cleared label,
// gives an empty key, for which getProduct() sends a rate of "0".
QString DeclarationViewController::cptypeFor(const QString& rateLabel) {
    if (rateLabel == kFeeRate) {
        return QStringLiteral("scp");
    }
    if (rateLabel == kDealRate) {
        return QStringLiteral("cp");
    }
    return QString();
}

// Nothing is checked or counted until the login gate lets the tap through. After that the event is
// logged even if getProduct() refuses the form.
void DeclarationViewController::start() {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    getProduct();
    kits::analytics::Analytics::shared().event(kEvent);
}

void DeclarationViewController::getProduct() {
    // A second tap while the proposals load sends nothing and shows nothing; nor does one while
    // their screen slides in over this one (the answer came before it).
    const platform::NavigationController* stack = navigationController();
    if (m_search.isBusy() || (stack && stack->topViewController() != this)) {
        return;
    }
    // The checks run in the order of the rows and stop at the first gap, so one alert shows at a
    // time.
    const auto refuse = [this](const QString& text) { ui::form::alert(text, nullptr); };
    if (moneyD->text().isEmpty()) {
        return refuse(QStringLiteral("请输入贷款金额"));
    }
    if (timeD->text().isEmpty()) {
        return refuse(QStringLiteral("请选择贷款期限"));
    }
    if (typeD->text().isEmpty()) {
        return refuse(QStringLiteral("请选择贷款类型"));
    }
    // isHidden() reads the row's own flag, so while the row is hidden its empty field does not
    // hold up the form.
    if (!fangshi->isHidden() && fangD->text().isEmpty()) {
        return refuse(QStringLiteral("请选择返佣方式"));
    }
    const bool rateShown = m_rateAsked;
    if (rateShown && serverT->text().isEmpty()) {
        return refuse(m_feiPercent);
    }
    const QString cptype = rateShown ? cptypeFor(cpTypeT->text()) : QString();
    const QString term = timeD->text();
    // For 5.00, "12月" and a fee rate of 1.50 this sends i_money "5000000.00", i_deadline "12",
    // loantype "2", cptype "scp" and cp "1.50". The rate goes under "cp" for both kinds; "cptype"
    // tells them apart.
    const QVariantMap params{
        {QStringLiteral("i_money"), moneyParam(moneyD->text())},
        {QStringLiteral("i_deadline"), deadlineParam(term)},
        {QStringLiteral("loantype"), loantypeParam(term)},
        {QStringLiteral("catbigk"), m_catbigk},
        {QStringLiteral("catsmallk"), m_catsmallk},
        {QStringLiteral("cptype"), cptype},
        {QStringLiteral("cp"), cptype.isEmpty() ? QStringLiteral("0") : serverT->text()},
    };
    // Six strings told apart only by position: amount as entered, term, its unit code, the two
    // category keys, and the rate or "0". Keep the order, as the list is passed on through the
    // product screen.
    const QStringList daikuanInfo{
        moneyD->text(), term,        params.value(QStringLiteral("loantype")).toString(),
        m_catbigk,      m_catsmallk, rateShown ? serverT->text() : QStringLiteral("0")};
    // The values are captured by copy, so edits made while the search runs do not reach the next
    // screen.
    m_search.getData(kSearchPath, params, [this, daikuanInfo, cptype](const QJsonValue& data) {
        const QJsonObject reply = data.toObject();
        auto* next = new DeclarationProductViewController;
        next->setDaikuanInfo(daikuanInfo);
        next->setCptype(cptype);
        // Set before the push, since the product screen sorts its list on loading. A reply without
        // "list" gives an empty array, and that screen then shows its empty notice.
        next->setDataSource(reply.value(QLatin1String("list")).toArray());
        next->setImgverify(reply.value(QLatin1String("imgverify")).toArray());
        next->setTitle(QStringLiteral("推荐产品"));
        ui::ScreenPush::push(this, next);
    });
}

}  // namespace declarations
