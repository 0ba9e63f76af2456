/*
 * Shows one product's record as a scrolling page: header, expected commission, calculator, web
 * description, and a breakdown panel that slides over the page. The views are built once from the
 * record; after that, edits run from fieldBegan to fieldEnded, which has the amount or rate
 * checked, kept beside the field's text and the commission worked out again when it changed. The
 * kept values are the ones passed on when the consultant applies. Two flags, one for a move under
 * way and one for the settled state, decide whether the panel may open or close.
 */
#include "products/ProductInfoViewController.h"

#include <QEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTransform>

#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AccessibleRole.h"
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/Editing.h"
#include "platform/FocusMark.h"
#include "platform/ImageNamed.h"
#include "platform/KeyScope.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationItem.h"
#include "platform/PageAccessible.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/LoginGate.h"
#include "ui/ProductHeader.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/SupportChatEntry.h"
#include "ui/Theme.h"
#include "ui/share/ShareSheet.h"
#include "ui/web/PlainWebView.h"

namespace products {

namespace {

constexpr quint32 kBandColour = ui::theme::kPanelGrey;
constexpr quint32 kRowText = ui::theme::kTitleText;
constexpr int kCommissionTop = ui::ProductHeader::kHeight;
constexpr int kCommissionHeight = 50;
// The commission band ends 50 below the header, and the further 10 leave a gap before the
// calculator.
constexpr int kCalculatorTop = kCommissionTop + kCommissionHeight + 10;
constexpr int kPanelBand = 30;
constexpr int kPanelRow = 50;

// The object name is more than a label for the panel's rows: panelLabel finds their texts by it.
platform::PlainLabel* label(QWidget* parent, const QString& name, const QString& text, qreal size,
                            quint32 colour) {
    auto* l = new platform::PlainLabel(text, parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    return l;
}

// The radius of 20 is half the height of 40 that layOutCalculator gives these buttons, so their
// ends are fully round. It is stated twice, for the style sheet and for the focus mark, and the
// two have to change together.
QPushButton* outlinedButton(QWidget* parent, const QString& name, const QString& title) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(name);
    b->setAccessibleName(title);
    b->setFont(ui::theme::font(15));
    b->setProperty(platform::FocusMark::kCornerRadius, 20);
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 20px;"
                                    " color: %1; background: white; }")
                         .arg(ui::theme::hex(ui::theme::kAccent).name()));
    return b;
}

// Scaled to the 16 by 16 that downA occupies. buildHeader shows it first, and setPanelOpen uses it
// again, turned by 180 degrees while the breakdown is open.
QPixmap arrowImage() {
    return platform::imageNamed(QStringLiteral("select"))
        .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

ProductInfoViewController::ProductInfoViewController(QWidget* parent)
    : platform::ViewController(parent), m_calc(this), m_picker(this) {
    setObjectName(QStringLiteral("ProductInfoViewController"));
}

ProductInfoViewController::~ProductInfoViewController() = default;

// The views are filled from the record in viewDidLoad, so it has to be set before that. A later
// call would change what the button handlers read, such as the product number, but not what the
// page shows.
void ProductInfoViewController::setProductInfo(const QJsonObject& info) {
    m_productInfo = info;
}

void ProductInfoViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    auto* share =
        new platform::BarButtonItem(QIcon(platform::imageNamed(QStringLiteral("qx_zd_icon_share"))),
                                    QStringLiteral("分享"), this);
    share->setObjectName(QStringLiteral("shareButton"));
    connect(share, &platform::BarButtonItem::triggered, this, [this] { shareClick(); });
    // The short road: amount and term only, the service calls the consultant back.
    auto* quick = new platform::BarButtonItem(QStringLiteral("极速申请"), this);
    quick->setObjectName(QStringLiteral("quickApplyButton"));
    connect(quick, &platform::BarButtonItem::triggered, this, [this] {
        platform::ViewController* form = ui::routes::quickApplyProduct(m_productInfo);
        // Without a form for this product the tap does nothing.
        if (!form) {
            return;
        }
        form->setTitle(QStringLiteral("极速申请"));
        ui::ScreenPush::push(this, form);
    });
    navigationItem()->setRightBarButtonItems({share, quick});
    navigationItem()->setBackBarButtonTitle(QString());

    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setWidgetResizable(false);
    scrollView->setGeometry(rect());
    // A tap on the page's buttons leaves the field being edited as it is.
    scrollView->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pageContent"));
    // A first height only; buildDescription sets it again, and so does the web page once it is
    // measured.
    m_content->resize(w, kStartHeight);
    m_content->installEventFilter(this);
    scrollView->setWidget(m_content);
    // A hairline across the top of the view.
    ui::theme::filledView(this, QStringLiteral("topLine"), ui::theme::hex(ui::theme::kBorder))
        ->setGeometry(0, 0, w, 1);

    // Made before the calculator, whose editable fields are attached to it as they are built.
    m_keyboardBar = new platform::KeyboardAccessoryBar(this);
    m_keyboardBar->setObjectName(QStringLiteral("keyboardBar"));

    // The order matters. The starting values need the calculator's fields and decide which rates
    // are hidden; the layout depends on those hidden rates; and the description is placed below
    // the line that the layout positions.
    buildHeader(w);
    buildCalculator(w);
    setStartingValues();
    layOutCalculator(w);
    buildDescription(w);
    buildPanel(w);

    // The share data; the image is loaded now so a share can carry it.
    const QJsonObject shareInfo = m_productInfo.value(QLatin1String("share")).toObject();
    m_share = new ui::ShareSheet(this);
    m_share->setShare(shareInfo);
    m_share->closesAfterChat = false;  // the sheet stays open after a chat share
}

void ProductInfoViewController::buildHeader(int w) {
    titlebg = new ui::ProductHeader(m_content);
    titlebg->setGeometry(0, 0, w, ui::ProductHeader::kHeight);
    titlebg->setProduct(m_productInfo);

    // The commission for the inputs, with the arrow of its breakdown.
    QWidget* band = ui::theme::filledView(m_content, QStringLiteral("commissionBand"), Qt::white);
    // Starts one below the header and is one shorter, so a thin strip of the page shows between
    // the two.
    band->setGeometry(0, kCommissionTop + 1, w, kCommissionHeight - 1);
    label(band, QStringLiteral("commissionTitle"), QStringLiteral("预计佣金"), 14, kRowText)
        ->setGeometry(15, 0, 80, kCommissionHeight - 1);
    yongjin = label(band, QStringLiteral("yongjin"), QString(), 20, ui::theme::kAccent);
    // At a width of 375 the amount runs from 95 to 320, and the arrow starts at 340, so a long
    // amount stays clear of it.
    yongjin->setGeometry(95, 0, w - 150, kCommissionHeight - 1);
    yongjin->setText(QStringLiteral("￥ ") +
                     QString::asprintf("%.2f", core::loaninput::leadingNumber(
                                                   core::jsonText(m_productInfo, "money"))));
    downA = new QLabel(band);
    downA->setObjectName(QStringLiteral("downA"));
    downA->setPixmap(arrowImage());
    downA->setGeometry(w - 35, (kCommissionHeight - 16) / 2, 16, 16);
    downA->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::accessible::setDecorative(downA);  // the button says whether it is open
    // Covers the whole band and is made after the labels and the arrow, so it lies above them and
    // takes the tap wherever the band is touched; its transparent background lets them show
    // through.
    yongjinButton = new QPushButton(band);
    yongjinButton->setObjectName(QStringLiteral("yongjinButton"));
    yongjinButton->setAccessibleName(QStringLiteral("佣金明细"));
    yongjinButton->setFlat(true);
    yongjinButton->setStyleSheet(
        QStringLiteral("QPushButton { border: 0; background: transparent; }"));
    yongjinButton->setGeometry(band->rect());
    platform::accessible::setExpanded(yongjinButton, false);
    connect(yongjinButton, &QPushButton::clicked, this, [this] { yongjinInfo(); });
}

// Creates the views without placing them, since the places depend on which rates the product has,
// and setStartingValues settles that later.
void ProductInfoViewController::buildCalculator(int w) {
    productinfobg = ui::theme::filledView(m_content, QStringLiteral("productinfobg"), Qt::white);
    moneyT =
        label(productinfobg, QStringLiteral("moneyT"), QStringLiteral("贷款金额"), 13, kRowText);
    moneyD = ui::form::roundedField(productinfobg, QStringLiteral("moneyD"),
                                    QStringLiteral("贷款金额"), QStringLiteral("万"));
    timeT = label(productinfobg, QStringLiteral("timeT"), QStringLiteral("贷款期限"), 13, kRowText);
    timeD = ui::form::roundedField(
        productinfobg, QStringLiteral("timeD"), QStringLiteral("贷款期限"), QString(),
        platform::imageNamed(QStringLiteral("select"))
            .scaled(14, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui::form::showChoiceOnly(timeD);  // its tap control over it is the stop
    cpT = label(productinfobg, QStringLiteral("cpT"), QStringLiteral("成单利率"), 13, kRowText);
    cpD = ui::form::roundedField(productinfobg, QStringLiteral("cpD"), QStringLiteral("成单利率"),
                                 QStringLiteral("%"));
    serviceT =
        label(productinfobg, QStringLiteral("serviceT"), QStringLiteral("手续费率"), 13, kRowText);
    serviceD = ui::form::roundedField(productinfobg, QStringLiteral("serviceD"),
                                      QStringLiteral("手续费率"), QStringLiteral("%"));
    // The term field is left out: it is chosen from the picker and not typed, so it needs neither
    // the keyboard bar nor the editing signals.
    for (platform::TextField* f : {moneyD, cpD, serviceD}) {
        m_keyboardBar->attach(f);
        connect(f, &platform::TextField::editingDidBegin, this, [this, f] { fieldBegan(f); });
        connect(f, &platform::TextField::editingDidEnd, this, [this, f] { fieldEnded(f); });
        connect(f, &QLineEdit::returnPressed, this, [this] { resignKeyboard(); });
    }
    // Taps on the term field open its picker.
    m_termTap = new QWidget(productinfobg);
    m_termTap->setObjectName(QStringLiteral("timeTap"));
    m_termTap->setProperty("tag", kTermTapTag);
    connect(platform::TapRecognizer::attachControl(m_termTap), &platform::TapRecognizer::tapped,
            this, [this] { Actiondo(); });
    ui::form::captionChoice(m_termTap, timeT->text(), timeD);
    QWidget::setTabOrder(moneyD, m_termTap);  // in the order the values are drawn

    askButton =
        outlinedButton(productinfobg, QStringLiteral("askButton"), QStringLiteral("咨询客服"));
    comfirBtn =
        outlinedButton(productinfobg, QStringLiteral("comfirBtn"), QStringLiteral("立即申请"));
    // A tap keeps the field being edited as it is (an emptied amount is checked as empty); Tab
    // still reaches them.
    askButton->setFocusPolicy(Qt::TabFocus);
    comfirBtn->setFocusPolicy(Qt::TabFocus);
    connect(askButton, &QPushButton::clicked, this, [this] { askButtonAction(); });
    connect(comfirBtn, &QPushButton::clicked, this, [this] { buyProduct(); });
    downLine = ui::theme::filledView(m_content, QStringLiteral("downLine"),
                                     ui::theme::hex(ui::theme::kBorder));
    Q_UNUSED(w);
}

// Fills the fields and the kept values from the same numbers, so that what is sent agrees with
// what is shown before anything is edited. It ends with a snapshot to which a failed calculation
// can return.
void ProductInfoViewController::setStartingValues() {
    using namespace core::loaninput;
    m_minrange = wanFromCents(core::jsonText(m_productInfo, "minrange"));
    m_maxrange = wanFromCents(core::jsonText(m_productInfo, "maxrange"));
    m_iMoney = moneyParam(m_minrange);
    m_termRange = productTermRange(m_productInfo);
    const int minTerm = m_termRange.min;
    m_iTime = QString::number(minTerm);
    moneyD->setText(amountText(m_minrange));
    m_unit = termUnit(core::jsonText(m_productInfo, "loantype"));
    // The number and its unit are shown as one text, while m_iTime keeps the bare number. A term
    // of 12 thus shows as 12 followed by the unit, but 12 alone is sent.
    timeD->setText(QString::number(minTerm) + m_unit);
    m_timeArr = termRows(m_termRange, m_unit);

    // The value "1" means that the product goes without this rate; with other values the rate is
    // shown.
    const bool noCp = core::jsonText(m_productInfo, "iscp") == QLatin1String("1");
    const bool noScp = core::jsonText(m_productInfo, "isservice") == QLatin1String("1");
    cpT->setVisible(!noCp);
    cpD->setVisible(!noCp);
    serviceT->setVisible(!noScp);
    serviceD->setVisible(!noScp);
    // The field stays empty and shows the lowest rate as its placeholder, while the kept rate
    // already holds that value. A calculation for a changed amount or term can therefore run
    // before a rate is typed, but buyProduct still asks for one. A hidden rate leaves its kept
    // value and minimum untouched.
    if (!noCp) {
        m_iCp = core::jsonText(m_productInfo, "cp");
        m_minCP = leadingNumber(m_iCp);
        cpD->setPlaceholderText(QStringLiteral("最低") + m_iCp);
    }
    if (!noScp) {
        m_iScp = core::jsonText(m_productInfo, "scp");
        m_minSCP = leadingNumber(m_iScp);
        serviceD->setPlaceholderText(QStringLiteral("最低") + m_iScp);
    }
    // Comes last because it records the kept values and the field texts together; taken earlier it
    // would store half-filled ones.
    keepCalculated();  // the record's commission is for these
}

void ProductInfoViewController::layOutCalculator(int w) {
    // isHidden tells whether the rate itself was switched off. isVisible would also be false while
    // the page around it is not on screen yet, as it is during loading, and would make both rates
    // look absent.
    const bool noRates = cpD->isHidden() && serviceD->isHidden();
    const int height = noRates ? kCalculatorHeightWithoutRates : kCalculatorHeight;
    productinfobg->setGeometry(0, kCalculatorTop, w, height);
    // At a width of 375 half is 187: the amount field runs from 78 to 177, the term's caption
    // starts at 192 and its field runs from 255 to 359.
    const int half = w / 2;
    moneyT->setGeometry(15, 20, 60, 30);
    moneyD->setGeometry(78, 20, half - 88, 30);
    timeT->setGeometry(half + 5, 20, 60, 30);
    timeD->setGeometry(half + 68, 20, half - 83, 30);
    // The tap control takes exactly the term field's rectangle and lies on top, so a touch reaches
    // it and not the field. It has to follow when the field is moved.
    m_termTap->setGeometry(timeD->geometry());
    m_termTap->raise();
    // With only the service-fee rate it stands in the left column.
    const bool serviceLeft = cpD->isHidden() && !serviceD->isHidden();
    cpT->setGeometry(15, 70, 60, 30);
    cpD->setGeometry(78, 70, half - 88, 30);
    serviceT->setGeometry(serviceLeft ? 15 : half + 5, 70, 60, 30);
    serviceD->setGeometry(serviceLeft ? 78 : half + 68, 70, serviceLeft ? half - 88 : half - 83,
                          30);
    for (QLineEdit* f : {moneyD, timeD, cpD, serviceD}) {
        ui::form::placeRoundedFieldUnit(f);
    }
    // Without rates the row at 70 is empty, so the buttons move up from 125 to 80 and the whole
    // area is given its smaller height.
    const int buttonsTop = noRates ? 80 : 125;
    askButton->setGeometry(30, buttonsTop, (w - 70) / 2, 40);
    comfirBtn->setGeometry(30 + (w - 70) / 2 + 10, buttonsTop, (w - 80) / 2, 40);
    downLine->setGeometry(0, kCalculatorTop + height, w, 1);
}

void ProductInfoViewController::buildDescription(int w) {
    downView = new QWidget(m_content);
    downView->setObjectName(QStringLiteral("downView"));
    // The line is one high, so the bottom of its rectangle equals its own y, and the description
    // starts 9 below that.
    const int top = downLine->geometry().bottom() + 9;
    const int screenHeight = platform::Device::screenSize().height();
    downView->setGeometry(0, top, w, screenHeight);
    ui::theme::filledView(downView, QStringLiteral("webTopLine"),
                          ui::theme::hex(ui::theme::kBorder))
        ->setGeometry(0, 0, w, 1);
    // Room for the start, with 20 to spare below the description's top; the measured height
    // replaces it later.
    setContentHeight(qMax(kStartHeight, top + 20));
    // The engine starts here, when a detail opens; a page that cannot load stays empty.
    const QUrl url(core::jsonText(m_productInfo, "htmlurl"));
    m_webView = ui::PlainWebView::create(downView);
    // The calculator and the panel work without the description, so the page carries on with an
    // empty area here.
    if (!m_webView) {
        return;
    }
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setGeometry(0, 1, w, screenHeight);
    // The web view grows to the full height of its document, so that the page scrolls as one piece
    // instead of scrolling inside a scrolling area. For a measured height of 800 the container
    // becomes 802, one for the line above and one for the line at 801 below, and the page ends 820
    // below the container's top.
    connect(m_webView, &ui::PlainWebView::contentHeightMeasured, this, [this, w](int height) {
        m_webView->resize(w, height);
        downView->resize(w, height + 2);
        ui::theme::filledView(downView, QStringLiteral("webBottomLine"),
                              ui::theme::hex(ui::theme::kBorder))
            ->setGeometry(0, height + 1, w, 1);
        setContentHeight(downView->y() + height + 20);
    });
    // Loading starts after the signal is connected, so the first measurement cannot be missed.
    if (!url.isEmpty()) {
        m_webView->loadUrl(url);
    }
}

// The scroll area does not resize its content, so this height alone sets how far the page scrolls;
// the width stays as viewDidLoad set it.
void ProductInfoViewController::setContentHeight(int height) {
    m_content->resize(m_content->width(), height);
}

// The panel belongs to the controller and not to the scrolled content, so it does not move with
// the page; setPanelOpen works out its place again at each opening.
void ProductInfoViewController::buildPanel(int w) {
    const int top = kCommissionTop + kCommissionHeight;
    yongjinPanel = new QWidget(this);
    yongjinPanel->setObjectName(QStringLiteral("yongjinPanel"));
    yongjinPanel->setGeometry(0, top, w, qMax(0, platform::Device::screenSize().height() - top));
    setPanelShade(0.5);
    yongjinPanel->setAttribute(Qt::WA_StyledBackground);
    yongjinPanel->installEventFilter(this);
    yongjinPanel->hide();

    m_panelGroup = ui::theme::filledView(yongjinPanel, QStringLiteral("panelGroup"), Qt::white);
    ui::theme::filledView(m_panelGroup, QStringLiteral("panelBand"), ui::theme::hex(kBandColour))
        ->setGeometry(0, 0, w, kPanelBand);
    const QJsonArray details = m_productInfo.value(QLatin1String("rebatedetail")).toArray();
    // The number of rows is fixed here by the record. A later calculation rewrites their texts,
    // and entries beyond these rows are dropped.
    for (int i = 0; i < details.size(); ++i) {
        const QJsonObject entry = details.at(i).toObject();
        QWidget* row =
            ui::theme::filledView(m_panelGroup, QStringLiteral("panelRow%1").arg(i), Qt::white);
        // Rows follow the band without gaps: the row at index 2 starts at 30 + 2 * 50 = 130, and
        // three rows make the group 180 high.
        row->setGeometry(0, kPanelBand + i * kPanelRow, w, kPanelRow);
        platform::PlainLabel* title = label(row, QStringLiteral("panelTitle%1").arg(i),
                                            core::jsonText(entry, "title"), 14, kRowText);
        title->setProperty("tag", kPanelTitleTag + i);
        title->setGeometry(15, 0, w / 2 - 15, kPanelRow);
        platform::PlainLabel* value =
            label(row, QStringLiteral("panelValue%1").arg(i),
                  core::jsonText(entry, "money") + core::jsonText(entry, "unit"), 14, kRowText);
        value->setProperty("tag", kPanelValueTag + i);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setGeometry(w / 2, 0, w / 2 - 15, kPanelRow);
        // Hairlines between rows, indented except at the ends.
        ui::theme::filledView(row, QStringLiteral("rowLine"), ui::theme::hex(ui::theme::kBorder))
            ->setGeometry(i == 0 ? 0 : 15, 0, w, 1);
        // Rows are appended in the order of their index, on which panelLabel relies.
        m_panelRows.append(row);
    }
    m_panelGroup->setGeometry(0, 0, w, kPanelBand + int(details.size()) * kPanelRow);
}

// Turns a tag back into a row and a kind: kPanelTitleTag + 2 gives the title in the row at index
// 2. Tags outside the title range are taken as value tags. An index without a row yields null,
// which callers use to notice that the rows have run out. Titles must stay fewer than the distance
// between the two tag bases, or their tags would be read as values.
platform::PlainLabel* ProductInfoViewController::panelLabel(int tag) const {
    const bool title = tag >= kPanelTitleTag && tag < kPanelValueTag;
    const int index = title ? tag - kPanelTitleTag : tag - kPanelValueTag;
    QWidget* row = m_panelRows.value(index);
    if (!row) {
        return nullptr;
    }
    return row->findChild<platform::PlainLabel*>(
        (title ? QStringLiteral("panelTitle%1") : QStringLiteral("panelValue%1")).arg(index));
}

void ProductInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize may come before viewDidLoad has made the scroll area. The content keeps the width
    // taken from the screen at loading.
    if (scrollView) {
        scrollView->setGeometry(rect());
    }
}

void ProductInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void ProductInfoViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void ProductInfoViewController::yongjinInfo() {
    setPanelOpen(!m_isShowPanel);
}

// The rule names the panel, so the shade is not passed on to the rows inside it; it therefore
// depends on the object name set in buildPanel. The strength is held between 0 and 1.
void ProductInfoViewController::setPanelShade(qreal alpha) {
    yongjinPanel->setStyleSheet(
        QStringLiteral("#yongjinPanel { background: %1; }")
            .arg(ui::theme::css(ui::theme::kBlack, qBound(0.0, alpha, 1.0))));
}

// The rows slide down from above the panel, then the panel darkens; closing clears it while the
// rows slide back up. A tap while it moves waits for the move to end.
void ProductInfoViewController::setPanelOpen(bool open) {
    // A request during a move is dropped, not queued, and so is one for the state already reached.
    // The two animations therefore never work against each other on the same views.
    if (m_panelMoving || open == m_isShowPanel) {
        return;
    }
    m_panelMoving = true;
    const int rowsHeight = m_panelGroup->height();
    const QPixmap arrow = arrowImage();
    const QPixmap turned = arrow.transformed(QTransform().rotate(180));
    QPointer<ProductInfoViewController> self(this);
    if (open) {
        // Right under the commission, wherever the page was scrolled to.
        const int top =
            kCommissionTop + kCommissionHeight - scrollView->verticalScrollBar()->value();
        yongjinPanel->setGeometry(0, qMax(0, top), width(), qMax(0, height() - qMax(0, top)));
        setPanelShade(0);
        // The rows wait just above the panel's top edge, where the panel clips them, so they seem
        // to come out from under the commission.
        m_panelGroup->move(0, -rowsHeight);
        yongjinPanel->show();
        yongjinPanel->raise();
        // The page holds still while the breakdown is open, and the keys stay with its bar: the
        // fields under it are out of reach.
        scrollView->verticalScrollBar()->setEnabled(false);
        m_panelKeys = new platform::KeyScope(
            {yongjinButton}, [this] { setPanelOpen(false); }, this);
        // Nor does a reader find them where the breakdown's rows are read.
        setCalculatorCovered(true);
        platform::accessible::setExpanded(yongjinButton, true);
        platform::Animation::run(
            kPanelMoveMs, this,
            [self, rowsHeight, turned](qreal t) {
                // For rows 180 high this runs from -180 through -90 at half time to 0. The arrow
                // turns at the halfway point.
                self->m_panelGroup->move(0, int(-rowsHeight * (1 - t)));
                if (t >= 0.5) {
                    self->downA->setPixmap(turned);
                }
            },
            [self] {
                // The panel counts as open once the rows have arrived, but m_panelMoving stays set
                // until the darkening ends, so a touch in between does not close it yet.
                self->m_isShowPanel = true;
                platform::Animation::run(
                    kPanelMoveMs, self, [self](qreal t) { self->setPanelShade(0.5 * t); },
                    [self] { self->m_panelMoving = false; });
            });
        return;
    }
    // Escape from the key scope may be what brought us here, through the scope's own callback;
    // deleting it outright would destroy it while that callback is still running.
    if (m_panelKeys) {
        m_panelKeys->deleteLater();
    }
    // The calculator is given back to the reader as soon as closing begins, while the page's
    // scrolling returns when the move has ended.
    setCalculatorCovered(false);
    platform::accessible::setExpanded(yongjinButton, false);
    platform::Animation::run(
        kPanelMoveMs, this,
        [self, rowsHeight, arrow](qreal t) {
            // Unlike the opening, fading and sliding share one run, so closing takes half the
            // time: halfway through, the shade is 0.25 and the rows are half out of sight.
            self->setPanelShade(0.5 * (1 - t));
            self->m_panelGroup->move(0, int(-rowsHeight * t));
            if (t >= 0.5) {
                self->downA->setPixmap(arrow);
            }
        },
        [self] {
            self->m_isShowPanel = false;
            self->m_panelMoving = false;
            self->yongjinPanel->hide();
            self->scrollView->verticalScrollBar()->setEnabled(true);
        });
}

// Covers what lies below the commission band. The band itself stays readable, since its button
// closes the breakdown again.
void ProductInfoViewController::setCalculatorCovered(bool covered) {
    for (QWidget* view : {productinfobg, downLine, downView}) {
        platform::setCoveredForReader(view, covered);
    }
}

// Watches the page's content and the panel, on which viewDidLoad and buildPanel install it. A
// press accepted by a child, such as a button, does not arrive here, so those taps keep the edit
// and the panel as they are. The press is passed on afterwards.
bool ProductInfoViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_content || watched == yongjinPanel)) {
        // A touch on the page ends editing and closes the breakdown.
        resignKeyboard();
        if (m_isShowPanel) {
            setPanelOpen(false);
        }
    }
    return platform::ViewController::eventFilter(watched, event);
}

void ProductInfoViewController::mousePressEvent(QMouseEvent* event) {
    resignKeyboard();
    platform::ViewController::mousePressEvent(event);
}

void ProductInfoViewController::resignKeyboard() {
    m_keyboardBar->resignKeyboard();
    // fieldEnded clears m_editing, so this second step runs only when the bar's call has not ended
    // the edit already.
    if (m_editing) {
        platform::resignEditing(m_editing);
    }
}

void ProductInfoViewController::fieldBegan(QLineEdit* field) {
    m_editing = field;
    if (field == moneyD) {
        m_amountEntry.began(moneyD);  // the amount is typed afresh
    }
    // Near the top of the page the keyboard would cover the calculator: the screen moves up
    // until its top is 80 points above the scrolled offset (it rests under the 64-point bar).
    const int offset = scrollView->verticalScrollBar()->value();
    // With the 80 and 64 points named above, an offset of 30 gives 30 - 80 - 64 = -114. From an
    // offset of 80 on, the screen stays where it is.
    if (offset < kKeyboardScrollLimit) {
        ui::form::slideForKeyboard(this, offset - kKeyboardScrollLimit - kBarHeight);
    }
}

void ProductInfoViewController::fieldEnded(QLineEdit* field) {
    if (m_editing != field) {
        return;  // ended already
    }
    // Cleared before the value is checked, so a second end signal for the same field returns above
    // and cannot start another calculation.
    m_editing = nullptr;
    ui::form::slideForKeyboard(this, 0);
    if (field == moneyD) {
        if (!m_amountEntry.unchanged(moneyD)) {  // one Tab passed by keeps its amount
            moneyEnded();
        }
    } else {
        rateEnded(field);
    }
}

// Editing ends first, so the keyboard is gone before the sheet covers the page.
void ProductInfoViewController::shareClick() {
    resignKeyboard();
    m_share->showMask(true);
}

// The card describes the product from its record; the amount, term and rates entered in the
// calculator are not part of it.
void ProductInfoViewController::askButtonAction() {
    kits::supportchat::GoodsCard card;
    card.goodsType = QStringLiteral("3");
    card.clientGoodsType = QStringLiteral("2");
    card.id = core::jsonText(m_productInfo, "productnum");
    card.link = core::jsonText(m_productInfo, "htmlurl");
    card.image = core::jsonText(m_productInfo, "logo");
    card.title =
        core::jsonText(m_productInfo, "title") + u' ' + core::jsonText(m_productInfo, "catbigname");
    card.price = core::jsonText(m_productInfo, "cpname") + u' ' +
                 core::jsonText(m_productInfo, "product_cp");
    kits::supportchat::SupportChatOptions options;
    // A record without "kefu" gives an empty object here, so the lookup still runs and finds no
    // team.
    options.groupId =
        core::jsonText(m_productInfo.value(QLatin1String("kefu")).toObject(), "kf_team_code");
    options.agentId = QString();
    options.singleFlag = QStringLiteral("0");
    options.pushMode = true;
    options.userImage = core::jsonText(core::Session::shared().userInfo, "avatar");
    options.goods = card;
    ui::SupportChatEntry::open(this, options);
}

// Login comes first, then the fields in the order they are drawn; the first one missing raises its
// alert and ends the attempt, so one message shows at a time.
void ProductInfoViewController::buyProduct() {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    if (moneyD->text().isEmpty()) {
        ui::form::alert(QStringLiteral("请输入贷款金额"), nullptr);
        return;
    }
    if (timeD->text().isEmpty()) {
        ui::form::alert(QStringLiteral("请选择贷款期限"), nullptr);
        return;
    }
    // Uses the same flags that hid the fields, so a rate the product does not have is not asked
    // for. A placeholder does not count as text: the lowest rate has to be typed even though it is
    // already kept.
    if (core::jsonText(m_productInfo, "iscp") != QLatin1String("1") && cpD->text().isEmpty()) {
        ui::form::alert(QStringLiteral("请输入成单利率"), nullptr);
        return;
    }
    if (core::jsonText(m_productInfo, "isservice") != QLatin1String("1") &&
        serviceD->text().isEmpty()) {
        ui::form::alert(QStringLiteral("请输入手续费率"), nullptr);
        return;
    }
    // The kept values go on and not the field texts, which may carry a unit as the term does. The
    // keys are the ones calculate sends, so the application is made for the same inputs as the
    // commission.
    const QJsonObject param{
        {QStringLiteral("i_money"), m_iMoney},
        {QStringLiteral("i_deadline"), m_iTime},
        {QStringLiteral("cp"), m_iCp},
        {QStringLiteral("scp"), m_iScp},
        {QStringLiteral("productnum"), core::jsonText(m_productInfo, "productnum")}};
    platform::ViewController* apply = ui::routes::applyProduct(param, m_productInfo);
    if (apply) {
        apply->setTitle(QStringLiteral("补充资料"));
    }
    ui::ScreenPush::push(this, apply, ui::ScreenPush::backTitled(QStringLiteral(" ")));
}

}  // namespace products
