/*
 * Builds the page that sums up the chosen products and the loan, shows the photo groups below them
 * and submits the whole as one request. The setters have to run before viewDidLoad, which reads
 * their values once to build the views and the order text; a later setter call rebuilds nothing.
 * Each summary builder returns the y at which the photo section starts, so the content is stacked
 * from top to bottom. On submit, the fixed parameters are gathered and passed to the photo form
 * helper, which was given the section, the path and the lost-answer text beforehand.
 */
#include "declarations/DeclarationApplyViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QUrl>

#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Form.h"
#include "ui/LogoPlaceholder.h"
#include "ui/PhotoFormSubmit.h"
#include "ui/PhotoSection.h"
#include "ui/ProductHeader.h"
#include "ui/Theme.h"
#include "ui/Views.h"

namespace declarations {

namespace {

constexpr quint32 kSummaryText = ui::theme::kTitleText;
// Counted from the bottom of the last product row, so it spans the 50 high summary row plus a gap
// of 8.
constexpr int kGroupsGapBelowRows = 58;

QString text(const QJsonObject& o, const char* key) {
    return core::jsonText(o, key);
}

// An image line from x to the right edge w, named after its image.
void line(QWidget* parent, const QString& image, int x, int y, int w) {
    // The width is what remains right of x: with x 15 and w 375 the line is 360 wide. It never
    // goes below 0.
    ui::views::picture(parent, image, image, QRect(x, y, qMax(0, w - x), 1));
}

// Builds the runs of one summary text, with only the value in the accent colour. An empty after
// adds no run, so the term has two runs where the amount has three.
QList<platform::AttributedLabel::Run> labelled(const QString& label, const QString& value,
                                               const QString& after) {
    QList<platform::AttributedLabel::Run> runs{
        {label, ui::theme::font(14), ui::theme::hex(kSummaryText)},
        {value, ui::theme::font(14), ui::theme::hex(ui::theme::kAccent)}};
    if (!after.isEmpty()) {
        runs.append({after, ui::theme::font(14), ui::theme::hex(kSummaryText)});
    }
    return runs;
}

}  // namespace

DeclarationApplyViewController::DeclarationApplyViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("DeclarationApplyViewController"));
    setHidesBottomBarWhenPushed(true);
}

// The view pointers are not deleted by hand: scrollView is a child of this widget and owns
// m_content once setWidget has run, so Qt deletes them together.
DeclarationApplyViewController::~DeclarationApplyViewController() = default;

// The one rate goes to every product, and cptype decides only which of the two places it takes.
// Any type other than "cp" and "scp" leaves the rate out and sends 0 in both. An empty product
// list gives an empty string.
QString DeclarationApplyViewController::orderInfoFor(const QList<QJsonObject>& products,
                                                     const QString& cptype, const QString& rate) {
    QString orderinfo;
    for (const QJsonObject& product : products) {
        const QString num = text(product, "productnum");
        QString item;
        if (cptype == QLatin1String("cp")) {
            item = QStringLiteral("%1,%2,0").arg(num, rate);
        } else if (cptype == QLatin1String("scp")) {
            item = QStringLiteral("%1,0,%2").arg(num, rate);
        } else {
            item = QStringLiteral("%1,0,0").arg(num);
        }
        // Each item is put in front of the text so far, which reverses the order. Products "7"
        // then "9" with type "cp" and rate "5" give "7,5,0;" and then "9,5,0;7,5,0;".
        orderinfo = item + QLatin1Char(';') + orderinfo;
    }
    return orderinfo;
}

// The amount and term are held as display text, so only their leading number is sent, without a
// unit such as the one in "12月". An entry missing from the loan list reads as an empty string,
// because info() uses value(). The order text is the one computed in viewDidLoad and is empty
// before that.
QVariantMap DeclarationApplyViewController::fixedParams() const {
    return {
        {QStringLiteral("i_money"),
         core::loaninput::moneyParam(core::loaninput::leadingNumber(info(0)))},
        {QStringLiteral("i_deadline"), QString::number(core::loaninput::leadingInteger(info(1)))},
        {QStringLiteral("loantype"), info(2)},
        {QStringLiteral("catbigk"), info(3)},
        {QStringLiteral("catsmallk"), info(4)},
        {QStringLiteral("orderinfo"), m_orderinfo},
    };
}

QList<platform::AttributedLabel::Run> DeclarationApplyViewController::amountRuns(
    const QString& amount) {
    return labelled(QStringLiteral("贷款金额  "), amount, QStringLiteral(" 万"));
}

QList<platform::AttributedLabel::Run> DeclarationApplyViewController::termRuns(
    const QString& term) {
    return labelled(QStringLiteral("贷款期限  "), term, QString());
}

QList<platform::AttributedLabel::Run> DeclarationApplyViewController::rateRuns(
    const QJsonObject& product) {
    // Only the text "2" selects the service fee. An "scp" of "3" is then shown as "3%", while
    // "product_cp" is shown exactly as it came, with no percent sign added.
    const bool service = text(product, "isservice") == QLatin1String("2");
    const QString rate =
        service ? text(product, "scp") + QLatin1Char('%') : text(product, "product_cp");
    return {{text(product, "cpname") + QLatin1Char(' '), ui::theme::font(12),
             ui::theme::hex(ui::theme::kSecondaryText)},
            {rate, ui::theme::font(16), ui::theme::hex(ui::theme::kAccent)}};
}

void DeclarationApplyViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As on the phone, no bar over the content's right edge; the wheel and a drag still scroll.
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setWidgetResizable(false);
    scrollView->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));

    // Exactly one product gets the large header; any other count, zero included, goes through the
    // rows. This has to come before the photo section, which is placed at the y returned here.
    m_groupsTop = m_productList.size() == 1 ? buildOneProduct(w) : buildRows(w);
    m_orderinfo = orderInfoFor(m_productList, m_cptype, info(5));

    m_section = new ui::PhotoSection(m_content);
    int height = m_section->build(m_imgverify, m_groupsTop);
    for (ui::PhotoSlot* slot : m_section->photoSlots()) {
        line(slot, QStringLiteral("qx_app_line_up"), 0, 0, slot->width());
        line(slot, QStringLiteral("qx_app_line_down"), 0, slot->height() - 1, slot->width());
    }
    // With no photo slots the section's own height is not used; the content ends 20 below the
    // summary instead.
    if (m_section->photoSlots().isEmpty()) {
        height = m_groupsTop + 20;
    }
    // The scroll area does not resize its widget, so the content needs its full size here; this
    // height is what decides how far the page scrolls.
    m_content->resize(w, height);
    scrollView->setWidget(m_content);

    startBtn = ui::form::button(this, QStringLiteral("startBtn"), QStringLiteral("提交报单"),
                                ui::theme::kAccent, kButtonHeight / 2);
    connect(startBtn, &QPushButton::clicked, this, [this] { startApply(); });
    // Created after the section because it takes the pointer to it. startApply() relies on this
    // object, so it can only run once the view is loaded.
    m_submit = new ui::PhotoFormSubmit(this, m_section, kPath, kLostText);
    layOut();
}

// Fills the block for a single product, the header above and the summary row below, and returns
// the y for the photo section. The block is 144 high while 150 is returned, which leaves a gap of
// 6.
int DeclarationApplyViewController::buildOneProduct(int w) {
    const QJsonObject product = m_productList.value(0);
    oneProduct = new QWidget(m_content);
    oneProduct->setObjectName(QStringLiteral("oneProduct"));
    oneProduct->setGeometry(0, 0, w, kOneProductHeight - 6);
    m_header = new ui::ProductHeader(oneProduct);
    m_header->setProduct(product);
    m_header->setGeometry(0, 0, w, ui::ProductHeader::kHeight);
    QWidget* box = ui::theme::filledView(oneProduct, QStringLiteral("oneSummary"), Qt::white);
    box->setGeometry(0, ui::ProductHeader::kHeight, w, kRowHeight);
    line(box, QStringLiteral("qx_app_line_up"), 15, 0, w);
    line(box, QStringLiteral("qx_app_line_down"), 0, kRowHeight - 1, w);
    oneMoney = new platform::AttributedLabel(box);
    oneMoney->setObjectName(QStringLiteral("oneMoney"));
    oneMoney->setRuns(amountRuns(info(0)));
    // Both labels take half of the width left after the 15 margins. At w 375 each is 172 wide: the
    // amount covers 15 to 187, and the term starts at 187 and is aligned right, so they do not
    // overlap.
    oneMoney->setGeometry(15, 15, (w - 30) / 2, 21);
    oneMouth = new platform::AttributedLabel(box);
    oneMouth->setObjectName(QStringLiteral("oneMouth"));
    oneMouth->setRuns(termRuns(info(1)));
    oneMouth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oneMouth->setGeometry(w / 2, 15, (w - 30) / 2, 21);
    return kOneProductHeight;
}

// Stacks one 50 high row per product and then the summary row. Three products put the rows at 0,
// 50 and 100 and the summary at 150, and 208 is returned. An empty list leaves the summary at the
// top and returns 58.
int DeclarationApplyViewController::buildRows(int w) {
    const int count = int(m_productList.size());
    for (int i = 0; i < count; ++i) {
        const QJsonObject product = m_productList.at(i);
        QWidget* row =
            ui::theme::filledView(m_content, QStringLiteral("productRow%1").arg(i), Qt::white);
        row->setGeometry(0, kRowHeight * i, w, kRowHeight);
        auto* logo = new platform::RemoteImageView(row);
        logo->setObjectName(QStringLiteral("logo"));
        logo->setGeometry(15, 9, 35, 35);
        logo->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFit);
        auto* placeholder = new ui::LogoPlaceholder(logo);
        placeholder->showLogo(text(product, "title"), QUrl(text(product, "logo")));
        auto* title = new platform::PlainLabel(row);
        title->setObjectName(QStringLiteral("productName"));
        title->setText(text(product, "title"));
        title->setFont(ui::theme::font(14));
        title->setGeometry(59, 15, 150, 21);
        auto* rate = new platform::AttributedLabel(row);
        rate->setObjectName(QStringLiteral("productRate"));
        rate->setRuns(rateRuns(product));
        rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rate->setGeometry(w / 2, 15, w / 2 - 15, 21);
        line(row, QStringLiteral("qx_app_line_up"), i == count - 1 ? 15 : 0, 0, w);
        line(row, QStringLiteral("qx_app_line_down"), 15, kRowHeight - 1, w);
    }
    QWidget* box = ui::theme::filledView(m_content, QStringLiteral("summary"), Qt::white);
    box->setGeometry(0, kRowHeight * count, w, kRowHeight);
    line(box, QStringLiteral("qx_app_line_up"), 15, 0, w);
    line(box, QStringLiteral("qx_app_line_up"), 0, kRowHeight - 1, w);
    oneMoney = new platform::AttributedLabel(box);
    oneMoney->setObjectName(QStringLiteral("oneMoney"));
    oneMoney->setRuns(amountRuns(info(0)));
    oneMoney->setGeometry(15, 15, (w - 30) / 2, 21);
    oneMouth = new platform::AttributedLabel(box);
    oneMouth->setObjectName(QStringLiteral("oneMouth"));
    oneMouth->setRuns(termRuns(info(1)));
    oneMouth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oneMouth->setGeometry(w / 2, 15, (w - 30) / 2, 21);
    return kRowHeight * count + kGroupsGapBelowRows;
}

void DeclarationApplyViewController::layOut() {
    // A resize can arrive before viewDidLoad has created the views; there is nothing to place yet,
    // and viewDidLoad calls this itself at its end.
    if (!scrollView) {
        return;
    }
    const int margin = 20;
    // The button is tied to the bottom edge and the scroll area gets the rest. At a height of 667
    // the button starts at 597 and the scroll area ends at 577, 20 above it. On a very low window
    // the scroll height stops at 0.
    const int buttonTop = height() - kButtonHeight - margin;
    scrollView->setGeometry(0, 0, width(), qMax(0, buttonTop - margin));
    startBtn->setGeometry(margin, buttonTop, width() - 2 * margin, kButtonHeight);
}

void DeclarationApplyViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layOut();
}

void DeclarationApplyViewController::mousePressEvent(QMouseEvent* event) {
    // A press that reaches the page itself, not one a child widget has accepted, ends the editing.
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void DeclarationApplyViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Paired with endLogPageView() in viewWillDisappear; both have to use the same page name for
    // the visit to be closed.
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void DeclarationApplyViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void DeclarationApplyViewController::startApply() {
    // The parameters are gathered anew at each press, but the order text among them stays the one
    // from viewDidLoad.
    m_submit->submit(fixedParams());
}

}  // namespace declarations
