/*
 * Shows the signed-in user's avatar and own order count above a ranking table. viewDidLoad builds
 * the header and the table, then requests the ranking; until the reply is handled the table has no
 * rows and the header shows its caption without a number. The reply fills both from one object.
 * Cells are handed out unfilled by cellForRowAtIndexPath and get their entry in willDisplayCell,
 * so both steps are needed for a correct row.
 */
#include "home/RankingViewController.h"

#include <QJsonObject>
#include <QResizeEvent>
#include <QUrl>

#include "core/JsonText.h"
#include "core/Session.h"
#include "home/RankingTableViewCell.h"
#include "kits/analytics/Analytics.h"
#include "platform/AttributedLabel.h"
#include "platform/GradientView.h"
#include "platform/ImageNamed.h"
#include "platform/RoundImageView.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

namespace home {

namespace {

const QString kRankingPageName = QStringLiteral("RankingView");

// Three runs make one line with the number larger and in gold: a count of 12 reads 我的报单量：12 单.
QList<platform::AttributedLabel::Run> ownCount(const QString& count) {
    return {{QStringLiteral("我的报单量："), ui::theme::font(14), QColor(Qt::white)},
            {count, ui::theme::font(22), ui::theme::hex(ui::theme::kCountGold)},
            {QStringLiteral(" 单"), ui::theme::font(14), QColor(Qt::white)}};
}

}  // namespace

RankingViewController::RankingViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("RankingViewController"));
}

void RankingViewController::viewDidLoad() {
    titleBG = new platform::GradientView(this);
    titleBG->setObjectName(QStringLiteral("titleBG"));
    titleBG->setColors(
        {ui::theme::hex(ui::theme::kAccent), ui::theme::hex(ui::theme::kAccentDeep)});

    showImg = new platform::RoundImageView(titleBG);
    showImg->setObjectName(QStringLiteral("showImg"));
    showImg->setAccessibleName(QStringLiteral("头像"));
    // Loaded or not, the picture is round with a white ring.
    showImg->setBorder(2, Qt::white);
    showImg->setImageURL(
        QUrl(core::jsonText(core::Session::shared().userInfo.value(QStringLiteral("avatar")))),
        platform::imageNamed(QStringLiteral("add")));

    mainRankTxt = new platform::AttributedLabel(titleBG);
    mainRankTxt->setObjectName(QStringLiteral("mainRankTxt"));
    mainRankTxt->setAlignment(Qt::AlignCenter);
    // The same caption run as in ownCount, so only the number and its unit are added when the
    // reply comes.
    mainRankTxt->setRuns(
        {{QStringLiteral("我的报单量："), ui::theme::font(14), QColor(Qt::white)}});

    dataList = new platform::TableView(this);
    dataList->setObjectName(QStringLiteral("dataList"));
    dataList->setDataSource(this);
    dataList->setDelegate(this);

    // The reply holds the user's own figures under myinfo and the rows under list. A part that is
    // missing or of another type turns into an empty object or array, so a reply without a list
    // empties the table.
    m_load.getData(QStringLiteral("/index/orderrank"), {}, [this](const QJsonValue& data) {
        const QJsonObject reply = data.toObject();
        mainRankTxt->setRuns(ownCount(core::jsonText(
            reply.value(QStringLiteral("myinfo")).toObject().value(QStringLiteral("ordernum")))));
        // Must be replaced before the reload, because the row count and the entries are read from
        // it.
        m_dataSource = reply.value(QStringLiteral("list")).toArray();
        dataList->reloadData();
    });
}

void RankingViewController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    const int w = event->size().width();
    // A resize can come before viewDidLoad; the header stands for the other views, which are
    // created along with it.
    if (!titleBG) {
        return;
    }
    titleBG->setGeometry(0, 0, w, kHeaderHeight);
    // Relative to titleBG, as is the label below, which covers y 130 to 170 of the header. The
    // table takes the height that remains under it.
    showImg->setGeometry((w - kAvatarSize) / 2, 40, kAvatarSize, kAvatarSize);
    mainRankTxt->setGeometry(0, 130, w, 40);
    dataList->setGeometry(0, kHeaderHeight, w, event->size().height() - kHeaderHeight);
}

void RankingViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kRankingPageName);
}

void RankingViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kRankingPageName);
}

int RankingViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(m_dataSource.size());
}

platform::TableViewCell* RankingViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath&) {
    // A reused cell still shows its former entry at this point; willDisplayCell overwrites it.
    if (auto* cell =
            tableView->dequeueReusableCellWithIdentifier(RankingTableViewCell::kIdentifier)) {
        return cell;
    }
    return new RankingTableViewCell;
}

int RankingViewController::heightForRowAtIndexPath(platform::TableView*,
                                                   const platform::IndexPath&) {
    // The cell centres its badge and sizes its labels by the same constant, so the row height must
    // not be set apart from it.
    return RankingTableViewCell::kHeight;
}

void RankingViewController::willDisplayCell(platform::TableView*, platform::TableViewCell* cell,
                                            const platform::IndexPath& indexPath) {
    // The cast skips a cell of another class, which has no setEntry. The row index also decides
    // badge and crown, so it is passed along with the entry.
    if (auto* row = qobject_cast<RankingTableViewCell*>(cell)) {
        row->setEntry(indexPath.row, m_dataSource.at(indexPath.row).toObject());
    }
}

}  // namespace home
