/*
 * Shows one order as a page: a commission bar with a fold-out breakdown, a row of progress steps,
 * the product with its terms, photo groups and two bottom buttons. viewDidLoad() builds all of it
 * from m_orderInfo, so the record has to be there first; layoutViews() then fits the outer parts
 * to the page's size. The static helpers turn a record into texts and layout choices, and both the
 * first build and showRecord() use them. A page marked with m_readAgainWhenShown asks for its
 * record on appearing and passes the answer to showRecord().
 */
#include "orders/OrderInfoViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QtMath>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "kits/analytics/Analytics.h"
#include "platform/AccessibleRole.h"
#include "platform/Animation.h"
#include "platform/AttributedLabel.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/KeyScope.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/PhotoGroupViewer.h"
#include "ui/ProductHeader.h"
#include "ui/StackScreens.h"
#include "ui/Theme.h"
#include "ui/Views.h"

namespace orders {

namespace {

constexpr quint32 kDarkGrey = ui::theme::kTitleText;
constexpr quint32 kStepAhead = ui::theme::kStepGold;
constexpr quint32 kBreakdownStrip = ui::theme::kPanelGrey;
constexpr quint32 kCancelledBand = ui::theme::kCancelledGrey;
constexpr int kAnimationMs = 250;

// The line's first four characters in grey, then purple from the fifth up to end (exclusive).
QList<platform::AttributedLabel::Run> lineRuns(const QString& text, qsizetype end) {
    using Run = platform::AttributedLabel::Run;
    const QFont font = ui::theme::font(14);
    const QColor grey = ui::theme::hex(kDarkGrey);
    const QColor purple = ui::theme::hex(ui::theme::kAccent);
    // Every caller's text opens with a four-character caption such as "贷款金额", so the lower bound
    // cannot exceed the text's length, which qBound requires.
    end = qBound(qsizetype(4), end, text.size());
    QList<Run> runs{Run{text.left(4), font, grey}, Run{text.mid(4, end - 4), font, purple}};
    // Only the amount line gets this third run: its caller stops one character short to leave the
    // closing "万" grey.
    if (end < text.size()) {
        runs.append(Run{text.mid(end), font, grey});
    }
    return runs;
}

platform::AttributedLabel* lineLabel(QWidget* parent, const QString& name) {
    auto* l = new platform::AttributedLabel(parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

OrderInfoViewController::OrderInfoViewController(QWidget* parent)
    : platform::ViewController(parent), m_edit(this) {
    setObjectName(QStringLiteral("OrderInfoViewController"));
    setHidesBottomBarWhenPushed(true);
}

// Deleting a null pointer does nothing, so a page that never opened the viewer or the menu needs
// no check.
OrderInfoViewController::~OrderInfoViewController() {
    // The viewer and the menu live on the window: they leave with the page.
    delete m_viewer.data();
    delete m_sheet.data();
}

// m_hasFlag records that a flag was given, whatever its text. viewDidLoad() reads it to choose the
// back button, so the flag has to be set before the view loads.
void OrderInfoViewController::setFlag(const QString& flag) {
    m_flag = flag;
    m_hasFlag = true;
}

// A million units of "i_money" make one 万: "30000000" becomes 30.00 before the number is
// formatted. The text has to end in "万", because the callers of lineRuns() count that last
// character off.
QString OrderInfoViewController::amountText(const QJsonObject& order) {
    const double wan = core::loaninput::leadingNumber(core::jsonText(order, "i_money")) / 1000000.0;
    return QStringLiteral("贷款金额  %1 万")
        .arg(core::Global::countNumAndChangeformat(QString::asprintf("%.2f", wan)));
}

QString OrderInfoViewController::termText(const QJsonObject& order) {
    return QStringLiteral("贷款期限  %1 %2")
        .arg(core::jsonText(order, "i_deadline"),
             core::loaninput::termUnit(core::jsonText(order, "loantype")));
}

// The last "%" has no digit after it, so arg() leaves it as it stands: a rate of "1.5" reads "成单利率
// 1.5 %". Both values go into one arg() call, so a "%1" inside the first could not be replaced by
// the second.
QString OrderInfoViewController::rateText(const QString& title, const QString& rate) {
    return QStringLiteral("%1  %2 %").arg(title, rate);
}

// "money" is printed as it comes, without the division amountText() does: "1234.5" gives "￥
// 1234.50".
QString OrderInfoViewController::commissionText(const QJsonObject& order) {
    return QStringLiteral("￥ ") + QString::asprintf("%.2f", core::loaninput::leadingNumber(
                                                                 core::jsonText(order, "money")));
}

// The two fields switch a rate off, not on: "iscp" "1" hides the deal rate and "isservice" "1"
// hides the fee rate. Any other text leaves the rate showing.
OrderInfoViewController::RateLayout OrderInfoViewController::rateLayout(const QJsonObject& order) {
    const bool noCp = core::jsonText(order, "iscp") == QLatin1String("1");
    const bool noScp = core::jsonText(order, "isservice") == QLatin1String("1");
    if (noCp && noScp) {
        return RateLayout::None;
    }
    if (noCp) {
        return RateLayout::FeeOnly;
    }
    return noScp ? RateLayout::DealOnly : RateLayout::Both;
}

int OrderInfoViewController::stepIndex(const QJsonObject& order) {
    // A missing or unreadable "proccess" counts as 0: no step lit.
    const int proccess = core::loaninput::leadingInteger(core::jsonText(order, "proccess"));
    // Whole tens count and the remainder is dropped: 10 gives 0, 35 gives 2, 60 gives 5, and 0
    // gives -1.
    return proccess / 10 - 1;
}

// In the order stepIndex() counts. buildSteps() reads one title for each of the kStepCount steps,
// so the list and that constant have to change together.
QStringList OrderInfoViewController::stepTitles() {
    return {QStringLiteral("提交申请"), QStringLiteral("资料审核"), QStringLiteral("银行审批"),
            QStringLiteral("签约"),     QStringLiteral("放款"),     QStringLiteral("完成")};
}

// The order of the build calls matters: the breakdown goes into the panel buildCommission() makes,
// and the photo groups start under the product view, whose height is final only after
// buildProduct().
void OrderInfoViewController::viewDidLoad() {
    // A page that was given a flag replaces the usual back button with one that runs backAction().
    if (m_hasFlag) {
        auto* back = new platform::BarButtonItem(QStringLiteral("返回"));
        back->setObjectName(QStringLiteral("backButton"));
        connect(back, &platform::BarButtonItem::triggered, this, [this] { backAction(); });
        navigationItem()->setLeftBarButtonItem(back);
    }
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::theme::hex(ui::theme::kBackground));
    setPalette(palette);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size given to it by hand, here and in rebuildPhotoGroups(); the scroll
    // area does not stretch it.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_content->setAutoFillBackground(true);
    m_content->setPalette(palette);

    buildCommission();
    buildSteps(m_content);
    buildProduct(m_content, kStepsHeight + 10);
    const int height = buildPhotoGroups(m_content, m_productView->geometry().bottom() + 1 + 10);
    m_content->resize(platform::Device::screenSize().width(), height);
    // The scroll area owns the content from here on and deletes it with itself.
    m_scrollView->setWidget(m_content);
    buildBottom();
    buildItemGp();
    m_bar->raise();
    // The panel is raised last, so an open breakdown covers the page and the bottom buttons.
    m_yongjinPanel->raise();

    // Stricter than the menu: this button needs "isedit" to be exactly "1", while isEditable()
    // refuses only "0". An order with some other value can still be edited from the menu.
    if (core::jsonText(m_orderInfo, "isedit") == QLatin1String("1") && isEditable(m_orderInfo)) {
        auto* edit = new platform::BarButtonItem(QStringLiteral("修改"));
        edit->setObjectName(QStringLiteral("editButton"));
        connect(edit, &platform::BarButtonItem::triggered, this, [this] { orderEidt(); });
        navigationItem()->setRightBarButtonItem(edit);
    }
    setStatus(stepIndex(m_orderInfo));
    // A light-grey hairline under the navigation bar.
    QWidget* top =
        ui::theme::filledView(this, QStringLiteral("topLine"), ui::theme::hex(ui::theme::kTopLine));
    top->setGeometry(0, 0, platform::Device::screenSize().width(), 1);
    // The hairline lies over the commission bar's top row of pixels; presses there go through to
    // the bar.
    top->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutViews();
    // A cancelled or refused order shows so from the start.
    if (core::loaninput::leadingNumber(core::jsonText(m_orderInfo, "status")) < 0) {
        // Comes after the build because it hides the step widgets and puts its banner in the
        // cancel view.
        setJinDu();
    }
}

// Builds the bar and the empty, hidden panel under it. buildItemGp() fills the panel and
// yongjinInfo() opens and closes it.
void OrderInfoViewController::buildCommission() {
    const int w = platform::Device::screenSize().width();
    m_bar = ui::theme::filledView(this, QStringLiteral("yongjinBar"),
                                  ui::theme::hex(ui::theme::kAccent));
    m_bar->setGeometry(0, 0, w, kBarHeight);
    QLabel* caption =
        ui::views::label(m_bar, QStringLiteral("yongjinTitle"), QString(), 13, Qt::white);
    caption->setText(QStringLiteral("预计佣金(元)"));
    caption->setGeometry(15, 12, 200, 20);
    m_yongjin = ui::views::label(m_bar, QStringLiteral("yongjin"), QString(), 28, Qt::white);
    m_yongjin->setText(commissionText(m_orderInfo));
    m_yongjin->setGeometry(15, 36, w - 90, 44);
    m_downA =
        ui::views::label(m_bar, QStringLiteral("downA"), QString(), 16, Qt::white, Qt::AlignCenter);
    m_downA->setText(QStringLiteral("▼"));
    m_downA->setGeometry(w - 48, 42, 32, 32);
    platform::accessible::setDecorative(m_downA);
    auto* toggle = new QPushButton(m_bar);
    toggle->setObjectName(QStringLiteral("yongjinButton"));
    toggle->setAccessibleName(QStringLiteral("佣金明细"));
    toggle->setFlat(true);
    toggle->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 0; }"));
    // Made after the labels and as large as the bar, the transparent button lies on top of them,
    // so a click anywhere on the bar toggles the breakdown.
    toggle->setGeometry(0, 0, w, kBarHeight);
    connect(toggle, &QPushButton::clicked, this, [this] { yongjinInfo(); });
    platform::accessible::setExpanded(toggle, false);  // what the arrow shows, told
    m_yongjinToggle = toggle;

    m_yongjinPanel = new QWidget(this);
    m_yongjinPanel->setObjectName(QStringLiteral("yongjinPanel"));
    m_yongjinPanel->setAttribute(Qt::WA_StyledBackground);
    // The "#yongjinPanel" selector keeps the background to the panel itself; without it the style
    // would spread to the widgets inside.
    m_yongjinPanel->setStyleSheet(QStringLiteral("#yongjinPanel { background: transparent; }"));
    // Hidden while closed: even transparent, it would lie over the page and keep clicks from what
    // is below.
    m_yongjinPanel->hide();
}

// Fills the breakdown: a strip with the order number, then one row for each "moneydetail" entry.
// Without entries only the strip remains.
void OrderInfoViewController::buildItemGp() {
    const int w = platform::Device::screenSize().width();
    const QJsonArray details = m_orderInfo.value(QLatin1String("show"))
                                   .toObject()
                                   .value(QLatin1String("moneydetail"))
                                   .toArray();
    m_itemGp = new QWidget(m_yongjinPanel);
    m_itemGp->setObjectName(QStringLiteral("itemGp"));
    m_itemGp->setAutoFillBackground(true);
    QWidget* strip = ui::theme::filledView(m_itemGp, QStringLiteral("orderNumber"),
                                           ui::theme::hex(kBreakdownStrip));
    strip->setGeometry(0, 0, w, 30);
    QLabel* number = ui::views::label(strip, QStringLiteral("orderidLabel"), QString(), 12,
                                      Qt::black, Qt::AlignCenter);
    number->setText(QStringLiteral("订单编号") + core::jsonText(m_orderInfo, "orderid"));
    number->setGeometry(15, 0, w - 30, 30);
    for (int i = 0; i < details.size(); ++i) {
        const QJsonObject entry = details.at(i).toObject();
        QWidget* row =
            ui::theme::filledView(m_itemGp, QStringLiteral("moneydetail%1").arg(i), Qt::white);
        row->setGeometry(0, 30 + 50 * i, w, 50);
        QLabel* title = ui::views::label(row, QStringLiteral("title"), QString(), 14,
                                         ui::theme::hex(kDarkGrey));
        title->setText(core::jsonText(entry, "title"));
        title->setGeometry(15, 14, 130, 21);
        QLabel* content =
            ui::views::label(row, QStringLiteral("content"), QString(), 14,
                             ui::theme::hex(kDarkGrey), Qt::AlignRight | Qt::AlignVCenter);
        content->setText(core::jsonText(entry, "content"));
        content->setGeometry(95, 14, w - 95 - 15, 21);
        // The last row's line runs the full width to close the list; the others start 15 in, level
        // with the titles.
        const bool last = i == details.size() - 1;
        ui::views::picture(row, QStringLiteral("line"), QStringLiteral("qx_app_line_down"),
                           QRect(last ? 0 : 15, 49, last ? w : w - 15, 1));
    }
    const int height = 30 + 50 * int(details.size());
    // Parked just above the panel's top edge, where the panel clips it from sight. Three entries
    // make it 180 high at y -180, and yongjinInfo() slides it down to 0.
    m_itemGp->setGeometry(0, -height, w, height);
}

// Draws numbered circles with titles and joining lines, and over the same area the hidden band
// setJinDu() shows for a cancelled or refused order. Which circles are lit is left to setStatus().
void OrderInfoViewController::buildSteps(QWidget* content) {
    const int w = platform::Device::screenSize().width();
    m_stepsPanel = ui::theme::filledView(content, QStringLiteral("stepsPanel"), Qt::white);
    m_stepsPanel->setGeometry(0, 0, w, kStepsHeight);
    const QStringList titles = stepTitles();
    // One sixth of the width between the 15 margins for each step. With w at 390, s is 60 and the
    // circles start at 30, 90, 150 and so on.
    const int s = (w - 30) / 6;
    int x = (s - 30) / 2 + 15;
    for (int i = 0; i < kStepCount; ++i) {
        auto* marker = new QWidget(m_stepsPanel);
        marker->setObjectName(QStringLiteral("step%1").arg(i));
        marker->setGeometry(x, 16, 30, 30);
        auto* image = new QLabel(marker);
        image->setObjectName(QStringLiteral("stepImage%1").arg(i));
        image->setScaledContents(true);
        image->setGeometry(0, 0, 30, 30);
        QLabel* number = ui::views::label(marker, QStringLiteral("stepLabel%1").arg(i), QString(),
                                          13, Qt::white, Qt::AlignCenter);
        number->setText(QString::number(i + 1));
        number->setGeometry(0, 0, 30, 30);
        QLabel* title = ui::views::label(m_stepsPanel, QStringLiteral("stepTitle%1").arg(i),
                                         QString(), 12, ui::theme::hex(kDarkGrey), Qt::AlignCenter);
        title->setText(titles.at(i));
        // Centred on the circle's middle, x + 15, and as wide as the whole column, so neighbouring
        // titles meet without overlapping.
        title->setGeometry(x + 15 - s / 2, 54, s, 20);
        m_markers.append(marker);
        m_stepImages.append(image);
        m_stepLabels.append(number);
        m_stepTitles.append(title);
        if (i < kStepCount - 1) {
            QWidget* connector = ui::theme::filledView(
                m_stepsPanel, QStringLiteral("stepLine%1").arg(i), ui::theme::hex(kStepAhead));
            // Starts five past the circle and stops five before the next: with s at 60 and x at 30
            // it runs from 65 to 85, and the next circle begins at 90. On columns narrower than 40
            // the width stays at zero rather than going negative.
            connector->setGeometry(x + 15 + 20, 30, qMax(0, s - 40), 2);
            m_connectors.append(connector);
        }
        x += s;
    }
    m_cancelView = ui::theme::filledView(content, QStringLiteral("cancelView"),
                                         ui::theme::hex(kCancelledBand));
    m_cancelView->setGeometry(0, 0, w, kStepsHeight);
    m_cancelView->hide();
}

// Lights the circles up to and including k: 2 lights the first three, -1 lights none. The numbers
// turn white on lit circles and take the gold of the joining lines on the rest.
void OrderInfoViewController::setStatus(int k) {
    for (int i = 0; i < m_stepImages.size(); ++i) {
        const bool ahead = i > k;
        m_stepImages.at(i)->setPixmap(
            platform::imageNamed(ahead ? QStringLiteral("yuan2") : QStringLiteral("yuan1")));
        // Keeps the state readable on the widget, since the pixmap alone does not tell which
        // picture was set.
        m_stepImages.at(i)->setProperty("lit", !ahead);
        QPalette palette = m_stepLabels.at(i)->palette();
        palette.setColor(QPalette::WindowText,
                         ahead ? ui::theme::hex(kStepAhead) : QColor(Qt::white));
        m_stepLabels.at(i)->setPalette(palette);
    }
}

void OrderInfoViewController::buildProduct(QWidget* content, int top) {
    const int w = platform::Device::screenSize().width();
    m_productView = ui::theme::filledView(content, QStringLiteral("productView"), Qt::white);
    m_header = new ui::ProductHeader(m_productView);
    m_header->setObjectName(QStringLiteral("productHeader"));
    m_header->setGeometry(0, 0, w, ui::ProductHeader::kHeight);
    // The header takes a product's field names, so the order's "product_title" and "product_logo"
    // are passed on as "title" and "logo".
    m_header->setProduct(
        {{QStringLiteral("title"), core::jsonText(m_orderInfo, "product_title")},
         {QStringLiteral("logo"), core::jsonText(m_orderInfo, "product_logo")},
         {QStringLiteral("catbigname"), core::jsonText(m_orderInfo, "catbigname")},
         {QStringLiteral("cpname"), core::jsonText(m_orderInfo, "cpname")},
         {QStringLiteral("product_cp"), core::jsonText(m_orderInfo, "product_cp")}});
    const int column = (w - 30) / 2;
    const int firstRow = ui::ProductHeader::kHeight + 6;
    m_dkmoney = lineLabel(m_productView, QStringLiteral("dkmoney"));
    const QString amount = amountText(m_orderInfo);
    // Ending the purple one character early leaves the unit "万" grey.
    m_dkmoney->setRuns(lineRuns(amount, amount.size() - 1));
    m_dkmoney->setGeometry(15, firstRow, column, kRowHeight);
    m_dkmouth = lineLabel(m_productView, QStringLiteral("dkmouth"));
    const QString term = termText(m_orderInfo);
    m_dkmouth->setRuns(lineRuns(term, term.size()));
    m_dkmouth->setGeometry(15 + column, firstRow, column, kRowHeight);
    m_kdcp = lineLabel(m_productView, QStringLiteral("kdcp"));
    const QString cp = rateText(QStringLiteral("成单利率"), core::jsonText(m_orderInfo, "cp"));
    m_kdcp->setRuns(lineRuns(cp, cp.size()));
    m_kdcp->setGeometry(15, firstRow + kRowHeight, column, kRowHeight);
    m_kdscp = lineLabel(m_productView, QStringLiteral("kdscp"));
    const QString scp = rateText(QStringLiteral("手续费率"), core::jsonText(m_orderInfo, "scp"));
    // This line gets its place in applyRateLayout(), since that depends on whether the deal rate
    // is shown.
    m_kdscp->setRuns(lineRuns(scp, scp.size()));
    const int height = firstRow + 2 * kRowHeight + 8;
    m_productView->setGeometry(0, top, w, height);
    m_productViewLine = ui::theme::filledView(m_productView, QStringLiteral("productViewLine"),
                                              ui::theme::hex(ui::theme::kHairline));
    m_productViewLine->setGeometry(0, height - 1, w, 1);
    // Comes last because it may shorten the view and move the bottom line, both of which need
    // their full-height positions first.
    applyRateLayout();
}

// Shows the rates the order uses. With neither, the view loses the row they would have stood in.
// The cut is taken from the current height, so this runs once for each buildProduct(); a second
// run would cut another row.
void OrderInfoViewController::applyRateLayout() {
    const RateLayout layout = rateLayout(m_orderInfo);
    const bool noCp = layout == RateLayout::FeeOnly || layout == RateLayout::None;
    const bool noScp = layout == RateLayout::DealOnly || layout == RateLayout::None;
    m_kdcp->setVisible(!noCp);
    m_kdscp->setVisible(!noScp);
    if (noScp && noCp) {
        QRect frame = m_productView->geometry();
        frame.setHeight(frame.height() - kRowHeight);
        m_productView->setGeometry(frame);
        m_productViewLine->move(m_productViewLine->x(), m_productViewLine->y() - kRowHeight);
    }
    // Without a deal rate the fee moves to the left column in its place; otherwise it stands in
    // the right column under the term, aligned right.
    if (noCp) {
        m_kdscp->setGeometry(m_kdcp->geometry());
        m_kdscp->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_kdscp->setGeometry(m_dkmouth->x(), m_kdcp->y(), m_dkmouth->width(), m_kdcp->height());
        m_kdscp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void OrderInfoViewController::buildBottom() {
    const int w = platform::Device::screenSize().width();
    // Leaves ten at each side and ten between: with w at 390 both buttons are 180 wide, at x 10
    // and x 200. Their y of 0 holds only until layoutViews() puts them at the bottom.
    const int half = (w - 30) / 2;
    m_askButton = ui::form::button(this, QStringLiteral("askButton"), QStringLiteral("咨询客服"),
                                   ui::theme::kWhite, 18);
    m_askButton->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1;"
                       " border-radius: 18px; }")
            .arg(ui::theme::hex(ui::theme::kAccent).name()));
    m_askButton->setFixedSize(half, 36);
    m_askButton->move(10, 0);
    connect(m_askButton, &QPushButton::clicked, this, [this] { askButtonAction(); });
    m_moreButton = ui::form::button(this, QStringLiteral("moreButton"), QStringLiteral("订单操作"),
                                    ui::theme::kAccent, 18);
    m_moreButton->setFixedSize(half, 36);
    m_moreButton->move(20 + half, 0);
    connect(m_moreButton, &QPushButton::clicked, this, [this] { orderMore(); });
}

void OrderInfoViewController::layoutViews() {
    // A resize can arrive before viewDidLoad() has made the widgets.
    if (!m_scrollView) {
        return;
    }
    const int w = width();
    const int h = height();
    m_bar->setGeometry(0, 0, w, kBarHeight);
    // The scroll area gets what the bar and the bottom buttons leave; on a very low page that is
    // zero, not a negative height.
    m_scrollView->setGeometry(0, kBarHeight, w, qMax(0, h - kBarHeight - kBottomHeight));
    m_askButton->move(m_askButton->x(), h - kBottomHeight + 7);
    m_moreButton->move(m_moreButton->x(), h - kBottomHeight + 7);
    // Reaches from the bar to the page's bottom edge, so the open panel lies over the buttons too.
    m_yongjinPanel->setGeometry(0, kBarHeight, w, qMax(0, h - kBarHeight));
}

void OrderInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layoutViews();
}

// Presses on the open panel arrive here as well, because a plain QWidget ignores them and Qt hands
// them on to the parent.
void OrderInfoViewController::mousePressEvent(QMouseEvent* event) {
    // A touch anywhere closes an open breakdown.
    if (m_isShowPanel) {
        yongjinInfo();
    }
    platform::ViewController::mousePressEvent(event);
}

void OrderInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
    // Only showRecord() in this file clears the flag, so after a failed read the page asks again
    // the next time it appears.
    if (m_readAgainWhenShown) {
        readRecord();
    }
}

void OrderInfoViewController::readRecord() {
    const QString orderid = core::jsonText(m_orderInfo, "orderid");
    core::Global::getData(
        QStringLiteral("/order2/detail"), {{QStringLiteral("orderid"), orderid}}, this,
        [this, orderid](const QJsonValue& data) {
            const QJsonObject order = data.toObject();
            // While the request ran, another caller may have shown a newer record and cleared the
            // flag; this answer is then dropped. So is one for a different order.
            if (m_readAgainWhenShown && core::jsonText(order, "orderid") == orderid) {
                showRecord(order);
            }
        },
        [](const QString&) {});
}

void OrderInfoViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

// Opens or closes the breakdown, by the state in m_isShowPanel. That state changes only when a
// slide has finished, and m_panelMoving turns away calls made during one, so quick clicks cannot
// start two slides at once.
void OrderInfoViewController::yongjinInfo() {
    if (m_panelMoving || !m_itemGp) {
        return;
    }
    m_panelMoving = true;
    QPointer<QWidget> gp(m_itemGp);
    QPointer<QWidget> panel(m_yongjinPanel);
    const int height = m_itemGp->height();
    if (!m_isShowPanel) {
        m_yongjinPanel->show();
        m_yongjinPanel->raise();
        m_downA->setText(QStringLiteral("▲"));
        platform::accessible::setExpanded(m_yongjinToggle, true);
        // The keys stay with the bar while the breakdown covers the page under it.
        m_panelKeys = new platform::KeyScope(
            {m_yongjinToggle}, [this] { yongjinInfo(); }, this);
        // t runs from 0 to 1, so the list moves from -height to 0: at 180 high it stands at -90
        // halfway.
        platform::Animation::run(
            kAnimationMs, this, [gp, height](qreal t) { gp->move(0, int(-height * (1 - t))); },
            [this, panel] {
                m_isShowPanel = true;
                m_panelMoving = false;
                // The page behind darkens only once the list is in place.
                panel->setStyleSheet(QStringLiteral("#yongjinPanel { background: %1; }")
                                         .arg(ui::theme::css(ui::theme::kBlack, 128)));
            });
    } else {
        if (m_panelKeys) {
            // This call may come from the key scope's own callback, so the scope is deleted later
            // rather than while it is still running.
            m_panelKeys->deleteLater();
        }
        m_downA->setText(QStringLiteral("▼"));
        platform::accessible::setExpanded(m_yongjinToggle, false);
        // The dark background goes before the slide back starts, so only the list is seen moving.
        m_yongjinPanel->setStyleSheet(QStringLiteral("#yongjinPanel { background: transparent; }"));
        platform::Animation::run(
            kAnimationMs, this, [gp, height](qreal t) { gp->move(0, int(-height * t)); },
            [this, panel] {
                m_isShowPanel = false;
                m_panelMoving = false;
                // Hidden only after the slide, so the list stays visible on its way up and the
                // page takes clicks again afterwards.
                panel->hide();
            });
    }
}

void OrderInfoViewController::showRecord(const QJsonObject& order) {
    // Compared before m_orderInfo is replaced. Equal groups keep their thumbnails, which saves
    // loading the pictures again.
    const bool photosChanged = order.value(u"imgs") != m_orderInfo.value(u"imgs");
    m_orderInfo = order;
    m_readAgainWhenShown = false;
    if (!m_dkmoney) {
        return;  // the view is built from the record when it loads
    }
    if (photosChanged) {
        // Needs the new record already in m_orderInfo, as the groups are built from there.
        rebuildPhotoGroups();
    }
    m_yongjin->setText(commissionText(order));
    const QString amount = amountText(order);
    // These lines are cut the same way as in buildProduct(); a change to one place has to be made
    // in the other.
    m_dkmoney->setRuns(lineRuns(amount, amount.size() - 1));
    const QString term = termText(order);
    m_dkmouth->setRuns(lineRuns(term, term.size()));
    const QString cp = rateText(QStringLiteral("成单利率"), core::jsonText(order, "cp"));
    m_kdcp->setRuns(lineRuns(cp, cp.size()));
    const QString scp = rateText(QStringLiteral("手续费率"), core::jsonText(order, "scp"));
    m_kdscp->setRuns(lineRuns(scp, scp.size()));
    setJinDu();
}

// Collects the detail pages for this order on the given stack. The returned pointers are plain
// ones that do not notice a page being deleted, so they should be used at once and not kept.
QList<OrderInfoViewController*> OrderInfoViewController::detailsOnStack(
    const platform::NavigationController* stack, const QString& orderid) {
    QList<OrderInfoViewController*> details;
    for (const QPointer<OrderInfoViewController>& detail :
         ui::screensOnStack<OrderInfoViewController>(stack)) {
        if (detail && core::jsonText(detail->orderInfo(), "orderid") == orderid) {
            details.append(detail);
        }
    }
    return details;
}

// Puts the band with its reason over the steps when the status is negative, and takes the edit
// button away when the order no longer allows it.
void OrderInfoViewController::setJinDu() {
    if (!m_stepsPanel) {
        return;
    }
    const double status = core::loaninput::leadingNumber(core::jsonText(m_orderInfo, "status"));
    if (status < 0) {
        // The circle pictures and numbers are children of the markers and disappear with them.
        for (QWidget* view : m_markers + m_stepTitles + m_connectors) {
            view->hide();
        }
        // An earlier banner is removed first, so repeated calls leave a single one.
        delete m_banner;
        m_banner = ui::views::label(m_cancelView, QStringLiteral("cancelBanner"), QString(), 14,
                                    Qt::white, Qt::AlignCenter);
        // "-2" gets the fixed cancelled text; any other negative status shows the order's own
        // "refusereason".
        m_banner->setText(core::jsonText(m_orderInfo, "status") == QLatin1String("-2")
                              ? kCancelledText
                              : core::jsonText(m_orderInfo, "refusereason"));
        m_banner->setGeometry(0, 35, m_cancelView->width(), 18);
        m_banner->show();
        m_cancelView->show();
        m_cancelView->raise();
    }
    // "iscancel" "0" is enough to remove the button, even when isEditable() still accepts the
    // order.
    if (core::jsonText(m_orderInfo, "iscancel") == QLatin1String("0") || !isEditable(m_orderInfo)) {
        navigationItem()->setRightBarButtonItem(nullptr);
    }
}

}  // namespace orders
