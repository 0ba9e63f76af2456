/*
 * Tests the consultant level screen: a card carousel with growth texts and a list of benefits, all
 * filled from one grade reply. Most tests build a ladder of levels, script it as the reply, push
 * the screen and wait for its data, then compare the card index, texts and benefit rows. Others
 * swipe or scroll the cards, sample drawn pixels, or let the request fail. Levels count from 1 and
 * cards from 0, so level 2 stands on card 1.
 */
#include <QJsonArray>
#include <QScrollArea>

#include <QPushButton>
#include "account/MyTabTestSupport.h"
#include "account/UserLevelViewController.h"
#include "platform/Animation.h"
#include "platform/AttributedLabel.h"
#include "platform/Carousel.h"
#include "platform/Clock.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "support/Drawn.h"
#include "support/Gestures.h"
#include "support/LayoutCheck.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

using account::UserLevelViewController;
using accounttest::Fixture;
using sandbox::DemoAccounts;

class TestUserLevel : public QObject {
    Q_OBJECT

private:
    mytabtest::Harness h;
    // Set by open(), or by the tests that push the screen themselves; it holds nothing usable
    // before that.
    UserLevelViewController* screen = nullptr;

    // Builds a ladder in which level n needs (n - 1) * 1000 growth and has n benefits, so level 3
    // has the value 2000 and three benefits. emptyLevel counts from 1 and strips that level's
    // benefits; 0 strips none. There are five names, so levels must not exceed 5.
    static QJsonArray ladder(int levels = 5, int emptyLevel = 0) {
        const QStringList names{"普卡顾问", "银卡顾问", "金卡顾问", "白金卡顾问", "黑金卡顾问"};
        QJsonArray list;
        for (int i = 0; i < levels; ++i) {
            QJsonArray contents;
            if (i + 1 != emptyLevel) {
                for (int j = 0; j <= i; ++j) {
                    contents.append(QJsonObject{{"icon", ""},
                                                {"title", QString("权益%1-%2").arg(i + 1).arg(j)},
                                                {"content", QString("内容%1").arg(j)}});
                }
            }
            list.append(QJsonObject{{"name", names.at(i)},
                                    {"value", QString::number(i * 1000)},
                                    {"contents", contents}});
        }
        return list;
    }

    // The reply is scripted before the push because the screen asks for it on appearing. Waiting
    // for data() means this helper suits successful replies only.
    void open(const QJsonObject& data) {
        h.f.server->replyEnvelope("/app/consultantgrade", 0, data);
        screen = new UserLevelViewController;
        screen->setTitle("我的等级");
        QVERIFY(ui::ScreenPush::push(h.nav->topViewController(), screen));
        QTRY_VERIFY(!screen->data().isEmpty());
    }

    // The named label must exist, since the result of findChild is used without a check.
    QString text(const char* name) const {
        return screen->findChild<platform::AttributedLabel*>(name)->text();
    }
    // Counts direct children only; a search through all levels would also count the labels inside
    // each benefit row.
    int rows() const {
        return int(screen->findChild<QWidget*>("benefits")
                       ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                       .size());
    }
    int contentHeight() const { return screen->findChild<QWidget*>("benefits")->height(); }

private Q_SLOTS:
    void initTestCase() { account::registerScenes(); }
    void init() {
        h.setUp(false);
        h.signIn(DemoAccounts::kDemoMobile);
    }
    void cleanup() { h.tearDown(); }

    // The cases cover a normal level, the top, values beyond both ends and a list too short for
    // the level. Level 2 stands on card 1, needs 1000, names the third level as next and shows two
    // benefits.
    void levels_data() {
        QTest::addColumn<QString>("starnum");
        QTest::addColumn<int>("listSize");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("need");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("rows");
        QTest::newRow("level 2") << "2" << 5 << 1
                                 << "还差: 120 成长值升级为金卡顾问(1元佣金=1成长值)"
                                 << "升级顾问需要的成长值: 1000" << 2;
        QTest::newRow("level 5") << "5" << 5 << 4 << "恭喜您已经成为我们的最高级别顾问。"
                                 << "升级顾问需要的成长值: 4000" << 5;
        // Ten is beyond the ladder, so the last card, index 4, is used together with the texts of
        // the highest level.
        QTest::newRow("level 10: the top card")
            << "10" << 5 << 4 << "恭喜您已经成为我们的最高级别顾问。"
            << "升级顾问需要的成长值: 4000" << 5;
        QTest::newRow("level 0: the first card")
            << "0" << 5 << 0 << "还差: 120 成长值升级为银卡顾问(1元佣金=1成长值)"
            << "升级顾问需要的成长值: 0" << 1;
        // Level 3 stands on card 2, but the list ends at index 1. The next name, the total and the
        // benefits are then empty, and the card is still shown.
        QTest::newRow("short list") << "3" << 2 << 2 << "还差: 120 成长值升级为(1元佣金=1成长值)"
                                    << "升级顾问需要的成长值: " << 0;
    }

    void levels() {
        QFETCH(QString, starnum);
        QFETCH(int, listSize);
        QFETCH(int, card);
        QFETCH(QString, need);
        QFETCH(QString, total);
        QFETCH(int, rows);
        open(QJsonObject{{"value", "880"},
                         {"diffvalue", 120},
                         {"starnum", starnum},
                         {"list", ladder(listSize)}});
        QCOMPARE(screen->carousel()->currentIndex(), card);
        // The carousel has five cards even when the reply lists only two levels.
        QCOMPARE(screen->carousel()->pageCount(), 5);
        QCOMPARE(text("now"), QString("您当前的成长值: 880"));
        QCOMPARE(text("need"), need);
        QCOMPARE(text("total"), total);
        // The column variable rows hides the method of that name, hence this->.
        QCOMPARE(this->rows(), rows);
        QCOMPARE(contentHeight(), rows * UserLevelViewController::kRowHeight);
        const QList<platform::AttributedLabel::Run> runs =
            screen->findChild<platform::AttributedLabel*>("now")->runs();
        // The growth number is the label's last run and has a colour of its own.
        QCOMPARE(runs.last().color, QColor(0x7B, 0x1A, 0xD9));
    }

    // A swipe shows that card's requirement and benefits; the growth texts stay.
    void swipe() {
        // Level 4 is built without benefits, so that card 3 can show the empty case further down.
        open(QJsonObject{
            {"value", "880"}, {"diffvalue", 120}, {"starnum", "2"}, {"list", ladder(5, 4)}});
        const QString need = text("need");
        platform::PagingScrollView* pages = screen->carousel()->scrollView();
        testsupport::swipe(pages, 300, 40);
        QTRY_COMPARE(screen->carousel()->currentIndex(), 2);
        // Card 2 is the third level, so the total becomes 2000 with three benefits. The "need"
        // text belongs to the consultant's own level and must stay as it was.
        QCOMPARE(text("total"), QString("升级顾问需要的成长值: 2000"));
        QCOMPARE(rows(), 3);
        QCOMPARE(text("need"), need);
        screen->carousel()->scrollToIndex(3, false);
        // The fourth level has no benefits: no rows, no height.
        QCOMPARE(rows(), 0);
        QCOMPARE(contentHeight(), 0);
        QCOMPARE(text("total"), QString("升级顾问需要的成长值: 3000"));
    }

    // The cards stand on the header's gradient, at rest and while they glide: the band above
    // the cards shows it all across.
    void cardsStandOnTheGradient() {
        open(QJsonObject{
            {"value", "880"}, {"diffvalue", 120}, {"starnum", "2"}, {"list", ladder()}});
        // The glide must really run for this test, so that it can be stopped halfway by the clock.
        platform::Animation::setInstant(false);
        platform::Carousel* carousel = screen->carousel();
        const QColor top = ui::theme::hex(ui::theme::kAccent);
        const QColor bottom = ui::theme::hex(ui::theme::kAccentDeep);
        // The pixels are read at y 5, so the expected colour lies 5/206, about 2.4 percent, of the
        // way from the accent to the deep accent.
        const qreal t = 5.0 / 206;
        const QColor ground = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                                               top.greenF() + (bottom.greenF() - top.greenF()) * t,
                                               top.blueF() + (bottom.blueF() - top.blueF()) * t);
        // A failing QVERIFY2 leaves only this lambda, so the test asks currentTestFailed() after
        // the first two calls and stops there itself.
        const auto bandShowsGradient = [&](const char* when) {
            const QImage picture = testsupport::drawn::picture(carousel);
            for (int x = 0; x < picture.width(); ++x) {
                const QColor seen = picture.pixelColor(x, 5);
                QVERIFY2(testsupport::drawn::near(seen, ground, 25),
                         qPrintable(QString("%1: %2 at x %3, not %4")
                                        .arg(when, seen.name())
                                        .arg(x)
                                        .arg(ground.name())));
            }
        };
        bandShowsGradient("at rest");
        if (QTest::currentTestFailed()) {
            return;
        }
        carousel->scrollToIndex(2, true);
        platform::Clock::advance(100);
        QVERIFY(carousel->scrollView()->isAnimating());
        // The cards are 375 apart, so an offset that is no multiple of 375 lies between two cards.
        // The glide runs from card 1 at 375 to card 2 at 750.
        QVERIFY(carousel->scrollView()->contentOffset() % 375 != 0);
        bandShowsGradient("mid-glide");
        if (QTest::currentTestFailed()) {
            return;
        }
        platform::Clock::advance(300);
        QCOMPARE(carousel->scrollView()->contentOffset(), 2 * 375);
        bandShowsGradient("after the glide");
    }

    // The next level's name and the shown level's benefits' titles and contents hostile (huge,
    // unbroken, control characters, long, mixed scripts, marks of direction, empty): the
    // requirement keeps to its two lines, a title ends in "…" before its content, which is cut
    // too; the layout check finds nothing.
    void hostileTextsLayOut_data() { testsupport::layoutcheck::addHostileTextRows(); }
    void hostileTextsLayOut() {
        QFETCH(QString, text);
        QJsonArray list = ladder();
        // Level 2 shows its own benefits and the third level's name.
        QJsonObject second = list.at(1).toObject();
        QJsonArray contents;
        // Qt's JSON objects and arrays are values: what is taken out is a copy, so each changed
        // benefit, list of benefits and level has to be put back.
        for (const QJsonValue& benefit : second.value("contents").toArray()) {
            QJsonObject b = benefit.toObject();
            b.insert("title", text);
            b.insert("content", text);
            contents.append(b);
        }
        second.insert("contents", contents);
        list.replace(1, second);
        QJsonObject third = list.at(2).toObject();
        third.insert("name", text);
        list.replace(2, third);
        open(QJsonObject{{"value", "880"}, {"diffvalue", 120}, {"starnum", "2"}, {"list", list}});
        QCOMPARE(rows(), 2);
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        for (auto* title : screen->findChild<QWidget*>("benefits")
                               ->findChildren<platform::PlainLabel*>("title")) {
            auto* content = title->parentWidget()->findChild<platform::PlainLabel*>("content");
            // Asks for a gap between the two labels: a title whose right edge is at 100 needs its
            // content to start at 108 or later.
            QVERIFY(title->geometry().right() + 8 <= content->geometry().left());
            QVERIFY(mytabtest::drawnFromItsStart(title));
            QVERIFY(mytabtest::drawnFromItsStart(content));
        }
    }

    // Pushes the screen itself, since open() would wait for data that never comes. The cards are
    // there without a reply, the growth text ends after its colon, and no overlay may be left.
    void failure() {
        h.f.server->replyEnvelope("/app/consultantgrade", 1, QJsonValue(), "暂无等级信息");
        screen = new UserLevelViewController;
        QVERIFY(ui::ScreenPush::push(h.nav->topViewController(), screen));
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("暂无等级信息"));
        QCOMPARE(screen->carousel()->pageCount(), 5);
        QCOMPARE(rows(), 0);
        QCOMPARE(text("now"), QString("您当前的成长值: "));
        QVERIFY(h.f.overlaysClear());
    }

    // The demo's ladder: level 3 with its benefits, and the explanation page.
    void demoLadderAndExplanation() {
        // Nothing is scripted, so the demo answers. Its level 3 gives card 2, three benefits and
        // 白金卡顾问 as the next name.
        screen = new UserLevelViewController;
        QVERIFY(ui::ScreenPush::push(h.nav->topViewController(), screen));
        QTRY_VERIFY(!screen->data().isEmpty());
        QCOMPARE(screen->carousel()->currentIndex(), 2);
        QCOMPARE(text("need"), QString("还差: 11400 成长值升级为白金卡顾问(1元佣金=1成长值)"));
        QCOMPARE(rows(), 3);
        Fixture::tap(screen->findChild<QPushButton*>("openButton"));
        QTRY_COMPARE(h.nav->topViewController()->objectName(), QString("webViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("顾问等级"));
    }
};

// As the Q_OBJECT class lives in this .cpp, moc's output has to follow it here.
BROKER_TEST_MAIN(TestUserLevel)
#include "tst_userlevel.moc"
