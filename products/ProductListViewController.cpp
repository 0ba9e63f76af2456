/*
 * Runs a paged product list under a bar of three filter menus. A tap on a menu cell goes to
 * seleCtAction, which opens a picker and keeps the menu's index in m_openMenu. The picker answers
 * through toobarDonBtnHaveClick, which turns the chosen text into request values and calls
 * loaddata to fetch the first page. toobarBackBtnHaveClick turns the arrow back and clears the
 * index. viewDidLoad has to come first, because it creates the bar and the list that the other
 * steps use.
 */
#include "products/ProductListViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QTransform>

#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "platform/TapRecognizer.h"
#include "products/ProductRows.h"
#include "ui/FilterBar.h"
#include "ui/PagedList.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace products {

namespace {

// The amount and term titles equal the first entry of their menus, so picking "全部金额" before any
// other amount matches the label and sends no request.
const QStringList kMenuTitles{QStringLiteral("全部类型"), QStringLiteral("全部金额"),
                              QStringLiteral("全部期限")};
// Indexed by the Menu enum, like the titles and the cell names, so the three lists must keep the
// order type, amount, term.
const QStringList kPickTypes{QStringLiteral("leixing"), QStringLiteral("jine"),
                             QStringLiteral("qixian")};
const QStringList kMenuNames{QStringLiteral("typeMenu"), QStringLiteral("amountMenu"),
                             QStringLiteral("termMenu")};

// Pairs a picker entry with the "monthtype" sent for it; the order of the table is the order in
// the picker.
struct Term {
    const char* entry;
    const char* monthtype;
};
// Not the index: "1-30天" came last to the service.
const Term kTerms[] = {{"全部期限", "0"}, {"1-30天", "5"}, {"1-3个月", "1"},
                       {"3-12个月", "2"}, {"1-3年", "3"},  {"3年以上", "4"}};

}  // namespace

ProductListViewController::ProductListViewController(QWidget* parent)
    : platform::ViewController(parent), m_typeRequest(this), m_picker(this) {
    setObjectName(QStringLiteral("ProductListViewController"));
}

ProductListViewController::~ProductListViewController() = default;

QStringList ProductListViewController::amountEntries() {
    return {QStringLiteral("全部金额"), QStringLiteral("0.3-5万"), QStringLiteral("5-50万"),
            QStringLiteral("50-500万"), QStringLiteral("500万以上")};
}

// Built from kTerms, so an entry shown in the picker has its code in the same row.
QStringList ProductListViewController::termEntries() {
    QStringList list;
    for (const Term& t : kTerms) {
        list.append(QString::fromUtf8(t.entry));
    }
    return list;
}

QString ProductListViewController::monthTypeFor(const QString& entry) {
    for (const Term& t : kTerms) {
        if (entry == QString::fromUtf8(t.entry)) {
            return QString::fromLatin1(t.monthtype);
        }
    }
    return QStringLiteral("0");
}

platform::TableView* ProductListViewController::dataList() const {
    return m_list ? m_list->tableView() : nullptr;
}

void ProductListViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    buildBar();

    m_list = new ui::PagedList(
        QStringLiteral("/product2/list"),
        [] {
            core::Pager::Rule rule = core::Pager::Rule::cursorPages();
            rule.reloadAction = QStringLiteral("new");  // a filter change asks for "new"
            return rule;
        }(),
        this);
    m_list->tableView()->setObjectName(QStringLiteral("dataList"));
    m_rows = new ProductRows(m_list, this);
    // The list starts one point under the bar, at 45 + 1 = 46, so a view 600 high leaves it 554.
    // qMax keeps the height at 0 when the view is shorter than that.
    m_list->setGeometry(0, kBarHeight + 1, width(), qMax(0, height() - kBarHeight - 1));
    // Has to come before beginRefreshing, so that the first request carries the parameters.
    updateParams();
    // A light-grey hairline across the top of the view.
    ui::hairline(this, QRect(0, 0, platform::Device::screenSize().width(), 1))->raise();

    getProductType();
    m_list->beginRefreshing();
}

void ProductListViewController::buildBar() {
    m_bar = ui::FilterBar::build(this, kMenuNames, kMenuTitles, 0, kBarHeight,
                                 [this](int menu) { seleCtAction(menu); });
}

void ProductListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the list.
    if (m_list) {
        m_list->setGeometry(0, kBarHeight + 1, width(), qMax(0, height() - kBarHeight - 1));
    }
}

void ProductListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void ProductListViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void ProductListViewController::updateParams() {
    m_list->setParams({{QStringLiteral("moneytype"), m_moneytype},
                       {QStringLiteral("monthtype"), m_monthtype},
                       {QStringLiteral("isrecommend"), QStringLiteral("0")},
                       {QStringLiteral("catbigk"), m_catbigk},
                       {QStringLiteral("catsmallk"), m_catsmallk}});
}

void ProductListViewController::getProductType(std::function<void()> done) {
    // A failure keeps the menu it had (its alert is the form request's).
    m_typeRequest.getData(QStringLiteral("/quick2/getproducttype"), {},
                          [this, done](const QJsonValue& data) {
                              m_types.load(data.toObject().value(QLatin1String("list")).toArray());
                              if (done) {
                                  done();
                              }
                          });
}

void ProductListViewController::seleCtAction(int menu) {
    // Keeps the index within the three menus, as kPickTypes.at below needs.
    if (menu < 0 || menu > 2) {
        return;
    }
    if (dataList() && dataList()->isDragging()) {
        return;  // a finger on the moving list
    }
    if (menu == TypeMenu && m_types.isEmpty()) {
        // The types never came (the service was out of reach): this tap asks again.
        if (!m_typeRequest.isBusy()) {
            // The callback comes back here once the types are loaded, so the same tap also opens
            // the menu. A tap while the request is running sends nothing.
            getProductType([this] { seleCtAction(TypeMenu); });
        }
        return;
    }
    m_pickType = kPickTypes.at(menu);
    // The picker's answer is a text that doesn't name its menu, so the index is kept here for
    // toobarDonBtnHaveClick.
    m_openMenu = menu;
    ui::ZHPickView* picker = nullptr;
    if (menu == TypeMenu) {
        picker = ui::ZHPickView::initPickviewWithArray(m_types.productType(), false);
    } else {
        picker = ui::ZHPickView::initPickviewWithArray(
            menu == AmountMenu ? amountEntries() : termEntries(), false);
    }
    picker->setPickViewColer(Qt::white);
    picker->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_picker.open(picker, this);
    turnArrow(menu, true);
}

// Each turn starts from the unrotated image, so repeated calls don't add up. With no menu open the
// index is -1, value() gives null and nothing happens.
void ProductListViewController::turnArrow(int menu, bool open) {
    if (QLabel* arrow = m_bar.arrows.value(menu)) {
        QPixmap image = platform::imageNamed(QStringLiteral("right")).scaled(8, 4);
        if (open) {
            image = image.transformed(QTransform().rotate(180));
        }
        arrow->setPixmap(image);
        arrow->setProperty("turned", open);
    }
}

void ProductListViewController::closePick() {
    m_picker.close();
}

void ProductListViewController::toobarBackBtnHaveClick() {
    turnArrow(m_openMenu, false);
    m_openMenu = -1;
}

void ProductListViewController::toobarDonBtnHaveClick(ui::ZHPickView*,
                                                      const QString& resultString) {
    // Copied before the close, because turning the arrow back goes through toobarBackBtnHaveClick,
    // which sets m_openMenu to -1; read after it, no branch below would match.
    const int menu = m_openMenu;
    m_picker.close();  // hides the mask and turns the arrow back
    if (menu == AmountMenu) {
        const int index = int(amountEntries().indexOf(resultString));
        if (index < 0) {
            return;
        }
        // Here the position is the code: "5-50万" is entry 2 and is sent as "2".
        m_moneytype = QString::number(index);
        if (m_bar.labels.at(AmountMenu)->text() == resultString) {
            return;  // the amount already shown
        }
        m_bar.labels.at(AmountMenu)->setText(resultString);
        loaddata();
    } else if (menu == TermMenu) {
        // monthTypeFor answers "0" for an unknown text, the same as for "全部期限", so unknown texts
        // are turned away before it is asked.
        if (!termEntries().contains(resultString)) {
            return;
        }
        m_monthtype = monthTypeFor(resultString);
        if (m_bar.labels.at(TermMenu)->text() == resultString) {
            return;
        }
        m_bar.labels.at(TermMenu)->setText(resultString);
        loaddata();
    } else if (menu == TypeMenu) {
        // The choice brings the label and both category values. They are replaced together, so
        // that nothing of the former type stays in the request.
        const core::ProductTypeMenu::Choice choice = m_types.choose(resultString);
        m_bar.labels.at(TypeMenu)->setText(choice.label);
        m_catbigk = choice.catbigk;
        m_catsmallk = choice.catsmallk;
        loaddata();  // any type, even the one shown
    }
}

void ProductListViewController::loaddata() {
    // Comes first, since both requests below take their parameters from the list.
    updateParams();
    if (platform::RefreshFooter* footer = m_list->refreshFooter()) {
        footer->resetNoMoreData();
    }
    // The refresh as a pull sends it, then the filter change's own first page, which has no
    // "isrecommend"; only the later of the two changes the rows.
    m_list->beginRefreshing();
    // A copy, so the list's own parameters keep "isrecommend" and only this one request goes
    // without it.
    QVariantMap params = m_list->params();
    params.remove(QStringLiteral("isrecommend"));
    m_list->reload(params);
}

}  // namespace products
