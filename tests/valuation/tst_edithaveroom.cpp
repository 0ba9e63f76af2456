/*
 * Drives the correction of a submitted valuation request from the opened form to the request the
 * server receives. A helper signs in, fetches a record from the demo service, gives it a chosen
 * number of photos and pushes the screen; the tests then change the photo slot, press the button
 * and compare the sent query with that same record. The photo addresses are the main concern: kept
 * ones go back unchanged and in order, removed ones disappear, and a new photo is uploaded and
 * takes its place among them. Opening has to come first in every test, since the slot and the
 * expected addresses depend on it.
 */
#include <QPushButton>
#include <QSet>

#include "platform/Camera.h"
#include "platform/Hud.h"
#include "platform/TextField.h"
#include "ui/PhotoSlot.h"
#include "ui/PhotoSlotUpload.h"
#include "ui/TapImageView.h"
#include "valuation/EditHaveRoomViewController.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/ValuationTestSupport.h"
#include "valuation/haveRoomCerView.h"

using valuation::EditHaveRoomViewController;
using namespace valuationtest;

class EditHaveRoomTest : public QObject {
    Q_OBJECT
    Fixture f;
    // The screen leaves the stack after a successful change and may be deleted then; a QPointer
    // turns null instead of dangling, and the comparisons with the top controller still hold.
    QPointer<EditHaveRoomViewController> screen;
    // The data the screen was opened with, and the source of the expected values.
    QJsonObject record;

    ui::PhotoSlot* slot() const { return screen->form()->photoSlot(); }

    // A failed request of photoCount photos by the demo consultant, opened for correction.
    void open(int photoCount) {
        f.setUpValuation();
        f.signIn();
        const QString user = f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
        QString acode;
        // The loop does not stop at a match, so the last record of this type is the one used.
        for (const QJsonObject& r : f.valuations()->records(user)) {
            if (r["atype"] == "2") {
                acode = r["acode"].toString();
            }
        }
        // The status is set before the detail is fetched, so the record is read from the request
        // in its changed state.
        f.valuations()->setStatus(user, acode, "5");
        bool done = false;
        core::Global::getData("/assess/detail", {{"acode", acode}}, nullptr,
                              [&](const QJsonValue& data) {
                                  record = data.toObject();
                                  done = true;
                              },
                              {});
        // The callback writes to a local variable and to the record, so open() must not go on, or
        // return, before it has run.
        QTRY_VERIFY(done);
        QJsonArray imgs;
        for (int i = 1; i <= photoCount; ++i) {
            imgs.append(f.server->baseUrl().toString() +
                        sandbox::DemoValuation::kPhotoPath.arg(i).mid(1));
        }
        // Replaces the fetched photos, so each test knows exactly how many there are; the
        // addresses are numbered from 1.
        record["imgs"] = imgs;
        record["zonename"] = "阳光花园";
        screen = new EditHaveRoomViewController;
        screen->setDataDic(record);
        screen->setTitle(QStringLiteral("编辑评估"));
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
        // Opening made requests of its own. Cleared here, the counts in the tests start from zero.
        f.server->clearRequests();
    }

    // The first n addresses as the record has them, untouched by what was done in the slot.
    QStringList recordImgs(int n) const {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            out.append(record["imgs"].toArray().at(i).toString());
        }
        return out;
    }

    // Removes through the sheet that a tap on a filled thumbnail opens. Later photos move up, so
    // calling it again with 0 removes the next one.
    void removeAt(int index) {
        f.tapView(slot()->thumbnail(index));
        platform::ActionSheet* sheet = nullptr;
        for (platform::ActionSheet* s : platform::ActionSheet::visibleSheets()) {
            sheet = s;
        }
        QVERIFY(sheet);
        QCOMPARE(sheet->buttonAt(0)->text(), QStringLiteral("删除"));
        f.tap(sheet->buttonAt(0));
    }

private Q_SLOTS:
    // Runs after failed tests too, so a camera script set in one test cannot reach the next.
    void cleanup() {
        f.tearDown();
        platform::Camera::reset();
    }

    // The record's texts and photos; kept as they are, one request with exactly its addresses,
    // the HUD, the pop and "evaReloadData".
    void keepEverything() {
        open(2);
        QCOMPARE(screen->form()->inputTextField->text(), QStringLiteral("阳光花园"));
        QCOMPARE(slot()->count(), 2);
        // Watching starts after the screen is open and before the press, so only what the change
        // itself posts is collected.
        Fixture::Posted posted({valuation::notifications::kReloadData});
        f.tap(screen->startButton());
        QTRY_COMPARE(f.server->requestCount(kEdit), 1);
        // Kept photos already have addresses on the server, so nothing is uploaded again.
        QCOMPARE(f.server->requestCount(kUpload), 0);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kEdit);
        QCOMPARE(sent.queryValue("acode"), record["acode"].toString());
        QCOMPARE(sent.queryValue("zonename"), QStringLiteral("阳光花园"));
        QCOMPARE(sent.queryValue("imgs"), recordImgs(2).join(','));
        QTRY_COMPARE(platform::Hud::visibleText(), EditHaveRoomViewController::kEditedTitle);
        QCOMPARE(platform::Hud::visibleHuds().last()->detailText(),
                 EditHaveRoomViewController::kEditedDetail);
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        QCOMPARE(posted.names, QStringList{"evaReloadData"});
    }

    // Removing the first of three sends the other two in place; removing all sends no "imgs".
    void removals_data() {
        QTest::addColumn<int>("photos");
        QTest::addColumn<int>("removed");
        QTest::newRow("first of three") << 3 << 1;
        QTest::newRow("all of two") << 2 << 2;
    }
    void removals() {
        QFETCH(int, photos);
        QFETCH(int, removed);
        open(photos);
        for (int i = 0; i < removed; ++i) {
            // Index 0 each time: with three photos and one removal the second and third are left,
            // which is what mid(1) of the record's addresses gives below.
            removeAt(0);
        }
        QCOMPARE(slot()->count(), photos - removed);
        // The sandbox refuses a request without photos: the screen shows why and stays.
        f.tap(screen->startButton());
        QTRY_COMPARE(f.server->requestCount(kEdit), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kEdit);
        if (removed == photos) {
            // The parameter is left out altogether, not sent as an empty value.
            QVERIFY(!sent.query.hasQueryItem("imgs"));
            QTRY_VERIFY(f.topAlert());
            f.answerAlert();
        } else {
            QCOMPARE(sent.queryValue("imgs"), recordImgs(photos).mid(removed).join(','));
        }
    }

    // A refused change, then a second press with a new photo: each address once, the new one
    // where its thumbnail is.
    void refusedThenAgain() {
        open(2);
        platform::Camera::setScript([] { return platform::Camera::generatedPhoto(5); });
        // Photos 0 and 1 are filled, so thumbnail 2 is the free place, and a tap on it asks for
        // the photo source.
        f.tapView(slot()->thumbnail(2));
        platform::ActionSheet* sheet = Fixture::photoSheet();
        QVERIFY(sheet);
        f.tap(sheet->buttonAt(0));
        QTRY_COMPARE(slot()->count(), 3);
        // Takes the place of the demo service's answer with an error, whose message is expected in
        // the alert.
        f.server->replyEnvelope(kEdit, 1, QJsonValue(), QStringLiteral("评估服务繁忙"));
        f.tap(screen->startButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("评估服务繁忙"));
        QVERIFY(f.overlaysClear());
        // The new photo was uploaded on the first press even though the change was then refused.
        QCOMPARE(f.server->requestCount(kUpload), 1);
        f.server->removeHandler(kEdit);
        // Removing the stub leaves the path without a handler, so the demo service registers its
        // own again and can accept the second press.
        f.demo->install();
        f.tap(screen->startButton());
        QTRY_COMPARE(f.server->requestCount(kEdit), 2);
        const QStringList imgs = f.server->lastRequest(kEdit).queryValue("imgs").split(',');
        QCOMPARE(imgs.size(), 3);
        // A set drops duplicates, so three entries mean that no address was sent twice.
        QCOMPARE(QSet<QString>(imgs.begin(), imgs.end()).size(), 3);
        QCOMPARE(imgs.mid(0, 2), recordImgs(2));
        QVERIFY(f.demo->isStoredFile(imgs[2]));
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
    }

    // A second press while the change is on its way sends nothing.
    void oneChangeAtATime() {
        open(1);
        // The request is received but stays unanswered, which keeps the first change under way
        // during the second press.
        f.server->replyNever(kEdit);
        f.tap(screen->startButton());
        QTRY_COMPARE(f.server->requestCount(kEdit), 1);
        f.tapAgain(screen->startButton());
        // Gives a wrongly sent second request time to arrive; without it the count could be read
        // too early and pass.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kEdit), 1);
    }
};

QTEST_MAIN(EditHaveRoomTest)
#include "tst_edithaveroom.moc"
