/*
 * Shows a white screen filled by one table of identical product rows. viewDidLoad creates the
 * table through tableView(), which registers this object as data source and delegate; from then on
 * the table asks for the row count, heights and cells.
 */
#include "home/baoxianViewController.h"

#include <QJsonObject>
#include <QResizeEvent>

#include "home/baoxianTableViewCell.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/TableView.h"

namespace home {

baoxianViewController::baoxianViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("baoxianViewController"));
}

// The table is a child of this screen and is deleted with it.
platform::TableView* baoxianViewController::tableView() {
    if (!m_tableView) {
        m_tableView = new platform::TableView(this);
        m_tableView->setObjectName(QStringLiteral("tableView"));
        // The table starts one pixel down and is one pixel shorter, so the white background shows
        // as a line above it; resizeEvent repeats this formula and must match it.
        m_tableView->setGeometry(0, 1, width(), height() - 1);
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
        m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return m_tableView;
}

void baoxianViewController::viewDidLoad() {
    setTitle(QStringLiteral("保险产品"));
    // Without this the palette's Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    navigationItem()->setBackBarButtonTitle(QString());
    tableView()->show();
}

void baoxianViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Null when the screen is not inside a navigation stack.
    if (platform::NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false);
    }
}

void baoxianViewController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    // Tests the member instead of calling tableView(), so a resize that comes before viewDidLoad
    // does not create the table early.
    if (m_tableView) {
        m_tableView->setGeometry(0, 1, event->size().width(), event->size().height() - 1);
    }
}

int baoxianViewController::numberOfRowsInSection(platform::TableView*, int) {
    return kRows;
}

platform::TableViewCell* baoxianViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath&) {
    baoxianTableViewCell* cell = baoxianTableViewCell::cellWithTableView(tableView);
    // An empty record is enough, since the cell's texts do not depend on it.
    cell->setInfoDict(QJsonObject());
    return cell;
}

int baoxianViewController::heightForRowAtIndexPath(platform::TableView*,
                                                   const platform::IndexPath&) {
    return baoxianTableViewCell::kHeight;
}

}  // namespace home
