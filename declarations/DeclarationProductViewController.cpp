/*
 * Lists the proposed products and keeps the consultant's choice of them. viewDidLoad sorts the
 * list once, and row numbers index that sorted array from then on. A tap on a row's mark goes to
 * selected(), which updates the choice, the count, the next button and the sliding band together;
 * a tap on the row itself only fetches the product's details. start() hands the chosen products
 * and the form's values to the upload screen. The form's data must be set before the view loads.
 */
#include "declarations/DeclarationProductViewController.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "core/AppConfig.h"
#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "declarations/DeclarationApplyViewController.h"
#include "declarations/DeclarationProductInfoViewController.h"
#include "declarations/DeclarationSteps.h"
#include "kits/analytics/Analytics.h"
#include "platform/AccessibleRole.h"
#include "platform/Animation.h"
#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/GradientView.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "platform/TapRecognizer.h"
#include "products/ProductTableViewCell.h"
#include "ui/EmptyStateView.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace declarations {

namespace {

constexpr quint32 kBandBottom = ui::theme::kAccentBand;
constexpr quint32 kCountColour = ui::theme::kWarningRed;
const QString kChosenMark = QStringLiteral("qx_icon_dis_k_over");
const QString kFreeMark = QStringLiteral("qx_icon_dis_k_02");

// The choice is kept by this number and not by row, so cellForRowAtIndexPath can find a product's
// state again after its cell was reused.
QString productNumber(const QJsonObject& product) {
    return core::jsonText(product.value(QLatin1String("productnum")));
}

// A row's mark as it shows and as a screen reader hears it: a check box, checked while chosen.
void showChoice(QLabel* mark, bool chosen) {
    mark->setPixmap(platform::imageNamed(chosen ? kChosenMark : kFreeMark));
    platform::accessible::setChecked(mark, chosen);
    mark->setAccessibleDescription(chosen ? QStringLiteral("已选") : QStringLiteral("未选"));
}

}  // namespace

DeclarationProductViewController::DeclarationProductViewController(QWidget* parent)
    : platform::ViewController(parent), m_detail(this) {
    setObjectName(QStringLiteral("DeclarationProductViewController"));
    setHidesBottomBarWhenPushed(true);
}

// The table is a child widget, destroyed only after this class's own part is gone, so it must let
// go of its data source and delegate first. It is null when the view never loaded.
DeclarationProductViewController::~DeclarationProductViewController() {
    if (dataList) {
        dataList->setDataSource(nullptr);
        dataList->setDelegate(nullptr);
    }
}

QJsonArray DeclarationProductViewController::sorted(const QJsonArray& products,
                                                    const QString& cptype) {
    // An empty cptype, which the form passes when no rate was asked for, sorts by "cp" too.
    const QLatin1String key =
        cptype == QLatin1String("scp") ? QLatin1String("scp") : QLatin1String("cp");
    // The sort runs on a list of values, and the array is rebuilt from it afterwards. Rates 1.2,
    // 0.8, 1.2 come out as 0.8, then the two 1.2 rows in their old order.
    QList<QJsonValue> rows(products.begin(), products.end());
    const auto value = [key](const QJsonValue& v) {
        return core::loaninput::leadingNumber(core::jsonText(v.toObject().value(key)));
    };
    std::stable_sort(rows.begin(), rows.end(), [&value](const QJsonValue& a, const QJsonValue& b) {
        return value(a) < value(b);
    });
    QJsonArray out;
    for (const QJsonValue& v : rows) {
        out.append(v);
    }
    return out;
}

QString DeclarationProductViewController::contactText() {
    return QStringLiteral("请您联系Daxulo金融客服:") + core::AppConfig::shared().hotlineDisplay() +
           QStringLiteral("。");
}

void DeclarationProductViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    m_steps = new DeclarationSteps(this);
    m_steps->setReached(2);

    dataList = new platform::TableView(this);
    dataList->setObjectName(QStringLiteral("dataList"));
    dataList->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    dataList->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));

    m_bottomBar = ui::theme::filledView(this, QStringLiteral("bottomBar"), Qt::white);
    resultT = new platform::AttributedLabel(m_bottomBar);
    resultT->setObjectName(QStringLiteral("resultT"));
    startBtn = ui::form::button(m_bottomBar, QStringLiteral("startBtn"), QStringLiteral("下一步"),
                                ui::theme::kDisabled, 25);
    connect(startBtn, &QPushButton::clicked, this, [this] { start(); });

    // The band that tells a choice is made; out of sight above the screen until then.
    titleBG = new platform::GradientView(this);
    titleBG->setObjectName(QStringLiteral("titleBG"));
    titleBG->setColors({ui::theme::hex(ui::theme::kAccent), ui::theme::hex(kBandBottom)});
    selectIcon = new QLabel(titleBG);
    selectIcon->setObjectName(QStringLiteral("selectIcon"));
    selectIcon->setScaledContents(true);
    selectIcon->setPixmap(platform::imageNamed(kFreeMark));
    titleT = new platform::PlainLabel(titleBG);
    titleT->setObjectName(QStringLiteral("titleT"));
    titleT->setText(QStringLiteral("已选择产品，点击下一步上传材料"));
    titleT->setFont(ui::theme::font(15));
    titleT->setTextColor(ui::theme::kWhite);

    // Comes before layOut(), which places the empty notice if there is one. Sorting later does not
    // matter here, as only the list's emptiness is tested.
    tipBack();
    setResultText(QStringLiteral("0"));
    m_dataSource = sorted(m_dataSource, m_cptype);
    m_productTotal = 0;
    m_selectPro.clear();
    m_selectProduct.clear();
    titleT->hide();
    setStartEnabled(false);
    layOut();
    // layOut() sets the band's size but not its place, so the starting position above the screen
    // is given here.
    titleBG->move(0, -kBandHeight);
    // The table is connected last, when the list is sorted and the choice is empty, because its
    // callbacks read both.
    dataList->setDataSource(this);
    dataList->setDelegate(this);
    dataList->reloadData();
}

// Places the views for the current size. In a screen 375 by 600 the table gets 600 - 76 - 64 = 460
// in height, the bottom bar starts at 536, and the button runs from x 240 to 360. Before
// viewDidLoad there is nothing to place.
void DeclarationProductViewController::layOut() {
    if (!dataList) {
        return;
    }
    const int w = width();
    const int h = height();
    // The steps take the band's height, so the band covers them and no row when it comes down.
    m_steps->setGeometry(0, 0, w, kBandHeight);
    dataList->setGeometry(0, kBandHeight, w, qMax(0, h - kBandHeight - kBottomBarHeight));
    m_bottomBar->setGeometry(0, h - kBottomBarHeight, w, kBottomBarHeight);
    resultT->setGeometry(15, 0, w / 2 - 15, kBottomBarHeight);
    startBtn->setGeometry(w - 135, (kBottomBarHeight - startBtn->height()) / 2, 120,
                          startBtn->height());
    // Only resized: its y belongs to showBand(), and moving it here would break a slide or bring a
    // hidden band into view.
    titleBG->resize(w, kBandHeight);
    selectIcon->setGeometry(20, (kBandHeight - 25) / 2, 25, 25);
    titleT->setGeometry(55, 0, w - 70, kBandHeight);
    if (m_empty) {
        m_empty->placeImageCenter(w, h / 2 - 64);
    }
}

void DeclarationProductViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layOut();
}

void DeclarationProductViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void DeclarationProductViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

// Drops the old notice and makes a new one only for an empty list, so it can be called again.
// m_empty stays null while there are products, which layOut() relies on.
void DeclarationProductViewController::tipBack() {
    delete m_empty;
    m_empty = nullptr;
    if (!m_dataSource.isEmpty()) {
        return;
    }
    m_empty = new ui::EmptyStateView(kEmptyText, this);
    m_empty->setDetailText(contactText());
    m_empty->imageView()->setProperty("tag", kEmptyImageTag);
    m_empty->textLabel()->setProperty("tag", kEmptyTextTag);
    m_empty->detailLabel()->setProperty("tag", kEmptyDetailTag);
    m_empty->show();
    m_empty->raise();
}

void DeclarationProductViewController::setResultText(const QString& count) {
    resultT->setRuns(
        {{QStringLiteral("已选 "), ui::theme::font(14), ui::theme::hex(ui::theme::kTitleText)},
         {count, ui::theme::font(17), ui::theme::hex(kCountColour)},
         {QStringLiteral(" 款"), ui::theme::font(14), ui::theme::hex(ui::theme::kTitleText)}});
}

// The colour is set along with the state so that the two agree; start() tests the state again.
void DeclarationProductViewController::setStartEnabled(bool enabled) {
    startBtn->setEnabled(enabled);
    ui::form::setBackground(startBtn,
                            ui::theme::hex(enabled ? ui::theme::kAccent : ui::theme::kDisabled));
}

// Slides the band from wherever it is now, so a change in mid-slide goes on without a jump. Coming
// down from -76, it is at -38 when t is 0.5. With a second or third choice the band is already at
// 0 and stays there.
void DeclarationProductViewController::showBand(bool shown) {
    selectIcon->setPixmap(platform::imageNamed(shown ? kChosenMark : kFreeMark));
    // The title has to be visible before the band comes down; on the way up it is hidden only
    // after the slide and a further 250 ms.
    if (shown) {
        titleT->show();
    }
    const int from = titleBG->y();
    const int to = shown ? 0 : -kBandHeight;
    platform::Animation::run(
        500, titleBG,
        [this, from, to](qreal t) { titleBG->move(0, from + qRound((to - from) * t)); },
        [this, shown] {
            // The empty step makes this animation a plain delay before its end handler runs.
            platform::Animation::run(
                250, titleT, [](qreal) {}, [this, shown] { titleT->setVisible(shown); });
        });
}

// Toggles the product of a row. m_selectPro, m_selectProduct and m_productTotal must change
// together, since one index serves both lists. With A, B and C chosen, a tap on B finds index 1
// and removes it from both, which leaves A, C and a total of 2; a tap on D then appends it as the
// third.
void DeclarationProductViewController::selected(int row) {
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    const QJsonObject product = m_dataSource.at(row).toObject();
    const QString num = productNumber(product);
    const qsizetype at = m_selectPro.indexOf(num);
    // Tested before the limit, so that a chosen product can still be dropped when three are
    // chosen.
    if (at >= 0) {
        m_selectPro.removeAt(at);
        m_selectProduct.removeAt(at);
        --m_productTotal;
    } else if (m_productTotal >= kMaxChoice) {
        // A refused tap returns here, before the mark, count or band is touched.
        ui::form::alert(kTooMany, nullptr);
        return;
    } else {
        m_selectPro.append(num);
        m_selectProduct.append(product);
        ++m_productTotal;
    }
    // Without a cell for the row there is no mark to update; cellForRowAtIndexPath sets it from
    // m_selectPro when the row is next built.
    if (auto* cell = qobject_cast<products::ProductTableViewCell*>(
            dataList->cellForRowAtIndexPath(platform::IndexPath(0, row)))) {
        // The index was taken before the change, so a negative one means the product has just been
        // chosen.
        showChoice(cell->selectBtn, at < 0);
    }
    setResultText(QString::number(m_productTotal));
    const bool any = m_productTotal >= 1;
    setStartEnabled(any);
    showBand(any);
}

// Public, so it can be called without the button; it checks again that the button is enabled and
// something is chosen.
void DeclarationProductViewController::start() {
    if (!startBtn->isEnabled() || m_selectProduct.isEmpty()) {
        return;
    }
    auto* next = new DeclarationApplyViewController;
    next->setProductList(m_selectProduct);
    next->setDaikuanInfo(m_daikuanInfo);
    next->setImgverify(m_imgverify);
    next->setCptype(m_cptype);
    next->setTitle(QStringLiteral("上传材料"));
    ui::ScreenPush::push(this, next);
}

int DeclarationProductViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(m_dataSource.size());
}

platform::TableViewCell* DeclarationProductViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    auto* cell = qobject_cast<products::ProductTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(products::ProductTableViewCell::kIdentifier));
    // The tap handler is connected only when a cell is made. Connecting it again on reuse would
    // run selected() twice for one tap, choosing and unchoosing at once.
    if (!cell) {
        cell = new products::ProductTableViewCell;
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        // A reused cell's mark chooses the row the cell shows at the time of the tap.
        connect(platform::TapRecognizer::attachControl(cell->selectBtn),
                &platform::TapRecognizer::tapped, this,
                [this, tableView, cell] { selected(tableView->indexPathForCell(cell).row); });
    }
    const int row = indexPath.row;
    const QJsonObject product = m_dataSource.at(row).toObject();
    cell->setInfo(product);
    cell->setChoiceMarkShown(true);
    QLabel* mark = cell->selectBtn;
    // Row 2 gets tag 102, so the marks' tags start at 100.
    mark->setProperty("tag", row + kMarkTagBase);
    // Set on every call, because a reused cell still shows the mark of the row it had before.
    showChoice(mark, m_selectPro.contains(productNumber(product)));
    // A screen reader tells the marks apart by their products.
    mark->setAccessibleName(
        QStringLiteral("选择%1").arg(product.value(QLatin1String("title")).toString()));
    return cell;
}

int DeclarationProductViewController::heightForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath) {
    return products::ProductTableViewCell::heightFor(m_dataSource.at(indexPath.row).toObject());
}

// Opens the details and leaves the choice alone. The highlight is cleared at once, while the sheet
// is made only when the answer comes, and gets its product before the push because it reads it on
// loading. An answer that is no JSON object gives the sheet an empty product.
void DeclarationProductViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QString num = productNumber(m_dataSource.at(indexPath.row).toObject());
    m_detail.getData(kDetailPath, {{QStringLiteral("productnum"), num}},
                     [this](const QJsonValue& data) {
                         auto* sheet = new DeclarationProductInfoViewController;
                         sheet->setProductInfo(data.toObject());
                         sheet->setTitle(QStringLiteral("产品详情"));
                         ui::ScreenPush::push(this, sheet);
                     });
}

}  // namespace declarations
