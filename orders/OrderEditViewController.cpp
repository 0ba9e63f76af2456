/*
 * Edits a loan order that was already placed: amount, term, the two rates and the photos. Next to
 * the fields the screen keeps the values to send (m_iMoney, m_iTime, m_iCp, m_iScp), and a field
 * that ends its editing corrects its text and its kept value together. A changed value asks the
 * service for new lowest rates, which may raise the rates shown. Confirming runs in strict order:
 * settle the open field, upload the photos, submit the edit, read the order back. The details and
 * lists on the navigation stack are then refreshed from that read.
 */
#include "orders/OrderEditViewController.h"

#include <QEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "kits/analytics/Analytics.h"
#include "orders/OrderInfoViewController.h"
#include "orders/OrderViewController.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/Editing.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/TapRecognizer.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/PhotoSection.h"
#include "ui/PhotoSlotUpload.h"
#include "ui/ProductHeader.h"
#include "ui/ScreenPush.h"
#include "ui/TermPicker.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace orders {

namespace {

constexpr quint32 kLabelColour = ui::theme::kTitleText;
constexpr int kFieldsTop = ui::ProductHeader::kHeight;
// The two heights differ by 38, the step from one row of fields to the next in layOutFields:
// without any rate the second row is dropped.
constexpr int kProductHeight = 175;
constexpr int kProductHeightWithoutRates = 137;
constexpr int kButtonHeight = 44;

QLabel* fieldLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setFont(ui::theme::font(13));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, ui::theme::hex(kLabelColour));
    l->setPalette(palette);
    return l;
}

}  // namespace

OrderEditViewController::OrderEditViewController(QWidget* parent)
    : platform::ViewController(parent), m_calc(this), m_edit(this), m_detail(this), m_picker(this) {
    setObjectName(QStringLiteral("OrderEditViewController"));
    setHidesBottomBarWhenPushed(true);
    setFocusPolicy(Qt::ClickFocus);
}

OrderEditViewController::~OrderEditViewController() = default;

void OrderEditViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    // The content is laid out once, at the screen's width, since this widget may not have its
    // final size yet. Later resizes move only the scroll area and the button, in layOutFrame.
    const int w = platform::Device::screenSize().width();
    auto* back = new platform::BarButtonItem(QStringLiteral("取消"));
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &platform::BarButtonItem::triggered, this, [this] { backAction(); });
    navigationItem()->setLeftBarButtonItem(back);
    navigationItem()->setBackBarButtonTitle(QString());

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // no desktop scroll bar
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));
    // Presses on the empty part of the content are watched, so that they end the editing as a
    // press on the screen itself does.
    m_content->installEventFilter(this);

    m_keyboardBar = new platform::KeyboardAccessoryBar(this);
    m_keyboardBar->setObjectName(QStringLiteral("keyboardBar"));

    m_productbg = ui::theme::filledView(m_content, QStringLiteral("productbg"), Qt::white);
    m_header = new ui::ProductHeader(m_productbg);
    m_header->setObjectName(QStringLiteral("productHeader"));
    m_header->setGeometry(0, 0, w, ui::ProductHeader::kHeight);
    m_header->setProduct(m_productInfo);
    // The order of these three calls matters: the fields must exist before they are filled, and
    // filling them decides which rates are hidden, which the layout then reads.
    buildFields(w);
    setStartingValues();
    layOutFields(w);

    m_section = new ui::PhotoSection(m_content, ui::PhotoSlot::Kind::Edit);
    // isHidden tells whether a field was hidden on purpose. isVisible would be false for all of
    // them here, as the screen is not shown yet.
    const bool noRates = cpD->isHidden() && serviceD->isHidden();
    const int top = (noRates ? kProductHeightWithoutRates : kProductHeight) + 7;
    // The product's "imgverify" describes the photo section to build, below the product panel and
    // a gap of 7. The order's own "imgs" are handed over afterwards, and the returned height sizes
    // the scrolled content.
    const int height =
        m_section->build(m_productInfo.value(QLatin1String("imgverify")).toArray(), top);
    m_section->setAddresses(m_orderInfo.value(QLatin1String("imgs")).toArray());
    m_content->resize(w, height);
    m_scrollView->setWidget(m_content);
    m_upload = new ui::PhotoSlotUpload(this, &m_loading);

    // The button belongs to the screen and not to the scrolled content, so it stays in place under
    // the form.
    comfirBtn = ui::form::button(this, QStringLiteral("comfirBtn"), QStringLiteral("确认修改"),
                                 ui::theme::kAccent, kButtonHeight / 2);
    comfirBtn->setFocusPolicy(Qt::TabFocus);  // a click leaves the field's editing to its end
    connect(comfirBtn, &QPushButton::clicked, this, [this] { comfir(); });
    layOutFrame();
}

void OrderEditViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layOutFrame();
}

void OrderEditViewController::layOutFrame() {
    // Resizes that come before viewDidLoad has made both views are passed over; viewDidLoad calls
    // this itself at its end.
    if (!m_scrollView || !comfirBtn) {
        return;
    }
    const int w = width();
    // At a height of 600 the form takes 536 and the button runs from 546 to 590, which leaves 10
    // above and below it. On a very low screen the form's height stops at 0 instead of going
    // negative.
    m_scrollView->setGeometry(0, 0, w, qMax(0, height() - kButtonHeight - 20));
    comfirBtn->setGeometry(20, height() - kButtonHeight - 10, w - 40, kButtonHeight);
}

void OrderEditViewController::buildFields(int) {
    moneyT = fieldLabel(m_productbg, QStringLiteral("moneyT"), QStringLiteral("贷款金额"));
    moneyD = ui::form::roundedField(m_productbg, QStringLiteral("moneyD"),
                                    QStringLiteral("贷款金额"), QStringLiteral("万"));
    timeT = fieldLabel(m_productbg, QStringLiteral("timeT"), QStringLiteral("贷款期限"));
    timeD = ui::form::roundedField(
        m_productbg, QStringLiteral("timeD"), QStringLiteral("贷款期限"), QString(),
        platform::imageNamed(QStringLiteral("select"))
            .scaled(14, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui::form::showChoiceOnly(timeD);
    cpT = fieldLabel(m_productbg, QStringLiteral("cpT"), QStringLiteral("成单利率"));
    cpD = ui::form::roundedField(m_productbg, QStringLiteral("cpD"), QStringLiteral("成单利率"),
                                 QStringLiteral("%"));
    serviceT = fieldLabel(m_productbg, QStringLiteral("serviceT"), QStringLiteral("手续费率"));
    serviceD = ui::form::roundedField(m_productbg, QStringLiteral("serviceD"),
                                      QStringLiteral("手续费率"), QStringLiteral("%"));
    // The term field is left out: its value comes from the picker and is never typed.
    for (platform::TextField* f : {moneyD, cpD, serviceD}) {
        m_keyboardBar->attach(f);
        connect(f, &platform::TextField::editingDidBegin, this, [this, f] {
            // Remembered so that resignKeyboard can end this field's editing from anywhere on the
            // screen.
            m_editing = f;
            if (f == moneyD) {
                m_amountEntry.began(f);  // the amount is typed afresh
            }
        });
        connect(f, &platform::TextField::editingDidEnd, this, [this, f] { fieldEnded(f); });
        connect(f, &QLineEdit::returnPressed, this, [this] { resignKeyboard(); });
    }
    // This widget lies over the term field and takes its taps, opening the picker instead of a
    // keyboard. layOutFields gives it the field's place and raises it.
    m_termTap = new QWidget(m_productbg);
    m_termTap->setObjectName(QStringLiteral("timeTap"));
    connect(platform::TapRecognizer::attachControl(m_termTap), &platform::TapRecognizer::tapped,
            this, [this] { Actiondo(); });
    ui::form::captionChoice(m_termTap, timeT->text(), timeD);
    QWidget::setTabOrder(moneyD, m_termTap);  // in the order the values are drawn
}

// Fills the form from two records: the order gives the current values, the product gives the
// limits, the choice of terms and which rates apply. The kept values are set along with the texts,
// so an untouched form sends the order's own values.
void OrderEditViewController::setStartingValues() {
    using namespace core::loaninput;
    m_minrange = wanFromCents(core::jsonText(m_productInfo, "minrange"));
    m_maxrange = wanFromCents(core::jsonText(m_productInfo, "maxrange"));
    // The order's amount is turned into units of ten thousand, as the field shows it: an "i_money"
    // of 5000000 becomes 5.
    const double wan = leadingNumber(core::jsonText(m_orderInfo, "i_money")) / 1000000.0;
    moneyD->setText(core::Global::countNumAndChangeformat(amountText(wan)));
    m_iMoney = moneyParam(wan);
    m_loantype = termUnit(core::jsonText(m_productInfo, "loantype"));
    const QString term = core::jsonText(m_orderInfo, "i_deadline");
    // The text shows the term with the order's own unit, while the number alone is kept for
    // sending: a term of "12" is shown with its unit behind it and kept as "12". The picker's rows
    // further down use the product's unit.
    timeD->setText(
        QStringLiteral("%1 %2").arg(term, termUnit(core::jsonText(m_orderInfo, "loantype"))));
    m_iTime = QString::number(leadingInteger(term));
    m_termRange = productTermRange(m_productInfo);
    m_timeArr = termRows(m_termRange, m_loantype);

    // Here "1" means that the rate does not apply. Its caption and field are then hidden, and no
    // text, kept value or minimum is set for it.
    const bool noCp = core::jsonText(m_productInfo, "iscp") == QLatin1String("1");
    const bool noScp = core::jsonText(m_productInfo, "isservice") == QLatin1String("1");
    cpT->setVisible(!noCp);
    cpD->setVisible(!noCp);
    serviceT->setVisible(!noScp);
    serviceD->setVisible(!noScp);
    if (!noCp) {
        cpD->setPlaceholderText(QStringLiteral("最低") + core::jsonText(m_productInfo, "cp"));
        cpD->setText(core::jsonText(m_orderInfo, "cp"));
        m_iCp = cpD->text();
        m_minCP = leadingNumber(core::jsonText(m_productInfo, "cp"));
    }
    if (!noScp) {
        serviceD->setPlaceholderText(QStringLiteral("最低") + core::jsonText(m_productInfo, "scp"));
        serviceD->setText(core::jsonText(m_orderInfo, "scp"));
        m_iScp = serviceD->text();
        m_minSCP = leadingNumber(core::jsonText(m_productInfo, "scp"));
    }
}

void OrderEditViewController::layOutFields(int w) {
    const bool noRates = cpD->isHidden() && serviceD->isHidden();
    m_productbg->setGeometry(0, 0, w, noRates ? kProductHeightWithoutRates : kProductHeight);
    // Two columns, worked out from half the width. At a width of 375 half is 187: the amount runs
    // from 78 to 177, the term's caption starts at 192 and its field runs from 255 to 359. The row
    // of rates uses the same columns 38 further down.
    const int half = w / 2;
    const int row1 = kFieldsTop + 8;
    const int row2 = row1 + 38;
    moneyT->setGeometry(15, row1, 60, 30);
    moneyD->setGeometry(78, row1, half - 88, 30);
    timeT->setGeometry(half + 5, row1, 60, 30);
    timeD->setGeometry(half + 68, row1, half - 83, 30);
    // The tap area has to match the field exactly and lie on top of it, or taps would reach the
    // field below.
    m_termTap->setGeometry(timeD->geometry());
    m_termTap->raise();
    // With only the service-fee rate it stands in the left column.
    const bool serviceLeft = cpD->isHidden() && !serviceD->isHidden();
    cpT->setGeometry(15, row2, 60, 30);
    cpD->setGeometry(78, row2, half - 88, 30);
    serviceT->setGeometry(serviceLeft ? 15 : half + 5, row2, 60, 30);
    serviceD->setGeometry(serviceLeft ? 78 : half + 68, row2, serviceLeft ? half - 88 : half - 83,
                          30);
    for (QLineEdit* f : {moneyD, timeD, cpD, serviceD}) {
        ui::form::placeRoundedFieldUnit(f);
    }
}

void OrderEditViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // No field starts edited (one that took the focus would empty the amount).
    setFocus();
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void OrderEditViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

bool OrderEditViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == m_content) {
        resignKeyboard();
    }
    // The press is only noted here; it still goes on to the base class.
    return platform::ViewController::eventFilter(watched, event);
}

void OrderEditViewController::mousePressEvent(QMouseEvent* event) {
    resignKeyboard();
    platform::ViewController::mousePressEvent(event);
}

void OrderEditViewController::resignKeyboard() {
    m_keyboardBar->resignKeyboard();
    // Ending the editing leads to fieldEnded, which may correct the text and start a request for
    // new rates. Callers that go on to use the kept values rely on this having run first.
    if (m_editing) {
        platform::resignEditing(m_editing);
    }
}

void OrderEditViewController::backAction() {
    // Leaves the form without sending anything; edits made so far are dropped with the screen.
    if (platform::NavigationController* stack = navigationController()) {
        stack->popViewController(true);
    }
}

void OrderEditViewController::fieldEnded(QLineEdit* field) {
    // Another field may already have begun its editing, and its entry must not be cleared by the
    // one that ends.
    if (m_editing == field) {
        m_editing = nullptr;
    }
    if (field == moneyD) {
        if (m_amountEntry.unchanged(field)) {
            return;  // passed by Tab: as it was, even an amount the service holds beyond the range
        }
        moneyEnded();
    } else {
        rateEnded(field);
    }
}

void OrderEditViewController::moneyEnded() {
    using namespace core::loaninput;
    // An emptied field means the minimum, shown and kept alike, so what is sent is what shows.
    // The order's own amount came with thousands commas, which an edit may have kept.
    const QString text = QString(moneyD->text()).remove(u',');
    // With the commas removed, "1,200" is read as 1200. An empty text takes the product's minimum
    // in place of a number.
    const double typed = text.isEmpty() ? m_minrange : leadingNumber(text);
    const double amount = clampAmount(typed, m_minrange, m_maxrange);
    moneyD->setText(amountText(amount));
    // The kept amount is read back from the text just set and not from the number before it, so
    // formatting cannot make the two differ.
    const QString money = moneyParam(leadingNumber(moneyD->text()));
    // New rates are asked for only when the amount to send has changed; typing the same amount
    // again costs no request.
    if (money != m_iMoney) {
        m_iMoney = money;
        getQuanData();
    }
}

void OrderEditViewController::rateEnded(QLineEdit* field) {
    const bool deal = field == cpD;
    // A reference to the member that belongs to the field, so the assignment further down changes
    // the value to be sent and not a copy.
    QString& kept = deal ? m_iCp : m_iScp;
    if (field->text().isEmpty()) {
        // An emptied rate shows the kept one again: what is sent is what shows.
        field->setText(kept);
        return;
    }
    // Each rate is held against its own minimum, and the result goes back into the field before it
    // is compared with the kept value. A rate typed too low may therefore end up equal to the kept
    // one and start no request.
    const QString shown = core::loaninput::raisedRate(field->text(), deal ? m_minCP : m_minSCP);
    field->setText(shown);
    if (shown != kept) {
        kept = shown;
        getQuanData();
    }
}

void OrderEditViewController::Actiondo() {
    // Typing is settled first, so the picker does not open over a field that is still being
    // edited. A second tap on the term closes an open picker.
    resignKeyboard();
    if (m_picker.isOpen()) {
        m_picker.close();
        return;
    }
    ui::TermPicker::open(m_picker, this, m_termRange, m_timeArr);
}

void OrderEditViewController::closePick() {
    m_picker.close();
}

void OrderEditViewController::toobarBackBtnHaveClick() {}

void OrderEditViewController::toobarDonBtnHaveClick(ui::ZHPickView*, const QString& resultString) {
    m_picker.close();
    // An empty result or the term already shown changes nothing, so no new rates are asked for.
    if (resultString.isEmpty() || resultString == timeD->text()) {
        return;
    }
    timeD->setText(resultString);
    // The row's text carries the unit as well; only its leading whole number is kept for sending.
    m_iTime = QString::number(core::loaninput::leadingInteger(resultString));
    getQuanData();
}

void OrderEditViewController::getQuanData() {
    // Sends the kept values and not the texts of the fields, so callers update those first. While
    // this request runs comfir does not go on, since the reply may still change the rates.
    m_calc.getData(kCalcPath,
                   {{QStringLiteral("productnum"), core::jsonText(m_productInfo, "productnum")},
                    {QStringLiteral("i_money"), m_iMoney},
                    {QStringLiteral("i_deadline"), m_iTime},
                    {QStringLiteral("cp"), m_iCp},
                    {QStringLiteral("scp"), m_iScp}},
                   [this](const QJsonValue& data) { calculated(data.toObject()); });
}

// Takes the lowest rates that belong to the current amount and term, and puts them into the
// placeholders and the minimums used by rateEnded. Raising a shown rate here does not ask the
// service again, so one reply cannot set off a chain of requests.
void OrderEditViewController::calculated(const QJsonObject& data) {
    using namespace core::loaninput;
    const QString lcp = core::jsonText(data, "lcp");
    const QString lscp = core::jsonText(data, "lscp");
    cpD->setPlaceholderText(QStringLiteral("最低") + lcp);
    serviceD->setPlaceholderText(QStringLiteral("最低") + lscp);
    m_minCP = leadingNumber(lcp);
    m_minSCP = leadingNumber(lscp);
    // A shown rate under a new minimum is raised, and the raised rate is the one sent.
    for (QLineEdit* rate : {cpD, serviceD}) {
        // A hidden rate is not part of this product's form, and an empty field is settled by
        // rateEnded, which puts the kept rate back.
        if (rate->isHidden() || rate->text().isEmpty()) {
            continue;
        }
        const QString shown = raisedRate(rate->text(), rate == cpD ? m_minCP : m_minSCP);
        if (shown != rate->text()) {
            rate->setText(shown);
            (rate == cpD ? m_iCp : m_iScp) = shown;
        }
    }
}

void OrderEditViewController::comfir() {
    // A second confirmation while one runs does nothing.
    if (m_upload->isRunning() || m_loading.isLoading() || m_edit.isBusy() || m_detail.isBusy()) {
        return;
    }
    // A field being edited is settled first; when that asks for new rates, the confirmation
    // waits for the next tap, with the rates the reply gives.
    resignKeyboard();
    // Photos are checked only once no new rates are awaited. If they are not complete, nothing has
    // been sent and the form stays as it is.
    if (m_calc.isBusy() || !m_section->checkComplete()) {
        return;
    }
    m_loading.beginLoading();
    // The parameters are put together after the upload has delivered the photos, from the values
    // kept at that moment. An uploaded entry would replace a parameter of the same name.
    m_upload->start(m_section->photoSlots(), [this](const QVariantMap& photos) {
        QVariantMap params{{QStringLiteral("orderid"), core::jsonText(m_orderInfo, "orderid")},
                           {QStringLiteral("i_money"), m_iMoney},
                           {QStringLiteral("i_deadline"), m_iTime},
                           {QStringLiteral("cp"), m_iCp},
                           {QStringLiteral("scp"), m_iScp}};
        params.insert(photos);
        editOrder(params);
    });
}

void OrderEditViewController::editOrder(const QVariantMap& params) {
    // The requests keep their own overlay up from here on.
    m_loading.endLoading();
    // A second edit sets the same values: the network text stands. The details under the form
    // show the order as the service holds it, whatever the lost answer was.
    ui::FormRequest::Lost lost;
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readEdited(done); };
    // A confirmed edit goes on to readSaved, which ends in a new detail. A lost answer goes to
    // readEdited, which refreshes the screens below and leaves this form open.
    m_edit.submit(
        kEditPath, params, [this](const QJsonValue&) { readSaved(); }, std::move(lost));
}

void OrderEditViewController::readSaved() {
    // The edit is made: whatever this read meets, the screen never says the edit failed.
    const QString orderid = core::jsonText(m_orderInfo, "orderid");
    // The order number is held from the start of the read and compared with the reply. A reply for
    // another order is handled like a failed read, and since the failure is quiet, savedUnread
    // gives the only message.
    m_detail.getData(
        kDetailPath, {{QStringLiteral("orderid"), orderid}},
        [this, orderid](const QJsonValue& data) {
            const QJsonObject order = data.toObject();
            if (core::jsonText(order, "orderid") == orderid) {
                showEdited(order);
            } else {
                savedUnread();
            }
        },
        [this](const QString&) { savedUnread(); }, ui::FormRequest::Failure::Quiet);
}

// Looks up what became of an edit whose answer was lost. On every path the waiting request hears
// back once: done when the reply is for this order, done.failed when it is for another or the read
// fails. The values typed into the form are not touched.
void OrderEditViewController::readEdited(const ui::FormRequest::ReadDone& done) {
    const QString orderid = core::jsonText(m_orderInfo, "orderid");
    core::Global::getData(
        kDetailPath, {{QStringLiteral("orderid"), orderid}}, this,
        [this, orderid, done](const QJsonValue& data) {
            const QJsonObject order = data.toObject();
            if (core::jsonText(order, "orderid") == orderid) {
                for (OrderInfoViewController* detail :
                     OrderInfoViewController::detailsOnStack(navigationController(), orderid)) {
                    detail->showRecord(order);
                }
                OrderViewController::reloadListsOn(navigationController());
                done();
            } else {
                done.failed();
            }
        },
        [done](const QString&) { done.failed(); });
}

void OrderEditViewController::showEdited(const QJsonObject& order) {
    const QString orderid = core::jsonText(order, "orderid");
    // The details already on the stack are refreshed before the new one is pushed. The new detail
    // gets the same record directly, so both show the order as it was read back.
    for (OrderInfoViewController* under :
         OrderInfoViewController::detailsOnStack(navigationController(), orderid)) {
        under->showRecord(order);
    }
    OrderViewController::reloadListsOn(navigationController());
    auto* detail = new OrderInfoViewController;
    detail->setFlag(QStringLiteral("list"));
    detail->setTitle(QStringLiteral("订单详情"));
    detail->setOrderInfo(order);
    ui::ScreenPush::push(this, detail);
}

// The edit went through but the order could not be read back, so there is no record to show. The
// user is told, the screens below are made to read for themselves, and the form closes without
// pushing a detail.
void OrderEditViewController::savedUnread() {
    ui::form::alert(kSavedUnreadText, nullptr);
    QPointer<platform::NavigationController> stack = navigationController();
    if (!stack) {
        return;
    }
    // The details under the form read the order when they next appear; the lists read now.
    for (OrderInfoViewController* detail :
         OrderInfoViewController::detailsOnStack(stack, core::jsonText(m_orderInfo, "orderid"))) {
        detail->readAgainWhenShown();
    }
    OrderViewController::reloadListsOn(stack);
    // Popped only while the form is on top; otherwise the pop would take away another screen.
    if (stack->topViewController() == this) {
        stack->popViewController(true);
    }
}

}  // namespace orders
