/*
 * Checks the ranking list and the insurance list as they are drawn, from the server's reply to the
 * texts, colours and badges of single cells. The ranking tests script a reply or sign in first,
 * then show the controller and wait for its data source to fill, because showing it is what leads
 * to the request. The insurance list has fixed rows, so its test looks at the layout, down to the
 * pixels of one label, and at the absence of requests.
 */
#include <QJsonArray>

#include "home/HomeTestSupport.h"
#include "home/RankingTableViewCell.h"
#include "home/RankingViewController.h"
#include "home/baoxianTableViewCell.h"
#include "home/baoxianViewController.h"
#include "platform/AttributedLabel.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "support/Drawn.h"
#include "support/TestEnvironment.h"

using accounttest::Fixture;
using home::RankingTableViewCell;
using home::RankingViewController;

namespace {

// Builds one list element in the form the reply uses: rank and count are strings, not numbers, and
// the own row is marked with "1".
QJsonObject entry(int rank, const QString& name, int count, bool self = false) {
    return QJsonObject{{"ranknum", QString::number(rank)},
                       {"ordernum", QString::number(count)},
                       {"realname", name},
                       {"isself", self ? "1" : "0"}};
}

}  // namespace

class TestRanking : public QObject {
    Q_OBJECT

private:
    hometest::Harness h;

    // A reply meant for this controller has to be scripted before the call. Returns null when the
    // harness could not show it; the data may still be on its way when this returns.
    RankingViewController* showRanking() {
        auto* ranking = new RankingViewController;
        if (!h.show(ranking)) {
            return nullptr;
        }
        return ranking;
    }
    // Scrolls the row to the top before asking for its cell, so that rows further down can be
    // examined too. The result is null if the cell is of another class.
    static RankingTableViewCell* row(RankingViewController* ranking, int index) {
        auto* table = ranking->findChild<platform::TableView*>("dataList");
        table->scrollToRowAtIndexPath({0, index}, platform::TableView::ScrollPosition::Top);
        return qobject_cast<RankingTableViewCell*>(table->cellForRowAtIndexPath({0, index}));
    }
    static QString header(RankingViewController* ranking) {
        return ranking->findChild<platform::AttributedLabel*>("mainRankTxt")->text();
    }

private Q_SLOTS:
    void init() { h.setUp(); }
    void cleanup() { h.tearDown(); }

    // Two entries: two crowned rows, gold then silver, no third badge.
    void twoEntries() {
        h.f.server->replyEnvelope(
            "/index/orderrank", 0,
            QJsonObject{{"myinfo", QJsonObject{{"ordernum", "7"}}},
                        {"list", QJsonArray{entry(1, "王经理", 30), entry(2, "李顾问", 20)}}});
        RankingViewController* ranking = showRanking();
        QTRY_COMPARE(ranking->dataSource().size(), 2);
        QCOMPARE(header(ranking), QString("我的报单量：7 单"));
        // The header text is made of differently styled runs, and index 1 picks the second of
        // them.
        const auto runs = ranking->findChild<platform::AttributedLabel*>("mainRankTxt")->runs();
        QCOMPARE(runs.at(1).color, QColor(0xED, 0xB2, 0x00));
        for (int i = 0; i < 2; ++i) {
            RankingTableViewCell* cell = row(ranking, i);
            QVERIFY(cell->rankBGTxt->isVisible());
            QVERIFY(cell->king->isVisible());
            QVERIFY(cell->rankBGTxt->styleSheet().contains(i == 0 ? "ffd202" : "c1bfbf",
                                                           Qt::CaseInsensitive));
        }
        QCOMPARE(row(ranking, 0)->nameTxt->text(), QString("王经理"));
        QCOMPARE(row(ranking, 1)->moneyTxt->text(), QString("20 单"));
        // Still one request after both rows were scrolled to and read, so scrolling does not load
        // the list again.
        QCOMPARE(h.f.server->requestCount("/index/orderrank"), 1);
    }

    // The caller's own row is highlighted wherever it stands; rows past the third have no badge.
    void ownRowHighlighted() {
        // Signing in comes before the list is shown, because the request has to carry the user's
        // id in its header, as the last check confirms.
        h.signIn(sandbox::DemoAccounts::kDemoMobile);
        RankingViewController* ranking = showRanking();
        // Indexes up to 5 are read below, so at least six entries are needed.
        QTRY_VERIFY(ranking->dataSource().size() > 5);
        QCOMPARE(ranking->dataSource().at(4).toObject().value("isself").toString(), QString("1"));
        RankingTableViewCell* own = row(ranking, 4);
        QCOMPARE(own->backgroundColor(), QColor(0xFF, 0xD2, 0x02));
        QVERIFY(!own->rankBGTxt->isVisible());
        QVERIFY(!own->king->isVisible());
        // The row right after the own one is white, so the highlight does not spill over to a
        // neighbour.
        QCOMPARE(row(ranking, 5)->backgroundColor(), QColor(Qt::white));
        // The argument counts from zero, so the third place, index 2, has the crown image ending
        // in 3.
        QCOMPARE(row(ranking, 2)->crownImage(2), QString("huangguan3"));
        QVERIFY(!h.f.server->lastRequest("/index/orderrank").header("appuserid").isEmpty());
    }

    void withoutMyInfo() {
        h.f.server->replyEnvelope("/index/orderrank", 0,
                                  QJsonObject{{"list", QJsonArray{entry(1, "王经理", 3)}}});
        RankingViewController* ranking = showRanking();
        QTRY_COMPARE(ranking->dataSource().size(), 1);
        // Without "myinfo" the number is left out while the text around it stays, which leaves a
        // blank before the unit.
        QCOMPARE(header(ranking), QString("我的报单量： 单"));
    }

    void failure() {
        // A non-zero code marks the envelope as failed, and its message is the text the alert is
        // expected to show.
        h.f.server->replyEnvelope("/index/orderrank", 1, QJsonValue(), "排行暂不可用");
        RankingViewController* ranking = showRanking();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("排行暂不可用"));
        QCOMPARE(ranking->dataSource().size(), 0);
        QVERIFY(h.f.overlaysClear());
    }

    // Four identical rows and no request at all.
    void insurance() {
        auto* list = new home::baoxianViewController;
        QVERIFY(h.show(list));
        QCOMPARE(list->title(), QString("保险产品"));
        platform::TableView* table = list->tableView();
        QCOMPARE(table->numberOfRowsInSection(0), 4);
        auto* cell =
            qobject_cast<home::baoxianTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        QCOMPARE(cell->height(), home::baoxianTableViewCell::kHeight);
        QCOMPARE(cell->titleLabel->text(), QString("平安境内旅行意外险(单次)经济型"));
        QCOMPARE(cell->deadlineLabel->text(), QString("承保期限：1-183天；全年"));
        QCOMPARE(cell->buttomItemLabel3->text(), QString(" 个人责任 46万 "));
        QCOMPARE(cell->moneyLabel->text(), QString("6380元起"));
        QCOMPARE(cell->percentLabel->text(), QString("10.7%"));
        // Each item as wide as its text, 5 points apart, from x 55.
        QCOMPARE(cell->buttomItemLabel1->x(), 55);
        // QRect::right() is x + width - 1, so 1 is added to reach the real edge before the gap of
        // 5. An item at x 55 that is 60 wide has right() 114, and the next one starts at 120.
        QCOMPARE(cell->buttomItemLabel2->x(), cell->buttomItemLabel1->geometry().right() + 1 + 5);
        QCOMPARE(cell->buttomItemLabel1->y(), 115);
        QVERIFY(cell->buttomItemLabel1->width() > cell->buttomItemLabel2->width());
        // The badge's percentage shows whole: every dark pixel it draws on its own shows in the
        // window, none hidden under the caption below it.
        QImage alone(cell->percentLabel->size(), QImage::Format_RGB32);
        alone.fill(Qt::white);
        // DrawChildren without DrawWindowBackground leaves out the label's own background, so the
        // dark pixels on the white image come from the text.
        cell->percentLabel->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage shown = testsupport::drawn::picture(cell->percentLabel);
        int ink = 0;
        int hidden = 0;
        for (int y = 0; y < alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                // The two limits differ to allow for blending with what lies behind the text. A
                // pixel of grey 80 on its own counts as shown at 120 in the window, and as hidden
                // at 200.
                if (qGray(alone.pixel(x, y)) < 100) {
                    ++ink;
                    hidden += qGray(shown.pixel(x, y)) < 140 ? 0 : 1;
                }
            }
        }
        // An empty drawing would have no hidden pixels either, so enough ink is required before
        // the next check means anything.
        QVERIFY(ink > 50);
        QVERIFY2(hidden == 0, qPrintable(QStringLiteral("%1 of %2").arg(hidden).arg(ink)));
        h.f.settleRequests();
        QCOMPARE(h.f.server->requests().size(), 1);  // the sentinel only
    }
};

BROKER_TEST_MAIN(TestRanking)
#include "tst_ranking.moc"
