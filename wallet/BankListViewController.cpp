/*
 * Shows bank entries in a table with a search field as its header and emits the entry that is
 * tapped. Two arrays carry the state: m_results is the full list taken when the view loads,
 * m_bankListData the rows now shown. Typing rebuilds the second from the first and reloads the
 * table, whose callbacks read only the second. The entries are therefore to be set before the view
 * loads.
 */
#include "wallet/BankListViewController.h"

#include <QLabel>

#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace wallet {

namespace {

// Cells are created and dequeued under this one identifier, so a scrolled-off cell can be used
// again for another row.
const QString kRow = QStringLiteral("bankRow");

}  // namespace

BankListViewController::BankListViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("BankListViewController"));
}

// The table is a child widget, destroyed only in the QWidget base destructor, after this class's
// own part is gone; clearing both pointers keeps it from calling back into that part.
BankListViewController::~BankListViewController() {
    if (bankList) {
        bankList->setDataSource(nullptr);
        bankList->setDelegate(nullptr);
    }
}

// Before the view has loaded this only stores the entries; afterwards it also redraws the rows.
void BankListViewController::setBankListData(const QJsonArray& banks) {
    m_bankListData = banks;
    if (bankList) {
        bankList->reloadData();
    }
}

void BankListViewController::viewDidLoad() {
    const QSize screen = platform::Device::screenSize();
    bankList = new platform::TableView(this);
    bankList->setObjectName(QStringLiteral("bankList"));
    bankList->setGeometry(0, 0, screen.width(), screen.height() - 64);
    searchBar = new platform::TextField;
    searchBar->setObjectName(QStringLiteral("searchBar"));
    searchBar->setPlaceholder(QStringLiteral("搜索"));
    searchBar->setStyleSheet(QStringLiteral("background: white; border: 1px solid %1;"
                                            " border-radius: 5px; padding-left: 8px;")
                                 .arg(ui::theme::css(ui::theme::kBorder)));
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("searchHeader"));
    header->resize(screen.width(), 44);
    header->setStyleSheet(QStringLiteral("#searchHeader { background: %1; }")
                              .arg(ui::theme::css(ui::theme::kBackground)));
    searchBar->setParent(header);
    searchBar->setGeometry(8, 7, screen.width() - 16, 30);
    bankList->setTableHeaderView(header);
    connect(searchBar, &QLineEdit::textChanged, this, &BankListViewController::textDidChange);
    // Keeps the full list aside for searching, before the table is given its data source.
    m_results = m_bankListData;
    bankList->setDataSource(this);
    bankList->setDelegate(this);
}

void BankListViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QStringLiteral("BankListView"));
}

void BankListViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QStringLiteral("BankListView"));
}

// Each change filters the full list anew, not the rows already narrowed, so deleting a character
// brings banks back; an empty text restores all of them in their order.
void BankListViewController::textDidChange(const QString& text) {
    if (text.isEmpty()) {
        m_bankListData = m_results;
    } else {
        QJsonArray found;
        for (const QJsonValue& entry : std::as_const(m_results)) {
            // With an entry named "ABC Bank", typing "ABC" or "Bank" finds it and "abc" does not.
            // An entry without a "name" reads as an empty name, which no typed text matches.
            if (entry.toObject()
                    .value(QStringLiteral("name"))
                    .toString()
                    .contains(text, Qt::CaseSensitive)) {
                found.append(entry);
            }
        }
        m_bankListData = found;
    }
    bankList->reloadData();
}

int BankListViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(m_bankListData.size());
}

platform::TableViewCell* BankListViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    platform::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kRow);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kRow);
    }
    // Plain text keeps a name that contains markup from being rendered as rich text.
    cell->textLabel()->setTextFormat(Qt::PlainText);
    cell->textLabel()->setText(
        m_bankListData.at(indexPath.row).toObject().value(QStringLiteral("name")).toString());
    return cell;
}

void BankListViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                     const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The row is checked against the rows now shown, since the index counts within the filtered
    // array.
    if (indexPath.row >= 0 && indexPath.row < m_bankListData.size()) {
        Q_EMIT bankChosen(m_bankListData.at(indexPath.row).toObject());
    }
}

}  // namespace wallet
