// Editing an order: the fields as the order left them, the term picker, the lowest rates, the
// photos kept and added in slot order, the completeness check, a failed upload and the new
// detail.
#include <QLineEdit>
#include <QPushButton>

#include "orders/AllOrderViewController.h"
#include "orders/OrderEditViewController.h"
#include "orders/OrderInfoViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderViewController.h"
#include "orders/OrdersTestSupport.h"
#include "platform/ActionSheet.h"
#include "platform/AttributedLabel.h"
#include "platform/BarButtonItem.h"
#include "platform/Camera.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationItem.h"
#include "platform/TextField.h"
#include "support/LayoutCheck.h"
#include "support/Reader.h"
#include "support/SandboxFixture.h"
#include "ui/PhotoGroupViewer.h"
#include "ui/PhotoSection.h"
#include "ui/PhotoSlot.h"
#include "ui/TermPicker.h"

using orders::OrderEditViewController;
using orders::OrderInfoViewController;

namespace {
const QString kCalc = QStringLiteral("/product/calcrebate");
const QString kEdit = QStringLiteral("/order2/edit");
const QString kDetail = QStringLiteral("/order2/detail");
const QString kUpload = QStringLiteral("/upload/static");
}  // namespace

class OrderEditTest : public QObject {
    Q_OBJECT
    orderstest::Fixture f;
    int m_uploads = 0;
    int m_failUploads = 0;  // the next uploads that fail

public:
    // How a saved edit's answer ends.
    enum class EditEnd { Read, ReadFails, AnswerLost };
    Q_ENUM(EditEnd)

private:
    QString old(int n) const {
        return f.server->baseUrl()
            .resolved(QUrl(QStringLiteral("/files/old%1.jpg").arg(n)))
            .toString();
    }
    QString uploaded(int n) const {
        return f.server->baseUrl()
            .resolved(QUrl(QStringLiteral("/files/new%1.jpg").arg(n)))
            .toString();
    }

    // Product 1001 (50 to 1000 万, 6 to 120 months, groups "img_idnum" of 2, "img_house" of 1
    // and "img_bank" of 5) and an order of it with one identity photo, one deed photo and two
    // bank statements.
    OrderEditViewController* openEdit(const QJsonObject& overrides = {},
                                      const QJsonObject& productOverrides = {}) {
        QJsonObject product;
        core::Global::getData("/product2/detail", {{"productnum", "1001"}}, nullptr,
                              [&product](const QJsonValue& data) { product = data.toObject(); },
                              {});
        [&] { QTRY_VERIFY(!product.isEmpty()); }();
        for (auto it = productOverrides.begin(); it != productOverrides.end(); ++it) {
            product.insert(it.key(), it.value());
        }
        QJsonObject order = orderstest::Fixture::record(
            {{"i_money", "12345000000"},
             {"imgs",
              QJsonArray{QJsonObject{{"key", "img_idnum"}, {"data", QJsonArray{old(1)}}},
                         QJsonObject{{"key", "img_house"}, {"data", QJsonArray{old(4)}}},
                         QJsonObject{{"key", "img_bank"}, {"data", QJsonArray{old(2), old(3)}}},
                         QJsonObject{{"key", "unknown"}, {"data", QJsonArray{old(9)}}}}}});
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            order.insert(it.key(), it.value());
        }
        f.server->setHandler(kUpload, [this](const sandbox::RecordedRequest&) {
            if (m_failUploads > 0) {
                --m_failUploads;
                return sandbox::Response::raw("busy", "text/plain", 500);
            }
            return sandbox::Response::envelope(0, QJsonObject{{"fileurl", uploaded(++m_uploads)}});
        });
        f.server->replyEnvelope(kEdit, 0, QJsonObject());
        f.server->replyEnvelope(kDetail, 0, orderstest::Fixture::record({{"i_money", "60000000"}}));
        auto* edit = new OrderEditViewController;
        edit->setTitle("编辑订单");
        edit->setProductInfo(product);
        edit->setOrderInfo(order);
        ui::ScreenPush::push(f.nav->topViewController(), edit);
        [&] { QTRY_VERIFY(edit->isVisible()); }();
        f.server->clearRequests();
        return edit;
    }
    ui::PhotoSlot* group(OrderEditViewController* edit, int g) const {
        return edit->photoSection()->photoSlots().value(g);
    }
    static platform::ActionSheet* visibleSheet(const QString& name) {
        for (platform::ActionSheet* sheet : platform::ActionSheet::visibleSheets()) {
            if (sheet->objectName() == name) {
                return sheet;
            }
        }
        return nullptr;
    }
    // A camera photo into the add button of a group.
    void addCameraPhoto(ui::PhotoSlot* slot, int serial) {
        platform::Camera::setScript([serial] { return platform::Camera::generatedPhoto(serial); });
        const int before = slot->count();
        f.tapView(slot->thumbnail(before));
        platform::ActionSheet* sheet = visibleSheet("photoSheet");
        QVERIFY(sheet);
        f.tap(sheet->buttonAt(0));
        QTRY_COMPARE(slot->count(), before + 1);
    }
    void removePhoto(ui::PhotoSlot* slot, int index) {
        f.tapView(slot->thumbnail(index));
        platform::ActionSheet* sheet = visibleSheet("removeSheet");
        QVERIFY(sheet);
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("删除"));
        f.tap(sheet->buttonAt(0));
    }
    void endEditing(OrderEditViewController* edit) { edit->resignKeyboard(); }

    // The demo order 1011 and its product, as the demo service holds them.
    static void readDemoOrder(QJsonObject& record, QJsonObject& product) {
        core::Global::getData(kDetail, {{"orderid", "1011"}}, nullptr,
                              [&record](const QJsonValue& data) { record = data.toObject(); }, {});
        core::Global::getData("/product2/detail", {{"productnum", "1011"}}, nullptr,
                              [&product](const QJsonValue& data) { product = data.toObject(); },
                              {});
        QTRY_VERIFY(!record.isEmpty() && !product.isEmpty());
    }

private Q_SLOTS:
    void init() {
        m_uploads = 0;
        m_failUploads = 0;
        f.setUpOrders();
        f.signIn();
    }
    void cleanup() {
        platform::Camera::setScript({});
        f.tearDown();
    }

    // The order's values, and nothing asked of the service at opening.
    void prefilled() {
        OrderEditViewController* edit = openEdit();
        QCOMPARE(edit->moneyD->text(), QString("12,345.00"));
        QCOMPARE(edit->iMoney(), QString("12345000000.000000"));
        QCOMPARE(edit->timeD->text(), QString("12 月"));
        QCOMPARE(edit->iTime(), QString("12"));
        QCOMPARE(edit->cpD->text(), QString("1.2"));
        QCOMPARE(edit->serviceD->text(), QString("0.5"));
        QCOMPARE(edit->cpD->placeholderText(), QString("最低0.68"));
        QCOMPARE(edit->serviceD->placeholderText(), QString("最低0.50"));
        QCOMPARE(edit->timeArr().first(), QString("6月"));
        QCOMPARE(edit->timeArr().last(), QString("120月"));
        QCOMPARE(edit->timeArr().size(), 115);
        // The order's photos by key; the unknown key is ignored.
        QCOMPARE(group(edit, 0)->count(), 1);
        QCOMPARE(group(edit, 1)->count(), 1);
        QCOMPARE(group(edit, 2)->count(), 2);
        QCOMPARE(group(edit, 2)->images().at(1).url, old(3));
        QCOMPARE(f.server->requestCount(kCalc), 0);
        QCOMPARE(edit->navigationItem()->leftBarButtonItem()->title(), QString("取消"));
    }

    // Confirming untouched sends the order's values and its photos as they were, then opens the
    // changed order in a new detail over the edit.
    void confirmUntouched() {
        OrderEditViewController* edit = openEdit();
        f.tap("comfirBtn");
        QTRY_VERIFY(f.top<OrderInfoViewController>());
        const sandbox::RecordedRequest sent = f.server->lastRequest(kEdit);
        QCOMPARE(sent.queryValue("orderid"), QString("1001"));
        QCOMPARE(sent.queryValue("i_money"), QString("12345000000.000000"));
        QCOMPARE(sent.queryValue("i_deadline"), QString("12"));
        QCOMPARE(sent.queryValue("cp"), QString("1.2"));
        QCOMPARE(sent.queryValue("scp"), QString("0.5"));
        QCOMPARE(sent.queryValue("img_idnum"), old(1));
        QCOMPARE(sent.queryValue("img_house"), old(4));
        QCOMPARE(sent.queryValue("img_bank"), old(2) + "," + old(3));
        QVERIFY(!sent.query.hasQueryItem("unknown"));
        QCOMPARE(f.server->requestCount(kUpload), 0);
        QCOMPARE(f.server->requestCount(kCalc), 0);
        QCOMPARE(f.server->lastRequest(kDetail).queryValue("orderid"), QString("1001"));
        auto* detail = f.top<OrderInfoViewController>();
        QCOMPARE(detail->flag(), QString("list"));
        QCOMPARE(detail->title(), QString("订单详情"));
        QCOMPARE(detail->dkmoney()->text(), QString("贷款金额  60.00 万"));
        const auto stack = f.nav->viewControllers();
        QCOMPARE(stack.value(stack.size() - 2), edit);
        QVERIFY(f.overlaysClear());
    }

    // The picker offers the product's terms from its first row; choosing one asks for the rates.
    void termPicker() {
        OrderEditViewController* edit = openEdit();
        edit->Actiondo();
        QVERIFY(edit->isPick());
        ui::ZHPickView* sheet = edit->picker().pickView();
        QVERIFY(sheet);
        QCOMPARE(productstest::Fixture::rows(sheet, 0).first(), QString("6月"));
        productstest::Fixture::turn(sheet, 0, 18);
        productstest::Fixture::done(sheet);
        QVERIFY(!edit->isPick());
        QCOMPARE(edit->timeD->text(), QString("24月"));
        QTRY_COMPARE(f.server->requestCount(kCalc), 1);
        const sandbox::RecordedRequest calc = f.server->lastRequest(kCalc);
        QCOMPARE(calc.queryValue("i_deadline"), QString("24"));
        QCOMPARE(calc.queryValue("productnum"), QString("1001"));
        QCOMPARE(calc.queryValue("i_money"), QString("12345000000.000000"));
        QTRY_VERIFY(f.overlaysClear());
        // The same term again asks nothing.
        edit->Actiondo();
        productstest::Fixture::turn(edit->picker().pickView(), 0, 18);
        productstest::Fixture::done(edit->picker().pickView());
        QCOMPARE(f.server->requestCount(kCalc), 1);
    }

    // The term's control reads its caption and the order's term, then the one picked, told again
    // as it changes.
    void aReaderHearsTheChosenTerm() {
        OrderEditViewController* edit = openEdit();
        QWidget* term = edit->findChild<QWidget*>(QStringLiteral("timeTap"));
        QVERIFY(f.tabTo(term));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(term);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("贷款期限 12 月"));
        testsupport::reader::Heard heard;
        f.press(Qt::Key_Space);
        QVERIFY(edit->isPick());
        productstest::Fixture::turn(edit->picker().pickView(), 0, 18);
        productstest::Fixture::done(edit->picker().pickView());
        QVERIFY(!edit->isPick());
        QCOMPARE(QAccessible::queryAccessibleInterface(term)->text(QAccessible::Name),
                 QStringLiteral("贷款期限 24月"));
        QVERIFY(heard.count(term, QAccessible::NameChanged) > 0);
        QTRY_COMPARE(f.server->requestCount(kCalc), 1);  // answered before the next test
        QTRY_VERIFY(f.overlaysClear());
    }

    // A product whose range is malformed gives the edit no term rows: the term field's tap
    // shows the alert, opens no picker and asks nothing; the order's term stays.
    void malformedTermRange_data() {
        QTest::addColumn<QString>("maxmonth");
        QTest::newRow("upside down") << "3";
        QTest::newRow("INT_MAX") << "2147483647";
    }
    void malformedTermRange() {
        QFETCH(QString, maxmonth);
        OrderEditViewController* edit = openEdit({}, {{"minmonth", "6"}, {"maxmonth", maxmonth}});
        QVERIFY(edit->timeArr().isEmpty());
        f.tapView(edit->findChild<QWidget*>(QStringLiteral("timeTap")));
        QCOMPARE(f.alertMessages(), QStringList{ui::TermPicker::kMalformed});
        QVERIFY(!edit->isPick());
        f.answerAlert();
        QCOMPARE(edit->timeD->text(), QString("12 月"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCalc), 0);
    }

    // The amount and rate rules: what shows is what is sent.
    void amountAndRates() {
        OrderEditViewController* edit = openEdit();
        // A rate ended unchanged asks nothing; emptied, it shows the kept rate again.
        f.type(edit->cpD, "1.2");
        endEditing(edit);
        QCOMPARE(f.server->requestCount(kCalc), 0);
        f.type(edit->cpD, "");
        endEditing(edit);
        QCOMPARE(edit->cpD->text(), QString("1.2"));
        QCOMPARE(f.server->requestCount(kCalc), 0);
        // Below the product's lowest rate it is raised to it.
        f.type(edit->serviceD, "0.1");
        endEditing(edit);
        QCOMPARE(edit->serviceD->text(), QString("0.50"));
        QCOMPARE(edit->iScp(), QString("0.50"));
        QTRY_COMPARE(f.server->requestCount(kCalc), 1);
        QTRY_VERIFY(f.overlaysClear());
        // The order's 12345 万 lies beyond the product's range, and the service says so: the
        // person answers before going on (nothing behind the alert takes a key or a click).
        QCOMPARE(f.answerAlert(), QString("贷款金额超出产品范围"));
        // An emptied amount shows the minimum and keeps it.
        f.tapView(edit->moneyD);
        QCOMPARE(edit->moneyD->text(), QString());
        endEditing(edit);
        QCOMPARE(edit->moneyD->text(), QString("50.00"));
        QCOMPARE(edit->iMoney(), QString("50000000.000000"));
        QTRY_COMPARE(f.server->requestCount(kCalc), 2);
        QTRY_VERIFY(f.overlaysClear());
        // From 100 万 the service's lowest rates rise by 0.2: the raised rate is the kept one.
        f.type(edit->moneyD, "200");
        endEditing(edit);
        QTRY_COMPARE(f.server->requestCount(kCalc), 3);
        QTRY_COMPARE(edit->serviceD->text(), QString("0.70"));
        QCOMPARE(edit->iScp(), QString("0.70"));
        QCOMPARE(edit->serviceD->placeholderText(), QString("最低0.70"));
        QCOMPARE(edit->cpD->text(), QString("1.2"));  // above its new minimum, as typed
        QTRY_VERIFY(f.overlaysClear());
        f.tap("comfirBtn");
        QTRY_VERIFY(f.top<OrderInfoViewController>());
        const sandbox::RecordedRequest sent = f.server->lastRequest(kEdit);
        QCOMPARE(sent.queryValue("i_money"), QString("200000000.000000"));
        QCOMPARE(sent.queryValue("scp"), QString("0.70"));
    }

    // The keyboard reaches every value and 确认修改: Tab selects the amount whole, so passing it
    // keeps it and typing replaces it; Space opens the term's picker.
    void theEditIsMadeFromTheKeyboard() {
        OrderEditViewController* edit = openEdit();
        const QStringList controls{"moneyD", "timeTap", "cpD", "serviceD", "comfirBtn"};
        QStringList cycle = f.tabCycle();
        cycle.removeIf([&controls](const QString& name) { return !controls.contains(name); });
        QCOMPARE(cycle, controls);

        QVERIFY(f.tabTo(edit->moneyD));
        QCOMPARE(edit->moneyD->selectedText(), QString("12,345.00"));
        f.press(Qt::Key_Tab);
        QCOMPARE(edit->moneyD->text(), QString("12,345.00"));
        QCOMPARE(f.server->requestCount(kCalc), 0);
        f.press(Qt::Key_Space);  // the term's picker, on its first row
        f.press(Qt::Key_Down);
        f.press(Qt::Key_Return);
        QCOMPARE(edit->timeD->text(), QString("7月"));
        // The new term is calculated for the order's amount, which lies beyond the range.
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QString("贷款金额超出产品范围"));
        QCOMPARE(f.focused(), edit->findChild<QWidget*>("timeTap"));
        f.press(Qt::Key_Backtab);
        QCOMPARE(f.focused(), edit->moneyD);
        f.typeKeys(QStringLiteral("200"));
        f.press(Qt::Key_Tab);
        QCOMPARE(edit->moneyD->text(), QString("200.00"));
        QTRY_COMPARE(f.server->requestCount(kCalc), 2);
        QTRY_VERIFY(f.overlaysClear());
        QVERIFY(f.tabTo(edit->comfirBtn));
        f.press(Qt::Key_Return);
        QTRY_VERIFY(f.top<OrderInfoViewController>());
        const sandbox::RecordedRequest sent = f.server->lastRequest(kEdit);
        QCOMPARE(sent.queryValue("i_money"), QString("200000000.000000"));
        QCOMPARE(sent.queryValue("i_deadline"), QString("7"));
    }

    // The order's amount is shown with thousands commas; an edit of that text (a decimal
    // dropped) is read whole, never as the digits before the first comma.
    void anEditedPrefilledAmountKeepsItsThousands() {
        OrderEditViewController* edit = openEdit({}, {{"maxrange", "0"}});
        QVERIFY(f.tabTo(edit->moneyD));
        f.press(Qt::Key_End);
        f.press(Qt::Key_Backspace);
        QCOMPARE(edit->moneyD->text(), QString("12,345.0"));
        f.press(Qt::Key_Tab);
        QCOMPARE(edit->moneyD->text(), QString("12345.00"));
        QCOMPARE(edit->iMoney(), QString("12345000000.000000"));
        QCOMPARE(f.server->requestCount(kCalc), 0);
    }

    // A key the amount refuses brings its hint under the amount, where the rates' row stands:
    // the product block grows with it, so the row stays whole in its block, above the photos, and
    // a click in the middle of 手续费率 and a digit typed there land in that field.
    void theAmountHintLeavesTheRatesReachable_data() {
        QTest::addColumn<QJsonObject>("product");
        QTest::newRow("both rates") << QJsonObject();
        QTest::newRow("only the fee rate, under the amount") << QJsonObject{{"iscp", "1"}};
    }
    void theAmountHintLeavesTheRatesReachable() {
        QFETCH(QJsonObject, product);
        OrderEditViewController* edit = openEdit({}, product);
        QWidget* block = edit->serviceD->parentWidget();
        const int blockHeight = block->height();
        f.click(edit->moneyD);
        f.typeKeys(QStringLiteral("200a"));
        QCOMPARE(edit->moneyD->text(), QString("200"));
        QCOMPARE(edit->moneyD->shownHint(), QString("只能输入数字和一个小数点"));
        QVERIFY(block->height() > blockHeight);
        for (const QWidget* row : block->findChildren<QWidget*>()) {
            if (row->isVisible()) {
                const QRect at(row->mapTo(block, QPoint(0, 0)), row->size());
                QVERIFY2(block->rect().contains(at), qPrintable(row->objectName()));
            }
        }
        QVERIFY(group(edit, 0)->y() > block->geometry().bottom());
        const QStringList findings = testsupport::layoutcheck::findings(edit);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));

        // The click ends the amount, whose new rates are asked for; the field has the keys again
        // once they have come.
        f.click(edit->serviceD);
        QVERIFY(edit->moneyD->shownHint().isEmpty());
        QCOMPARE(block->height(), blockHeight);
        QCOMPARE(edit->moneyD->text(), QString("200.00"));
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.server->requestCount(kCalc), 1);
        QCOMPARE(f.focused(), edit->serviceD);
        QCOMPARE(edit->serviceD->text(), QString("0.70"));  // the lowest rate for 200 万
        f.typeKeys(QStringLiteral("8"));
        QCOMPARE(edit->serviceD->text(), QString("0.708"));
    }

    // The window losing and regaining the focus (another application) keeps the amount being
    // typed: "确认修改" saves what the person typed, not the product's minimum. A click into the
    // inactive window is a click: the first one into the amount empties it for typing, and
    // "完成" clicked there ends the editing through its rules.
    void aWindowSwitchKeepsTheAmount_data() {
        QTest::addColumn<bool>("byClicks");
        QTest::newRow("the window activated") << false;
        QTest::newRow("clicks into the inactive window") << true;
    }
    void aWindowSwitchKeepsTheAmount() {
        QFETCH(bool, byClicks);
        OrderEditViewController* edit = openEdit();
        if (byClicks) {
            f.deactivateWindow();
        }
        f.click(edit->moneyD);
        QCOMPARE(edit->moneyD->text(), QString());
        f.typeKeys(QStringLiteral("200"));
        f.deactivateWindow();
        if (!byClicks) {
            f.activateWindow();
            QCOMPARE(f.focused(), edit->moneyD);
        }
        QCOMPARE(edit->moneyD->text(), QString("200"));
        QCOMPARE(f.server->requestCount(kCalc), 0);  // nothing ended
        // "完成" on the keyboard bar (which covers "确认修改") ends the editing, which asks for the
        // rates of 200 万; then "确认修改" saves.
        f.click(f.visible<platform::KeyboardAccessoryBar>()->doneButton());
        QTRY_COMPARE(f.server->requestCount(kCalc), 1);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(edit->moneyD->text(), QString("200.00"));
        f.click(edit->comfirBtn);
        QTRY_VERIFY(f.top<OrderInfoViewController>());
        QCOMPARE(f.server->lastRequest(kEdit).queryValue("i_money"), QString("200000000.000000"));
    }

    // An added photo goes after the kept ones; a removed one closes its group up.
    void photosInSlotOrder() {
        OrderEditViewController* edit = openEdit();
        ui::PhotoSlot* bank = group(edit, 2);
        addCameraPhoto(bank, 5);
        QCOMPARE(bank->count(), 3);
        removePhoto(bank, 0);
        QCOMPARE(bank->count(), 2);
        QCOMPARE(bank->images().at(0).url, old(3));
        f.tap("comfirBtn");
        QTRY_VERIFY(f.top<OrderInfoViewController>());
        QCOMPARE(f.server->requestCount(kUpload), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kEdit);
        QCOMPARE(sent.queryValue("img_bank"), old(3) + "," + uploaded(1));
        QCOMPARE(sent.queryValue("img_idnum"), old(1));
    }

    // A group left without photos refuses the confirmation before anything is sent.
    void emptyGroupRefuses() {
        OrderEditViewController* edit = openEdit();
        removePhoto(group(edit, 0), 0);
        f.tap("comfirBtn");
        QCOMPARE(f.alertMessages(), QStringList({ui::PhotoSection::missingText("身份证")}));
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Escape), ui::PhotoSection::missingText("身份证"));
        QCOMPARE(f.server->requestCount(kUpload), 0);
        QCOMPARE(f.server->requestCount(kEdit), 0);
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.top<OrderEditViewController>(), edit);
    }

    // A failed upload stops the edit; the next confirmation uploads again and sends each
    // address once. A second tap while the photos go up sends nothing more.
    void uploadFailureThenRetry() {
        OrderEditViewController* edit = openEdit();
        addCameraPhoto(group(edit, 2), 6);
        m_failUploads = 1;
        f.tap("comfirBtn");
        QTRY_COMPARE(f.alertMessages(),
                     QStringList({"上传图片失败，请检查您的网络设置，稍后重试"}));
        f.answerAlert();
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.server->requestCount(kEdit), 0);

        f.server->holdReplies(kUpload);
        edit->comfir();
        edit->comfir();
        QTRY_COMPARE(f.server->heldCount(kUpload), 1);
        f.server->holdReplies(kUpload, false);
        QVERIFY(f.server->releaseHeld(kUpload));
        QTRY_VERIFY(f.top<OrderInfoViewController>());
        QCOMPARE(f.server->requestCount(kEdit), 1);
        QCOMPARE(f.server->lastRequest(kEdit).queryValue("img_bank"),
                 old(2) + "," + old(3) + "," + uploaded(1));
    }

    // An edit whose answer was lost: the detail under the form is drawn from the record read
    // after it, its photo groups too (a photo taken away here is gone there, and a tap on a
    // thumbnail opens the group as the service holds it).
    void lostEditRedrawsTheDetailsPhotos() {
        const auto groups = [this](const QList<int>& bank) {
            QJsonArray bankPhotos;
            for (int n : bank) {
                bankPhotos.append(old(n));
            }
            return QJsonArray{
                QJsonObject{
                    {"key", "img_idnum"}, {"title", "身份证"}, {"data", QJsonArray{old(1)}}},
                QJsonObject{{"key", "img_bank"}, {"title", "银行流水"}, {"data", bankPhotos}}};
        };
        auto* detail = new OrderInfoViewController;
        detail->setOrderInfo(orderstest::Fixture::record({{"imgs", groups({2, 3})}}));
        ui::ScreenPush::push(f.nav->topViewController(), detail);
        QTRY_VERIFY(detail->isVisible());
        const QWidget* oldBank = detail->groupHeaders().value(1);
        QVERIFY(oldBank);
        QCOMPARE(oldBank->findChildren<ui::TapImageView*>().size(), 2);

        OrderEditViewController* edit = openEdit();
        removePhoto(group(edit, 2), 0);
        f.server->replyEnvelope(kDetail, 0, orderstest::Fixture::record({{"imgs", groups({3})}}));
        testsupport::spoilNextReply(*f.server, kEdit, QStringLiteral("drop"));
        f.tap("comfirBtn");
        QTRY_COMPARE(f.alertMessages(), QStringList{core::kNetworkErrorText});
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QTRY_VERIFY(!detail->groupHeaders().contains(oldBank));
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), core::kNetworkErrorText);
        QCOMPARE(detail->groupHeaders().size(), 2);
        const QList<ui::TapImageView*> bank =
            detail->groupHeaders().at(1)->findChildren<ui::TapImageView*>();
        QCOMPARE(bank.size(), 1);
        QVERIFY(bank.at(0)->isVisibleTo(detail));
        QCOMPARE(bank.at(0)->accessibleName(), ui::PhotoGroupViewer::titleFor("银行流水", 0, 1));
        QCOMPARE(detail->thumbnail(bank.at(0)->identifier().toInt()), bank.at(0));
    }

    // A refused edit leaves the form for another try.
    void refusedEdit() {
        OrderEditViewController* edit = openEdit();
        f.server->replyEnvelope(kEdit, 1, QJsonValue(), sandbox::DemoOrders::kAmountRefused);
        f.tap("comfirBtn");
        QTRY_COMPARE(f.alertMessages(), QStringList({sandbox::DemoOrders::kAmountRefused}));
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.top<OrderEditViewController>(), edit);
        QCOMPARE(f.server->requestCount(kDetail), 0);
    }

    // A saved edit shows in the detail and the lists under the form, 我的订单 or the page of
    // 全部订单. When the order's read after it fails, the edit is not said to have failed
    // either: the form goes, and the detail reads the order as it appears again. An edit whose
    // answer was lost shows what the read after it found, in the lists too.
    void aSavedEditShowsUnderTheForm_data() {
        QTest::addColumn<EditEnd>("end");
        QTest::addColumn<bool>("inAllOrders");
        QTest::newRow("the order read") << EditEnd::Read << false;
        QTest::newRow("the read failed") << EditEnd::ReadFails << false;
        QTest::newRow("the answer lost") << EditEnd::AnswerLost << false;
        QTest::newRow("全部订单, the order read") << EditEnd::Read << true;
        QTest::newRow("全部订单, the answer lost") << EditEnd::AnswerLost << true;
    }
    void aSavedEditShowsUnderTheForm() {
        QFETCH(EditEnd, end);
        QFETCH(bool, inAllOrders);
        platform::ViewController* opener = nullptr;
        orders::OrderViewController* lists = nullptr;
        if (inAllOrders) {
            auto* all = new orders::AllOrderViewController;
            all->setTitle("全部订单");
            ui::ScreenPush::push(f.nav->topViewController(), all);
            lists = all->loanOrderViewController();
            opener = all;
        } else {
            lists = new orders::OrderViewController;
            lists->setTitle("我的订单");
            ui::ScreenPush::push(f.nav->topViewController(), lists);
            opener = lists;
        }
        QTRY_VERIFY(lists->page1 && lists->page1->orderList()->count() > 0);
        QTRY_VERIFY(f.overlaysClear());
        QJsonObject record;
        QJsonObject product;
        readDemoOrder(record, product);
        QVERIFY(!record.isEmpty() && !product.isEmpty());
        auto* detail = new OrderInfoViewController;
        detail->setOrderInfo(record);
        ui::ScreenPush::push(f.nav->topViewController(), detail);
        QTRY_VERIFY(detail->isVisible());
        const QString amountBefore = detail->dkmoney()->text();
        auto* edit = new OrderEditViewController;
        edit->setProductInfo(product);
        edit->setOrderInfo(record);
        ui::ScreenPush::push(f.nav->topViewController(), edit);
        QTRY_VERIFY(edit->isVisible());
        f.type(edit->moneyD, "45");
        endEditing(edit);
        QTRY_VERIFY(f.overlaysClear());

        if (end == EditEnd::ReadFails) {
            testsupport::spoilNextReply(*f.server, kDetail, QStringLiteral("502"));
        } else if (end == EditEnd::AnswerLost) {
            testsupport::spoilNextReply(*f.server, kEdit, QStringLiteral("drop"));
        }
        f.server->clearRequests();
        f.tap("comfirBtn");
        if (end == EditEnd::ReadFails) {
            QTRY_VERIFY(f.topAlert());
            QCOMPARE(f.alertMessages(), QStringList{OrderEditViewController::kSavedUnreadText});
            QTRY_COMPARE(f.nav->topViewController(), detail);
            QCOMPARE(f.answerAlert(), OrderEditViewController::kSavedUnreadText);
        } else if (end == EditEnd::AnswerLost) {
            QTRY_COMPARE(f.alertMessages(), QStringList{core::kNetworkErrorText});
            QTRY_COMPARE(f.server->requestCount(kDetail), 1);
            QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), core::kNetworkErrorText);
            QCOMPARE(f.top<OrderEditViewController>(), edit);
        } else {
            QTRY_VERIFY(f.top<OrderInfoViewController>() &&
                        f.top<OrderInfoViewController>() != detail);
            QVERIFY(!f.topAlert());
        }
        QTRY_COMPARE(detail->dkmoney()->text(), QString("贷款金额  45.00 万"));
        QVERIFY(detail->dkmoney()->text() != amountBefore);
        QTRY_VERIFY(f.overlaysClear());
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kEdit), 1);

        // Back on the lists, they show the saved amount.
        if (end == EditEnd::Read) {
            platform::BarButtonItem* back =
                f.top<OrderInfoViewController>()->navigationItem()->leftBarButtonItem();
            QVERIFY(back);
            Q_EMIT back->triggered();  // "返回", to the stack's second screen
        } else {
            f.nav->popToViewController(opener, false);
        }
        QTRY_COMPARE(f.nav->topViewController(), opener);
        QTRY_VERIFY(f.overlaysClear());
        QJsonObject row;
        QTRY_VERIFY([&] {
            for (const QJsonObject& r : lists->page1->orderList()->rows()) {
                if (core::jsonText(r, "orderid") == "1011") {
                    row = r;
                }
            }
            return core::jsonText(row, "i_money") == "45";  // in 万 on the list
        }());
        QVERIFY(!f.topAlert());
    }

    // A read after a saved edit that holds another order (or none) is no read of it either: the
    // edit still counts as saved.
    void aSavedEditReadAsAnotherOrderLeavesTheForm() {
        auto* detail = new OrderInfoViewController;
        detail->setOrderInfo(orderstest::Fixture::record());
        ui::ScreenPush::push(f.nav->topViewController(), detail);
        QTRY_VERIFY(detail->isVisible());
        OrderEditViewController* edit = openEdit();
        f.server->replyEnvelope(kDetail, 0, orderstest::Fixture::record({{"orderid", "1002"}}));
        f.tap("comfirBtn");
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{OrderEditViewController::kSavedUnreadText});
        QTRY_COMPARE(f.nav->topViewController(), detail);
        QVERIFY(!f.nav->viewControllers().contains(edit));
        QCOMPARE(core::jsonText(detail->orderInfo(), "orderid"), QString("1001"));
        QVERIFY(detail->readsAgainWhenShown());
        QCOMPARE(f.server->requestCount(kEdit), 1);
    }

    // Against the demo service: the edit of a demo order is stored and shows in its detail.
    void demoServiceStoresTheEdit() {
        QJsonObject record;
        QJsonObject product;
        readDemoOrder(record, product);
        QVERIFY(!record.isEmpty() && !product.isEmpty());
        auto* edit = new OrderEditViewController;
        edit->setProductInfo(product);
        edit->setOrderInfo(record);
        ui::ScreenPush::push(f.nav->topViewController(), edit);
        QTRY_VERIFY(edit->isVisible());
        f.type(edit->moneyD, "45");
        endEditing(edit);
        QTRY_VERIFY(f.overlaysClear());
        f.tap("comfirBtn");
        QTRY_VERIFY(f.top<OrderInfoViewController>());
        QCOMPARE(f.top<OrderInfoViewController>()->dkmoney()->text(),
                 QString("贷款金额  45.00 万"));
        // Beyond the product's range the service refuses.
        QString message;
        core::Global::getData(kEdit,
                              {{"orderid", "1011"},
                               {"i_money", "9000000000.000000"},
                               {"i_deadline", "24"},
                               {"cp", ""},
                               {"scp", ""}},
                              nullptr, {}, [&message](const QString& m) { message = m; });
        QTRY_COMPARE(message, sandbox::DemoOrders::kAmountRefused);
    }
};

QTEST_MAIN(OrderEditTest)
#include "tst_orderedit.moc"
