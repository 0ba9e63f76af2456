/*
 * Shows the quick applications as a paged table under a fixed row of column heads. viewDidLoad
 * builds the heads and the list, gives the list its cell provider and delegate, and only then
 * starts the first refresh. resizeEvent divides the width just as the cells do, which keeps each
 * head above its column.
 */
#include "quickapply/DeclarationListViewController.h"

#include <QResizeEvent>

#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "quickapply/DeclarationListCell.h"
#include "ui/PagedList.h"
#include "ui/Theme.h"

namespace quickapply {

const QString DeclarationListViewController::kEmptyText =
    QStringLiteral("您暂时还没有极速报单哦～赶快去报单吧～");

DeclarationListViewController::DeclarationListViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("DeclarationListViewController"));
    setHidesBottomBarWhenPushed(true);
}

void DeclarationListViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    titleBar = ui::theme::filledView(this, QStringLiteral("titleBar"),
                                     ui::theme::hex(ui::theme::kBackground));
    const QString heads[] = {QStringLiteral("申请时间"), QStringLiteral("贷款金额"),
                             QStringLiteral("贷款期限"), QStringLiteral("状态")};
    // The order of creation matters: resizeEvent fetches these labels from the bar and places them
    // by their index.
    for (const QString& head : heads) {
        auto* label = new platform::PlainLabel(head, titleBar);
        label->setObjectName(QStringLiteral("titleBarHead"));
        label->setFont(ui::theme::font(14));
        label->setTextColor(ui::theme::hex(ui::theme::kText));
        label->setAlignment(Qt::AlignCenter);
    }

    dataList =
        new ui::PagedList(QStringLiteral("/apply/record"), core::Pager::Rule::newestFirst(), this);
    dataList->setObjectName(QStringLiteral("dataList"));
    dataList->setEmptyText(kEmptyText);
    dataList->setCellProvider([](platform::TableView* table, const QJsonObject& record, int) {
        // The cast is sound only while this identifier is used for DeclarationListCell alone. When
        // no cell is free for reuse the result is null and a new one is made; setInfo then
        // overwrites all four columns, so nothing of an earlier record remains.
        auto* cell = static_cast<DeclarationListCell*>(
            table->dequeueReusableCellWithIdentifier(DeclarationListCell::kIdentifier));
        if (!cell) {
            cell = new DeclarationListCell;
        }
        cell->setInfo(record);
        return cell;
    });
    // Set before the refresh, so that row heights come from this class when the first rows arrive.
    dataList->tableView()->setDelegate(this);
    dataList->beginRefreshing();
}

void DeclarationListViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize may come before viewDidLoad, when there is nothing to place yet.
    if (!titleBar) {
        return;
    }
    const int w = width();
    titleBar->setGeometry(0, 0, w, kTitleBarHeight);
    // Finds every PlainLabel in the bar, so another one added there would be placed as a further
    // column.
    const auto heads = titleBar->findChildren<platform::PlainLabel*>();
    for (int i = 0; i < heads.size(); ++i) {
        // The same integer division as in the cell: at a width of 375 both use 93 pixels, so heads
        // and values share their centres.
        heads.at(i)->setGeometry(i * (w / 4), 0, w / 4, kTitleBarHeight);
    }
    // The list takes what is left below the bar; the lower limit of 0 keeps a very low window from
    // giving it a negative height.
    dataList->setGeometry(0, kTitleBarHeight, w, qMax(0, height() - kTitleBarHeight));
}

int DeclarationListViewController::heightForRowAtIndexPath(platform::TableView*,
                                                           const platform::IndexPath&) {
    // Must stay the cell's own constant, because the cell places its labels and its line by it and
    // not by its actual height.
    return DeclarationListCell::kHeight;
}

void DeclarationListViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                            const platform::IndexPath& indexPath) {
    // A tap opens nothing; the row only loses its highlight again.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

}  // namespace quickapply
