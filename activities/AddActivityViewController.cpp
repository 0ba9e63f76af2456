/*
 * Builds the form for a new activity, checks it and sends it to the service. Picked values come in
 * through Actiondo and toobarDonBtnHaveClick; the typed place, head count and amount are stored by
 * the commit methods when editing of their field ends. publishBtn therefore ends editing first,
 * then runs check, then collects the request from members and widgets. On success the form is
 * emptied and the hall turns to the third page. If the answer is lost, the typed text stays and
 * readAgain reloads the person's lists, so they can see whether the activity exists.
 */
#include "activities/AddActivityViewController.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>
#include <utility>

#include "activities/ActivityRecord.h"
#include "activities/ActivityViewController.h"
#include "activities/MyActivityViewController.h"
#include "activities/MyListViewController.h"
#include "core/JsonText.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Device.h"
#include "platform/Hud.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PatternTextField.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "ui/Form.h"
#include "ui/PagedList.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace activities {

namespace {

constexpr int kRowHeight = 50;
constexpr int kFirstRow = 10;
// These two tags belong to parts without a picker; they share m_rows with the picker rows and must
// differ from their tags.
constexpr int kAmountRow = 18;
constexpr int kLowerPart = 19;
// The top of the lower part without and with the amount row. Seven rows of 50 starting at 10 end
// at 360, and the amount row as the eighth ends at 410, so both values have to follow a change to
// the rows above.
constexpr int kLowerFree = 360;
constexpr int kLowerSplit = 410;
constexpr int kLowerHeight = 159;

// toobarDonBtnHaveClick and check compare with the second text and spell it out themselves, so a
// change here has to be made there too.
const QStringList kFees{QStringLiteral("免费"), QStringLiteral("AA制")};

platform::PlainLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new platform::PlainLabel(text, parent);
    l->setFont(ui::theme::font(15));
    l->setTextColor(ui::theme::kText);
    return l;
}

// The dividing line takes the row's last pixel and starts 15 in from the left, so a row 375 wide
// has a line of 360.
QWidget* whiteRow(QWidget* parent, int y, int w) {
    QWidget* row = ui::theme::filledView(parent, QStringLiteral("formRow"), Qt::white);
    row->setGeometry(0, y, w, kRowHeight);
    ui::theme::filledView(row, QStringLiteral("rowLine"), ui::theme::hex(ui::theme::kBorder))
        ->setGeometry(15, kRowHeight - 1, w - 15, 1);
    return row;
}

}  // namespace

AddActivityViewController::AddActivityViewController(QWidget* parent)
    : platform::ViewController(parent), m_picker(this), m_create(this) {
    setObjectName(QStringLiteral("AddActivityViewController"));
}

AddActivityViewController::~AddActivityViewController() = default;

// Lays a view over the whole row to take the tap, so caption and value react alike. Its tag is the
// row's plus 100, the number Actiondo looks up: row 11 answers as 111. The value label is also
// where the form remembers the choice, and check reads kChoose in it as nothing picked.
QWidget* AddActivityViewController::pickerRow(QWidget* content, int tag, int y,
                                              const QString& text) {
    const int w = content->width();
    QWidget* row = whiteRow(content, y, w);
    row->setProperty("tag", tag);
    caption(row, text)->setGeometry(15, 0, 90, kRowHeight);
    auto* value = new platform::PlainLabel(kChoose, row);
    value->setObjectName(QStringLiteral("value%1").arg(tag));
    value->setProperty("tag", 6);
    value->setFont(ui::theme::font(15));
    value->setTextColor(ui::theme::kSecondaryText);
    value->setGeometry(105, 0, w - 135, kRowHeight);
    auto* tap = new QWidget(row);
    tap->setObjectName(QStringLiteral("tap%1").arg(tag + 100));
    tap->setProperty("tag", tag + 100);
    tap->setGeometry(0, 0, w, kRowHeight);
    const int tapTag = tag + 100;
    connect(platform::TapRecognizer::attachControl(tap), &platform::TapRecognizer::tapped, this,
            [this, tapTag] { Actiondo(tapTag); });
    ui::form::captionChoice(tap, text, value);
    m_rows.insert(tag, row);
    m_values.insert(tag, value);
    return row;
}

// A caller that needs a special field passes it in; without one a plain field is made. Either way
// the row becomes the field's parent and so its owner, and viewDidLoad gets back to the amount row
// through that parent.
platform::TextField* AddActivityViewController::fieldRow(QWidget* content, const QString& name,
                                                         int y, const QString& text,
                                                         const QString& placeholder,
                                                         platform::TextField* field) {
    const int w = content->width();
    QWidget* row = whiteRow(content, y, w);
    platform::PlainLabel* title = caption(row, text);
    title->setGeometry(15, 0, 90, kRowHeight);
    if (!field) {
        field = new platform::TextField;
    }
    field->setParent(row);
    field->setObjectName(name);
    field->setPlaceholder(placeholder);
    field->setFont(ui::theme::font(15));
    field->setFrame(false);
    field->setGeometry(105, 5, w - 120, kRowHeight - 10);
    // The bar has to exist by now, which is why viewDidLoad makes it before the first row.
    field->setInputAccessoryView(m_keyboardBar);
    ui::form::captionField(title, field);
    return field;
}

void AddActivityViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    // The content takes its width from the screen, and the rows and setAmountShown measure from
    // that content.
    const int w = platform::Device::screenSize().width();
    m_keyboardBar = new platform::KeyboardAccessoryBar(this);
    m_keyboardBar->setObjectName(QStringLiteral("keyboardBar"));
    connect(m_keyboardBar, &platform::KeyboardAccessoryBar::donePressed, this,
            [this] { resignKeyboard(); });

    detailScrollView = new QScrollArea(this);
    detailScrollView->setObjectName(QStringLiteral("detailScrollView"));
    detailScrollView->setFrameShape(QFrame::NoFrame);
    detailScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows stand at fixed positions, so the content keeps the size given below instead of
    // being fitted to the scroll area.
    detailScrollView->setWidgetResizable(false);
    detailScrollView->setGeometry(rect());
    detailScrollView->setFocusPolicy(Qt::NoFocus);  // Tab goes to the form's rows
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("formContent"));
    m_content->resize(w, kContentHeight);
    detailScrollView->setWidget(m_content);

    // Each further row adds kRowHeight, which puts the rows at 10, 60, 110 and so on down to 360
    // for the amount. The order of the calls is thus the order on screen.
    int y = kFirstRow;
    pickerRow(m_content, TypeRow, y, QStringLiteral("活动类型"));
    zhuti = fieldRow(m_content, QStringLiteral("zhuti"), y += kRowHeight,
                     QStringLiteral("活动主题"), QStringLiteral("请输入15字内"));
    pickerRow(m_content, TimeRow, y += kRowHeight, QStringLiteral("活动时间"));
    pickerRow(m_content, CityRow, y += kRowHeight, QStringLiteral("活动城市"));
    didianP = fieldRow(m_content, QStringLiteral("didianP"), y += kRowHeight,
                       QStringLiteral("活动地点"), QStringLiteral("请输入活动地点"));
    // Whole people, at least one: a leading 0 is refused as typed, with the hint.
    auto* people = new platform::PatternTextField;
    people->setPattern(QStringLiteral("^[1-9]\\d*$"));
    people->setPatternHint(kPeopleHint);
    peopleNum = fieldRow(m_content, QStringLiteral("peopleNum"), y += kRowHeight,
                         QStringLiteral("人数上限"), QStringLiteral("请输入上限"), people);
    peopleNum->setKeyboardType(platform::TextField::KeyboardType::Number);
    peopleNum->setHoldsCount(true);
    // Six digits always fit an int. For a number too large toInt returns 0, which would slip under
    // the limit in commitPeople.
    peopleNum->setLengthLimit(6);
    pickerRow(m_content, FeeRow, y += kRowHeight, QStringLiteral("活动费用"));
    // An amount in yuan: digits and one point, at most two decimals, typed or pasted.
    auto* amount = new platform::PatternTextField;
    amount->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    amount->setHoldsYuan(true);
    // Each part is optional so that a half-typed amount is accepted: "12", "12." and ".5" match,
    // while "12.345" and "12345678" do not.
    amount->setPattern(QStringLiteral("^\\d{0,7}(\\.\\d{0,2})?$"));
    amount->setPatternHint(QStringLiteral("最多七位整数和两位小数"));
    moneyField = fieldRow(m_content, QStringLiteral("moneyField"), y += kRowHeight,
                          QStringLiteral("人均费用"), QStringLiteral("请输入费用"), amount);
    // fieldRow does not enter its row in m_rows, so it is done here for setAmountShown to find it.
    QWidget* amountRow = moneyField->parentWidget();
    amountRow->setProperty("tag", kAmountRow);
    m_rows.insert(kAmountRow, amountRow);

    QWidget* lower = ui::theme::filledView(m_content, QStringLiteral("lowerPart"), Qt::white);
    lower->setProperty("tag", kLowerPart);
    m_rows.insert(kLowerPart, lower);
    caption(lower, QStringLiteral("活动说明"))->setGeometry(15, 8, 120, 24);
    detailTextView = new platform::TextView(lower);
    detailTextView->setObjectName(QStringLiteral("detailTextView"));
    detailTextView->setAccessibleName(QStringLiteral("活动说明"));
    detailTextView->setFont(ui::theme::font(14));
    detailTextView->setGeometry(15, 36, w - 30, 110);
    detailTextView->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 0.5px solid %1; border-radius: 5px; }")
            .arg(ui::theme::css(ui::theme::kBorder)));
    m_keyboardBar->attach(detailTextView);
    detailLabel = new platform::PlainLabel(QStringLiteral("请输入(不多于300字)"), lower);
    detailLabel->setObjectName(QStringLiteral("detailLabel"));
    detailLabel->setFont(ui::theme::font(13));
    detailLabel->setTextColor(ui::theme::kSecondaryText);
    detailLabel->setGeometry(22, 40, w - 50, 22);
    // The hint lies on top of the text view; without this a tap on it would not reach the editor
    // beneath.
    detailLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    confirmBtn = ui::form::button(m_content, QStringLiteral("confirmBtn"),
                                  QStringLiteral("发布活动"), ui::theme::kAccent, 22);
    // The position with the amount row open, 594 from the top. The setAmountShown call at the end
    // moves the button up to 544.
    confirmBtn->setGeometry(30, kLowerSplit + kLowerHeight + 25, w - 60, 44);
    connect(confirmBtn, &QPushButton::clicked, this, [this] { publishBtn(); });

    // Typed, pasted or composed: the title keeps its first fifteen characters, the description
    // its first three hundred, in the order typed.
    zhuti->setLengthLimit(kTitleLimit, platform::TextField::LongInput::Cut);
    detailTextView->setLengthLimit(kContentLimit);
    connect(detailTextView, &QPlainTextEdit::textChanged, this, [this] { contentChanged(); });
    // These three values reach their members only when editing ends, so whatever reads the members
    // has to end editing first.
    connect(moneyField, &platform::TextField::editingDidEnd, this, [this] { commitAmount(); });
    connect(peopleNum, &platform::TextField::editingDidEnd, this, [this] { commitPeople(); });
    connect(didianP, &platform::TextField::editingDidEnd, this, [this] { commitPlace(); });
    // The fields low on the form move it up while they are edited.
    const QList<QPair<QWidget*, int>> shifts{{moneyField, -112}, {peopleNum, -56}, {didianP, -56}};
    // The list holds plain widget pointers, but each entry is a text field, which the cast relies
    // on. The shift is copied to a variable of its own because lambdas cannot capture a structured
    // binding before C++20.
    for (const auto& [field, y] : shifts) {
        auto* text = static_cast<platform::TextField*>(field);
        const int shift = y;
        connect(text, &platform::TextField::editingDidBegin, this,
                [this, shift] { ui::form::slideForKeyboard(this, shift); });
        connect(text, &platform::TextField::editingDidEnd, this,
                [this] { ui::form::slideForKeyboard(this, 0); });
    }
    connect(detailTextView, &platform::TextView::editingDidBegin, this,
            [this] { ui::form::slideForKeyboard(this, -200); });
    connect(detailTextView, &platform::TextView::editingDidEnd, this,
            [this] { ui::form::slideForKeyboard(this, 0); });
    // Comes last because it moves the lower part and the button and hides the amount row, which
    // all have to exist.
    setAmountShown(false);
}

// A press that reaches the form itself, outside its fields, puts the keyboard away.
void AddActivityViewController::mousePressEvent(QMouseEvent* event) {
    resignKeyboard();
    platform::ViewController::mousePressEvent(event);
}

void AddActivityViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

// Opens or closes the gap for the amount row by moving what lies below it by one row height.
// m_rows.value gives null for a tag that was not entered, so both parts have to be in the map
// before the first call.
void AddActivityViewController::setAmountShown(bool shown) {
    const int w = m_content->width();
    m_rows.value(kAmountRow)->setVisible(shown);
    const int top = shown ? kLowerSplit : kLowerFree;
    m_rows.value(kLowerPart)->setGeometry(0, top, w, kLowerHeight);
    confirmBtn->move(30, top + kLowerHeight + 25);
}

// The hint is a label of its own, so it has to be emptied and restored by hand as the text comes
// and goes.
void AddActivityViewController::contentChanged() {
    const QString text = detailTextView->text();
    detailLabel->setText(text.isEmpty() ? QStringLiteral("请输入(不多于300字)") : QString());
}

void AddActivityViewController::commitAmount() {
    // Read in double precision: 12.5 stays 12.50, never 12.4999.
    const QString text = QString::asprintf("%.2f", moneyField->text().toDouble());
    // The field and m_jine get the same text, so the person sees the amount that is sent: "7"
    // turns into "7.00" in both.
    moneyField->setText(text);
    m_jine = text;
}

// Caps the head count at 999, so "1500" becomes "999" in the field as well. An empty field leaves
// m_renshu as it was, but check refuses an empty field, so the old number is not sent.
void AddActivityViewController::commitPeople() {
    const QString text = peopleNum->text();
    if (text.isEmpty()) {
        return;
    }
    m_renshu = text.toInt() < 1000 ? text : QStringLiteral("999");
    peopleNum->setText(m_renshu);
}

// As with the head count, an empty field keeps the old value, and check stops the form before that
// value could be sent.
void AddActivityViewController::commitPlace() {
    if (!didianP->text().isEmpty()) {
        m_didian = didianP->text();
    }
}

// Reads the table on first use and keeps the result. The codes are stored along with the names,
// because toobarDonBtnHaveClick needs them once a name from the sheet comes back.
QStringList AddActivityViewController::cityChoices() {
    if (m_cities.isEmpty()) {
        const record::CityChoices choices = record::cityChoices();
        m_cities = choices.names;
        m_cityCodes = choices.codes;
    }
    return m_cities;
}

// Opens the sheet that belongs to the tapped row. m_pickType notes the row, since the result
// arrives later as bare text and toobarDonBtnHaveClick has no other sign of where it belongs.
// While a sheet is open a tap only closes it, so changing to another row takes a second tap.
void AddActivityViewController::Actiondo(int tag) {
    resignKeyboard();
    static const QHash<int, QString> kTypes{{111, QStringLiteral("1")},
                                            {113, QStringLiteral("2")},
                                            {114, QStringLiteral("3")},
                                            {117, QStringLiteral("4")}};
    // Lets through just the four tags handled below. The last branch can therefore only mean 117,
    // and the sheet is not null when it is opened.
    if (!kTypes.contains(tag)) {
        return;
    }
    m_pickType = kTypes.value(tag);
    if (m_picker.isOpen()) {
        m_picker.close();
        return;
    }
    ui::ZHPickView* sheet = nullptr;
    if (tag == 111) {
        // The sheet offers texts, not codes; categoryCode turns the chosen one back into its code.
        QStringList names;
        for (const QString& code : record::categoryCodes()) {
            names.append(record::categoryText(code));
        }
        sheet = ui::ZHPickView::initPickviewWithArray(names, false);
    } else if (tag == 113) {
        const QDateTime now = platform::Clock::now();
        // 86400 seconds are 24 hours, so the sheet receives the present moment and the one a day
        // later.
        sheet = ui::ZHPickView::initDatePickWithDate(now, platform::DatePicker::Mode::DateAndTime,
                                                     false, now.addSecs(86400));
    } else if (tag == 114) {
        sheet = ui::ZHPickView::initPickviewWithArray(cityChoices(), false);
    } else {
        sheet = ui::ZHPickView::initPickviewWithArray(kFees, false);
    }
    sheet->setPickViewColer(Qt::white);
    sheet->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_picker.open(sheet, this);
}

void AddActivityViewController::closePick() {
    m_picker.close();
}

// The rows change only in toobarDonBtnHaveClick, so there is nothing to undo here.
void AddActivityViewController::toobarBackBtnHaveClick() {}

// Writes the result into the row noted in m_pickType. Type, city and fee also leave a code in a
// member, so "聚餐" is stored as "party", while the time is kept only as the label's text and sent
// from there.
void AddActivityViewController::toobarDonBtnHaveClick(ui::ZHPickView*,
                                                      const QString& resultString) {
    if (m_pickType == QLatin1String("1")) {
        m_leixing = record::categoryCode(resultString);
        m_values.value(TypeRow)->setText(resultString);
    } else if (m_pickType == QLatin1String("2")) {
        m_values.value(TimeRow)->setText(resultString);
    } else if (m_pickType == QLatin1String("3")) {
        m_values.value(CityRow)->setText(resultString);
        m_chengshi = m_cityCodes.value(resultString);
    } else if (m_pickType == QLatin1String("4")) {
        // The fee sets both the code and the layout: "AA制" gives "10" and opens the amount row,
        // the other choice gives "5" and closes it.
        const bool split = resultString == QStringLiteral("AA制");
        m_feiyong = split ? QStringLiteral("10") : QStringLiteral("5");
        setAmountShown(split);
        m_values.value(FeeRow)->setText(resultString);
    }
    // Goes over all picker rows: those still at kChoose are grey, the chosen ones take the normal
    // text colour.
    for (platform::PlainLabel* value : std::as_const(m_values)) {
        value->setTextColor(value->text() == kChoose ? ui::theme::kSecondaryText
                                                     : ui::theme::kText);
    }
    m_picker.close();
}

// Stops at the first failed entry, so the person sees one message at a time, in the order of the
// rows on the form.
bool AddActivityViewController::check() {
    struct Check {
        bool failed;
        const char* message;
    };
    // Every condition is worked out before the loop starts. The amount is asked for only with the
    // split fee, so a free activity passes with an empty amount field.
    const Check checks[] = {
        {m_values.value(TypeRow)->text() == kChoose, "请选择活动类型。"},
        {zhuti->text().isEmpty(), "请输入活动主题。"},
        {m_values.value(TimeRow)->text() == kChoose, "请选择活动时间。"},
        {m_values.value(CityRow)->text() == kChoose, "请选择城市。"},
        {didianP->text().isEmpty(), "请输入活动地点。"},
        {peopleNum->text().isEmpty(), "请输入人数上限。"},
        {m_values.value(FeeRow)->text() == kChoose, "请输入活动费用。"},
        {m_values.value(FeeRow)->text() == QStringLiteral("AA制") && moneyField->text().isEmpty(),
         "请输入费用金额。"},
        {detailTextView->text().isEmpty(), "请输入活动说明。"},
    };
    for (const Check& c : checks) {
        if (c.failed) {
            platform::AlertView::showAlert(QStringLiteral("提示"), QString::fromUtf8(c.message),
                                           {QStringLiteral("确定")});
            return false;
        }
    }
    return true;
}

void AddActivityViewController::publishBtn() {
    // Turns away a second tap while a request is under way, which would otherwise create the
    // activity twice.
    if (m_create.isBusy()) {
        return;
    }
    // Has to come before check and the parameters: ending the edit runs the commit method of the
    // field in use, and without it the last typed place, number or amount would be missing.
    resignKeyboard();
    if (!check()) {
        return;
    }
    // Title, time and description are read from their widgets; the rest comes from members holding
    // committed text or codes.
    const QVariantMap params{{QStringLiteral("title"), zhuti->text()},
                             {QStringLiteral("cdate"), m_values.value(TimeRow)->text()},
                             {QStringLiteral("address"), m_didian},
                             {QStringLiteral("num"), m_renshu},
                             {QStringLiteral("moneytype"), m_feiyong},
                             {QStringLiteral("money"), m_jine},
                             {QStringLiteral("content"), detailTextView->text()},
                             {QStringLiteral("citycode"), m_chengshi},
                             {QStringLiteral("category"), m_leixing}};
    // Covers the case in which the request went out but no answer came back, so the text warns
    // against publishing again unseen.
    ui::FormRequest::Lost lost(
        QStringLiteral("未能收到发布结果，这个活动可能已经发起。请先到我的活动查看，"
                       "确认没有这个活动后再重新发布。"));
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readAgain(done); };
    lost.screenTellsFailures = true;  // its notice carries the service's text
    m_create.submit(
        QStringLiteral("/activity/create"), params,
        [this](const QJsonValue&) {
            // Inside the hall the controller was handed over by the hall; otherwise the form's own
            // is used. The cast gives both branches the same pointer type.
            QWidget* nav = parentnavigationController
                               ? static_cast<QWidget*>(parentnavigationController.data())
                               : navigationController();
            platform::Hud::showText(QStringLiteral("已成功递交！"), QStringLiteral("活动待审核"),
                                    nav);
            reset();  // published: the next activity starts from an empty form
            // The hall turns to the third page only after the reset, and doing so calls leavePage
            // on this form, which is by then already empty. Without a hall there is no page to
            // turn to.
            if (findViewController) {
                findViewController->setPage(2, true);
            }
            platform::NotificationCenter::defaultCenter().postNotification(
                MyActivityViewController::kPublishNotification, QVariant(), {}, this);
        },
        std::move(lost),
        [this](const core::RequestFailure& failure) {
            if (failure.kind == core::RequestFailure::Kind::Unknown) {
                return;  // not a failure: the activity may have been created
            }
            QWidget* nav = parentnavigationController
                               ? static_cast<QWidget*>(parentnavigationController.data())
                               : navigationController();
            platform::Hud::showText(QStringLiteral("发布失败！"), failure.message, nav);
        });
}

void AddActivityViewController::readAgain(const ui::FormRequest::ReadDone& done) {
    // The lists of "我的" load again where they are; the form stays on this page with what was
    // typed. The form is free once "发起活动" has its first page.
    MyActivityViewController* my =
        findViewController ? findViewController->myActivityViewController() : nullptr;
    // Page 2 is the list that decides the outcome. The other two are reloaded as well, but nobody
    // waits for them.
    MyListViewController* published = my ? my->page(2) : nullptr;
    ui::PagedList* list = published ? published->list() : nullptr;
    if (!list) {
        done.failed();  // nowhere to show what the service holds
        return;
    }
    // As a child of the form it goes when the form goes. Once it is deleted, later loads of the
    // same list no longer report to this request.
    auto* watch = new QObject(this);  // the two connections end with it
    // The lambda is copied into both connections, so the flag is shared between the copies.
    // deleteLater takes effect only back in the event loop, and until then the flag keeps a second
    // signal from reporting twice.
    auto ended = [watch, done, once = std::make_shared<bool>(false)](bool shown) {
        if (std::exchange(*once, true)) {
            return;
        }
        watch->deleteLater();
        shown ? done() : done.failed();
    };
    // Connected before the reload below, so a list that finishes or fails at once is still
    // noticed.
    connect(list, &ui::PagedList::pageLoaded, watch, [ended] { ended(true); });
    connect(list, &ui::PagedList::pageFailed, watch, [ended] { ended(false); });
    for (int i = 0; i < 3; ++i) {
        if (MyListViewController* page = my->page(i)) {
            page->reload();
        }
    }
}

// The hall calls this when another page is selected and when the hall itself goes off screen with
// the form chosen. The sheet is closed in either case.
void AddActivityViewController::leavePage() {
    m_picker.close();
    // A person sent to "我的" to check a publication whose answer was lost comes back to what
    // was typed; otherwise a form left is a form given up.
    if (m_create.lastAnswerLost()) {
        resignKeyboard();
    } else {
        reset();
    }
}

// Empties labels, fields and members together. publishBtn draws on all three, so one left out
// would carry its old value into the next activity.
void AddActivityViewController::reset() {
    // Editing ends first, so no field commits into the emptied form.
    resignKeyboard();
    for (platform::PlainLabel* value : std::as_const(m_values)) {
        value->setText(kChoose);
        value->setTextColor(ui::theme::kSecondaryText);
    }
    zhuti->clear();
    didianP->clear();
    peopleNum->clear();
    moneyField->clear();
    detailTextView->setText(QString());
    detailLabel->setText(QStringLiteral("请输入(不多于300字)"));
    m_leixing.clear();
    m_chengshi.clear();
    m_didian.clear();
    m_renshu.clear();
    m_feiyong.clear();
    m_jine.clear();
    // As a fresh form: no amount row for a fee not chosen, and 活动类型 in sight.
    setAmountShown(false);
    detailScrollView->verticalScrollBar()->setValue(0);
}

}  // namespace activities
