/*
 * Drives the coupon screen with made-up coupon lists and a scripted server, and checks its two
 * tabs, the look of its rows, the QR code overlay, the refetch on closing and the page records. A
 * test hands a JSON list to open(), which builds the screen through the route and pushes it
 * unanimated, and then reads the widgets back directly. The harness is set up and torn down around
 * each test and data row, so a list or a server answer has to be given inside the test that needs
 * it.
 */
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AttributedLabel.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "support/LayoutCheck.h"
#include "support/QrDecoder.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"
#include "ui/Theme.h"
#include "wallet/CouponTableViewCell.h"
#include "wallet/CouponViewController.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"

using wallet::CouponTableViewCell;
using wallet::CouponViewController;

namespace {

// Builds one record as the screen receives it, with every value a string. The defaults are a
// coupon without an end ("-1" shows as 永久有效) and an amount in hundredths, so "2000" shows as 20元.
QJsonObject coupon(const QString& status, const QString& typeId, const QString& order,
                   const QString& end = QStringLiteral("-1"),
                   const QString& money = QStringLiteral("2000")) {
    QJsonObject c{{"typeid", typeId},
                  {"title", "券" + order},
                  {"orderid", order},
                  {"end", end},
                  {"money", money}};
    // A null status leaves the key out altogether, which is how B3 in sample() gets none. An empty
    // but non-null string would still be inserted.
    if (!status.isNull()) {
        c.insert("status", status);
    }
    return c;
}

// Two coupons for the first tab and three for the second. A1 comes first because it is the usable
// type "3" one, so row 0 can open a code.
QJsonArray sample() {
    return {coupon("1", "3", "A1"), coupon("1", "2", "A2", "2030-12-31 23:59:59", "5000"),
            coupon("2", "3", "B1"), coupon("3", "2", "B2"), coupon(QString(), "5", "B3")};
}

// Keeps the order of the list, so comparing the result checks the sequence of the coupons as well
// as which ones are there.
QStringList orders(const QJsonArray& list) {
    QStringList out;
    for (const QJsonValue& value : list) {
        out << value.toObject().value("orderid").toString();
    }
    return out;
}

// Reads the palette's text role, not painted pixels, so it works without rendering the label.
QColor textColour(QWidget* label) {
    return label->palette().color(QPalette::WindowText);
}

}  // namespace

class TestCoupons : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    // Becomes null by itself when the screen is destroyed, so no stale pointer is carried into the
    // next test.
    QPointer<CouponViewController> screen;

    void open(const QJsonArray& list) {
        screen = qobject_cast<CouponViewController*>(ui::routes::coupons(list));
        QVERIFY(screen);
        screen->setTitle(QStringLiteral("票券"));
        h.nav->pushViewController(screen, false);
    }
    // Gives null when the row has no cell or the cell is of another class, so check it before use
    // where the row is in doubt.
    CouponTableViewCell* cell(int row) {
        return qobject_cast<CouponTableViewCell*>(screen->list->cellForRowAtIndexPath({0, row}));
    }
    // Calls the selection handler directly instead of sending a mouse event. That way a row can be
    // selected even while the code overlay covers the list, as qrCode() does with its second tap.
    void tapRow(int row) { screen->didSelectRowAtIndexPath(screen->list, {0, row}); }
    // Searches the window and not the screen, since the overlay covers the whole window. Hidden
    // overlays that still exist are found too.
    QList<QWidget*> codes() const {
        return h.f.window->findChildren<QWidget*>(QStringLiteral("showcode"));
    }

private Q_SLOTS:
    void initTestCase() { wallet::registerScenes(); }
    void init() { h.setUp(); }
    void cleanup() { h.tearDown(); }

    // "status" "1" in the first tab only; "2", "3" and none in the second.
    void tabs() {
        open(sample());
        QCOMPARE(screen->type(), QStringLiteral("1"));
        QCOMPARE(orders(screen->couponInfoNow()), (QStringList{"A1", "A2"}));
        QCOMPARE(screen->list->numberOfRowsInSection(0), 2);
        h.tap(screen, "guoqiBtn");
        QCOMPARE(screen->type(), QStringLiteral("2"));
        QCOMPARE(orders(screen->couponInfoNow()), (QStringList{"B1", "B2", "B3"}));
        // The open tab's own button is disabled and grey, while the other one is enabled and
        // coloured. Tapping back has to swap both the state and the colours.
        QVERIFY(!screen->guoqiBtn->isEnabled());
        QVERIFY(screen->keyongBtn->isEnabled());
        QCOMPARE(screen->keyongBtn->property("titleColour").toUInt(), 0x7B1AD9u);
        QCOMPARE(screen->guoqiBtn->property("titleColour").toUInt(), 0xAAAAAAu);
        h.tap(screen, "keyongBtn");
        QCOMPARE(orders(screen->couponInfoNow()), (QStringList{"A1", "A2"}));
        QVERIFY(!screen->keyongBtn->isEnabled());
        QCOMPARE(screen->keyongBtn->property("titleColour").toUInt(), 0xAAAAAAu);
        QCOMPARE(screen->guoqiBtn->property("titleColour").toUInt(), 0x7B1AD9u);
    }

    // What a row shows, by type and status.
    void rowTexts_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("stub");
        QTest::addColumn<quint32>("titleColour");
        // For a usable coupon the type picks the stub picture and the title colour: "3" gives q2
        // and "2" gives q1.
        QTest::newRow("usable 3, no end") << coupon("1", "3", "C9") << "ID:C9"
                                          << "永久有效"
                                          << "20元"
                                          << "未使用"
                                          << "q2" << 0x613B1Bu;
        // Only the date part of the end is shown, and type "2" has no ID line.
        QTest::newRow("usable 2, date and time")
            << coupon("1", "2", "C8", "2030-12-31 23:59:59", "5000") << ""
            << "有效期至2030-12-31"
            << "50元"
            << "未使用"
            << "q1" << 0xD2372Cu;
        QTest::newRow("used 3") << coupon("2", "3", "C7", "-1", "2000") << "ID:C7"
                                << "永久有效"
                                << "20元"
                                << "已使用"
                                << "q3" << 0xA4A4A4u;
        // Amounts are rounded to whole yuan: 1999 hundredths are 19.99 and show as 20元.
        QTest::newRow("expired 2") << coupon("3", "2", "C6", "2020-01-31", "1999") << ""
                                   << "有效期至2020-01-31"
                                   << "20元"
                                   << "已过期"
                                   << "q3" << 0xA4A4A4u;
        QTest::newRow("usable other type") << coupon("1", "5", "C5", "2030-01-01", "100") << "ID:C5"
                                           << "有效期至2030-01-01"
                                           << "1元"
                                           << "未使用"
                                           << "" << ui::theme::kText;
        // An end shorter than a full date is shown as it is.
        QTest::newRow("short end") << coupon("1", "3", "C4", "2030", "0") << "ID:C4"
                                   << "有效期至2030"
                                   << "0元"
                                   << "未使用"
                                   << "q2" << 0x613B1Bu;
        // An unknown status counts as not usable: the row is grey with stub q3 and has no status
        // text. An amount that is not a number shows as 0元.
        QTest::newRow("odd status") << coupon("9", "3", "C3", "-1", "abc") << "ID:C3"
                                    << "永久有效"
                                    << "0元"
                                    << ""
                                    << "q3" << 0xA4A4A4u;
    }
    void rowTexts() {
        QFETCH(QJsonObject, record);
        QFETCH(QString, type);
        QFETCH(QString, time);
        QFETCH(QString, amount);
        QFETCH(QString, status);
        QFETCH(QString, stub);
        QFETCH(quint32, titleColour);
        open({record});
        // The screen opens on the usable coupons, so any other record has no row until the second
        // tab is chosen.
        if (record.value("status").toString() != "1") {
            screen->bukeyong();
        }
        CouponTableViewCell* row = cell(0);
        QVERIFY(row);
        QCOMPARE(row->title->text(), "券" + record.value("orderid").toString());
        QCOMPARE(row->type->text(), type);
        QCOMPARE(row->time->text(), time);
        QCOMPARE(row->jine->text(), amount);
        QCOMPARE(row->statu->text(), status);
        QCOMPARE(row->stubImage(), stub);
        QCOMPARE(textColour(row->title), ui::theme::hex(titleColour));
        const bool grey = record.value("status").toString() != "1";
        QCOMPARE(textColour(row->time), ui::theme::hex(grey ? 0xA4A4A4 : 0x1B1B1B));
        QCOMPARE(row->jine->runs().first().color, ui::theme::hex(grey ? 0xA4A4A4 : 0xFFFFFF));
        // QFont::pixelSize() is -1 when the font was set in points, so the point size is compared
        // instead. Either way the amount must be 22.
        QCOMPARE(row->jine->runs().first().font.pixelSize() > 0
                     ? row->jine->runs().first().font.pixelSize()
                     : qRound(row->jine->runs().first().font.pointSizeF()),
                 22);
        QVERIFY(row->jine->runs().first().font.bold());
        // The tickets as drawn and as a screen reader names them (amounts included).
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    // The ticket's outline.
    void outline() {
        open(sample());
        CouponTableViewCell* row = cell(0);
        const int w = screen->width();
        // The lines are one pixel thick. The left one starts at y 9 and is 100 high, so it ends at
        // 108, exactly on the bottom line. On a screen 375 wide the top and bottom lines are 241
        // long.
        QCOMPARE(row->up->geometry(), QRect(15, 9, w - 30 - 104, 1));
        QCOMPARE(row->down->geometry(), QRect(15, 108, w - 30 - 104, 1));
        QCOMPARE(row->left->geometry(), QRect(15, 9, 1, 100));
    }

    // A usable type-"3" coupon shows its order id as a QR code over the whole window, with
    // its title above and the redeeming tip below; a second tap opens no second code.
    void qrCode() {
        open(sample());
        tapRow(0);
        QCOMPARE(codes().size(), 1);
        QVERIFY(screen->isShow());
        QWidget* overlay = codes().first();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), QRect(QPoint(0, 0), h.f.window->size()));
        QVERIFY(platform::Window::isOverlay(overlay));
        auto* code = overlay->findChild<QLabel*>(QStringLiteral("qrCode"));
        QVERIFY(code);
        QCOMPARE(testsupport::decodeQr(code->pixmap().toImage()), QStringList{"A1"});
        QVERIFY(h.f.showsText(QStringLiteral("券A1")));
        QVERIFY(h.f.showsText(CouponViewController::kRedeemText));
        for (const char* name : {"qrTitle", "qrTip"}) {
            auto* label = overlay->findChild<QWidget*>(QString::fromLatin1(name));
            QCOMPARE(textColour(label), QColor(Qt::white));
        }
        auto* tip = overlay->findChild<QWidget*>(QStringLiteral("qrTip"));
        auto* heading = overlay->findChild<QWidget*>(QStringLiteral("qrTitle"));
        // The code is 40 narrower than the overlay. With an overlay 375 wide it is 335 wide and
        // starts at x 20, and the tip lies 355 below its top edge.
        QCOMPARE(tip->y(), code->y() + overlay->width() - 20);
        QCOMPARE(heading->y(), code->y() - 40);
        QCOMPARE(code->width(), overlay->width() - 40);
        QCOMPARE(code->x() + code->width() / 2, overlay->width() / 2);
        tapRow(0);
        QCOMPARE(codes().size(), 1);

        // Closing it takes it away and fetches the list again: a coupon used meanwhile moves
        // to the second tab.
        const int before = h.f.server->requestCount("/coupon/index");
        QJsonArray now = sample();
        now.replace(0, coupon("2", "3", "A1"));
        // The answer has to be in place before the tap, because closing the code sends the
        // request.
        h.f.server->replyEnvelope("/coupon/index", 0, QJsonObject{{"list", now}});
        h.f.tapView(overlay);
        QTRY_COMPARE(h.f.server->requestCount("/coupon/index"), before + 1);
        QTRY_COMPARE(orders(screen->couponInfoNow()), QStringList{"A2"});
        // The overlay may be hidden first and deleted later, so either state counts as closed.
        QTRY_VERIFY(codes().isEmpty() || !codes().first()->isVisible());
        QVERIFY(!screen->isShow());
        QTRY_VERIFY(h.f.overlaysClear());
        // And may open again.
        screen->showQRCode("A2", "券");
        QCOMPARE(codes().size(), 1);
    }

    // Only a usable type-"3" coupon in the first tab opens a code.
    void noCode_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("secondTab");
        QTest::newRow("type 2") << coupon("1", "2", "X") << false;
        QTest::newRow("other type") << coupon("1", "5", "X") << false;
        QTest::newRow("used type 3") << coupon("2", "3", "X") << true;
    }
    void noCode() {
        QFETCH(QJsonObject, record);
        QFETCH(bool, secondTab);
        open({record});
        // A used coupon is listed only in the second tab, so row 0 must be tapped there.
        if (secondTab) {
            screen->bukeyong();
        }
        tapRow(0);
        QVERIFY(codes().isEmpty());
        QVERIFY(!screen->isShow());
    }

    // A failed refetch keeps the coupons and says why.
    void refetchFails() {
        open(sample());
        tapRow(0);
        // A code other than 0 marks the answer as failed, and its message is the text the alert
        // must show.
        h.f.server->replyEnvelope("/coupon/index", 1, QJsonValue(), "票券暂不可用");
        screen->close();
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("票券暂不可用"));
        QCOMPARE(orders(screen->couponInfoNow()), (QStringList{"A1", "A2"}));
        QTRY_VERIFY(h.f.overlaysClear());
    }

    // An empty tab shows the tip; a tab with coupons takes it away.
    void emptyTip() {
        // The only coupon is a used one, so the first tab is empty from the start.
        open({coupon("2", "2", "U1")});
        QVERIFY(h.f.showsText(CouponViewController::kEmptyText));
        screen->bukeyong();
        QVERIFY(!h.f.showsText(CouponViewController::kEmptyText));
        screen->keyong();
        QVERIFY(h.f.showsText(CouponViewController::kEmptyText));
    }

    // Sign-out clears the code with the other masks; the screen may show one again after.
    void signOutClearsCode() {
        open(sample());
        tapRow(0);
        QCOMPARE(codes().size(), 1);
        // The window removes the overlay here without the screen's close(). isShow() must still
        // turn false, since a tap opens no code while one is showing.
        h.f.window->removeOverlays(platform::OverlayKind::Mask);
        QTRY_VERIFY(codes().isEmpty());
        QVERIFY(!screen->isShow());
    }

    void analytics() {
        // The recorder is shared by the whole process, so earlier records are dropped first;
        // otherwise another test's page could satisfy the checks.
        kits::analytics::Analytics::shared().reset();
        open(sample());
        // Leaving the screen is what records the end of the page.
        h.nav->popViewController(false);
        QStringList names;
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            names << record.kind + ":" + record.name;
        }
        QVERIFY(names.contains("pageBegin:CouponView"));
        QVERIFY(names.contains("pageEnd:CouponView"));
    }
};

BROKER_TEST_MAIN(TestCoupons)
#include "tst_coupons.moc"
