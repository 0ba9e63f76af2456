// What the chat offers for a shown number: the call prompt, the SMS editor and the contacts,
// on the newer (10.3) and the older (9.0) contacts road.
#include "ChatTestSupport.h"
#include "messages/GetPhontCell.h"
#include "messages/PhoneNumberActions.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/ContactEditor.h"
#include "platform/ContactPicker.h"
#include "platform/Contacts.h"
#include "platform/Device.h"
#include "platform/PhoneCall.h"
#include "platform/SmsComposer.h"
#include "platform/UrlOpener.h"
#include "support/TestEnvironment.h"

using namespace chattest;
using platform::Contact;
using platform::ContactPhone;
using platform::Contacts;

// Follows a phone number from the chat to its use: a tap on the number card or a call to
// PhoneBack() raises the choice alert, the test answers it by button title, and the result is read
// from the platform's records of requests, messages, calls and contacts. The number comes from the
// chat's phoneNum, which has to be set before the alert is raised. The records, the contacts and
// the device version are reached through static calls and are not tied to one chat, so init()
// clears them before each test and data row.
class TestNumberActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        f.setUp();
        Contacts::reset();
        platform::SmsComposer::reset();
        platform::PhoneCall::clearCalls();
        platform::UrlOpener::clearRequests();
        platform::Device::reset();
    }
    void cleanup() {
        f.tearDown();
        Contacts::reset();
        platform::Device::reset();
    }

    // The number card's tap opens the choice alert with the number on top.
    void cardOpensTheChoices_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        // The title is the number, a line break and the sentence. Without a number the break
        // stays, so the title starts with an empty line.
        QTest::newRow("known number")
            << kPeerPhone << QStringLiteral("13900139000\n这是个电话，你可以");
        QTest::newRow("no number") << QString() << QStringLiteral("\n这是个电话，你可以");
    }
    void cardOpensTheChoices() {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        auto* chat = f.openChat();
        chat->phoneNum = stored.isNull() ? QString() : stored;
        auto agreement = std::make_shared<messages::MyDefinedPhoneMessageAgree>();
        agreement->content = QStringLiteral("同意了交换联系方式的申请");
        chat->appendAndDisplayMessage(kits::im::RCIM::shared()->insertMessage(
            1, kPeer, kMe, kits::im::MessageDirection_Send, kits::im::SentStatus_SENT, agreement));
        // Polled, since the cell for the appended message need not exist yet when the append
        // returns.
        QTRY_COMPARE(f.cells<messages::GetPhontCell>().size(), 1);
        auto* card = f.cells<messages::GetPhontCell>().at(0);
        QVERIFY(!card->allowsLongPressMenu);
        testsupport::ScreenFixture::tapView(card);
        auto* alert = testsupport::ScreenFixture::topAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), title);
        QCOMPARE(testsupport::ScreenFixture::buttonTitles(alert),
                 (QStringList{"取消", "打电话", "发短信", "添加到通讯录"}));
        // Cancel changes nothing.
        testsupport::ScreenFixture::answerAlert(QStringLiteral("取消"));
        QVERIFY(platform::UrlOpener::requests().isEmpty());
        QVERIFY(platform::SmsComposer::records().isEmpty());
    }

    // A call goes only to a valid number, through the call prompt.
    void calling_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("called");
        QTest::newRow("mobile number") << kPeerPhone << true;
        QTest::newRow("no number") << QString() << false;
        // Eleven characters, as many as the valid number has, with a letter at the end, so a check
        // of the length alone would let it through.
        QTest::newRow("letters") << QStringLiteral("1390013900a") << false;
    }
    void calling() {
        QFETCH(QString, number);
        QFETCH(bool, called);
        // tel: reaches the call prompt (nothing leaves the machine for it).
        platform::UrlOpener::setRecordOnly(false);
        auto* chat = f.openChat();
        chat->phoneNum = number;
        // Raises directly the choice alert that cardOpensTheChoices() reaches by tapping the card.
        chat->PhoneBack();
        testsupport::ScreenFixture::answerAlert(QStringLiteral("打电话"));
        // Switched back before the first check, because a failed check returns from the test and
        // would skip it.
        platform::UrlOpener::setRecordOnly(true);
        QCOMPARE(platform::UrlOpener::requests().size(), called ? 1 : 0);
        if (!called) {
            // A number that is not valid ends quietly: no request goes out, and no alert explains
            // why.
            QVERIFY(!testsupport::ScreenFixture::topAlert());
            return;
        }
        QCOMPARE(platform::UrlOpener::requests().at(0).url.toString(),
                 QStringLiteral("tel:13900139000"));
        // The call prompt asks before calling; no web view is made.
        QVERIFY(testsupport::ScreenFixture::topAlert());
        // The tel: request is not yet a call. The call is recorded once the prompt is answered
        // with "呼叫", and the number then stands there without its scheme.
        testsupport::ScreenFixture::answerAlert(QStringLiteral("呼叫"));
        QCOMPARE(platform::PhoneCall::calls().size(), 1);
        QCOMPARE(platform::PhoneCall::calls().at(0), QStringLiteral("13900139000"));
    }

    void textMessages_data() {
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<QString>("number");
        QTest::newRow("can send") << true << kPeerPhone;
        QTest::newRow("no number: one empty recipient") << true << QString();
        QTest::newRow("cannot send") << false << kPeerPhone;
    }
    void textMessages() {
        QFETCH(bool, canSend);
        QFETCH(QString, number);
        platform::SmsComposer::setCanSendText(canSend);
        auto* chat = f.openChat();
        chat->phoneNum = number;
        chat->PhoneBack();
        testsupport::ScreenFixture::answerAlert(QStringLiteral("发短信"));
        if (!canSend) {
            QCOMPARE(testsupport::ScreenFixture::answerAlert(),
                     QStringLiteral("设备没有短信功能!"));
            QVERIFY(!f.find<platform::SmsComposer>());
            return;
        }
        auto* composer = f.visible<platform::SmsComposer>();
        QVERIFY(composer);
        QVERIFY(f.showsText(QStringLiteral("新信息")));
        // Without a number the editor still opens, with a list of one empty string instead of an
        // empty list. Null and empty QStrings compare equal, so it is the count of one that this
        // row of the data pins down.
        QCOMPARE(composer->recipients(), QStringList{number.isNull() ? QString("") : number});
        f.tap(QStringLiteral("smsSend"));
        QTRY_VERIFY(!f.visible<platform::SmsComposer>());
        QCOMPARE(platform::SmsComposer::records().size(), 1);
        QCOMPARE(platform::SmsComposer::records().at(0).body, QString(""));
    }

    // Before version 8 the number goes out as an sms: address, which the editor answers.
    void textMessagesOnOldSystems() {
        platform::Device::setSystemVersion(QStringLiteral("7.1"));
        // Off while the choice is answered, so that the sms: address is carried out and opens the
        // editor instead of only being recorded.
        platform::UrlOpener::setRecordOnly(false);
        auto* chat = f.openChat();
        chat->phoneNum = kPeerPhone;
        chat->PhoneBack();
        testsupport::ScreenFixture::answerAlert(QStringLiteral("发短信"));
        platform::UrlOpener::setRecordOnly(true);
        QCOMPARE(platform::UrlOpener::requests().size(), 1);
        QCOMPARE(platform::UrlOpener::requests().at(0).url.scheme(), QStringLiteral("sms"));
        auto* composer = f.visible<platform::SmsComposer>();
        QVERIFY(composer);
        QCOMPARE(composer->recipients(), QStringList{kPeerPhone});
        f.press(Qt::Key_Escape);  // as 取消
        QTRY_VERIFY(!f.visible<platform::SmsComposer>());
    }

    // A new contact on both roads: the peer's name as prefix, one mobile number.
    void newContact_data() {
        QTest::addColumn<QString>("version");
        QTest::newRow("10.3") << "10.3";
        QTest::newRow("9.0") << "9.0";
    }
    void newContact() {
        QFETCH(QString, version);
        platform::Device::setSystemVersion(version);
        // The two versions lie on either side of the switch between the contact roads. Without
        // this check both data rows could take the same road and still pass.
        QCOMPARE(messages::PhoneNumberActions::usesNewerContacts(), version == "10.3");
        auto* chat = f.openChat();
        chat->phoneNum = kPeerPhone;
        chat->PhoneBack();
        testsupport::ScreenFixture::answerAlert(QStringLiteral("添加到通讯录"));
        auto* sheet = f.visible<platform::ActionSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), kPeerPhone);
        f.tap(QStringLiteral("sheetButton0"));  // "创建新联系人"
        QTRY_VERIFY(f.visible<platform::ContactEditor>());
        f.tap(QStringLiteral("contactEditorSave"));
        const QList<Contact> all = Contacts::all();
        QCOMPARE(all.size(), 1);
        // The space after the name is part of the stored prefix.
        QCOMPARE(all.at(0).namePrefix, QStringLiteral("对方 "));
        QCOMPARE(all.at(0).phoneNumbers,
                 (QList<ContactPhone>{{Contacts::kMobileLabel, kPeerPhone}}));
        // Keeps only the two read bits and expects none to be left: a file with mode 0600 passes,
        // while 0644 would leave both bits and fail.
        QFile file(Contacts::filePath());
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    // Adding to an existing contact keeps its numbers and their labels; the new one goes last.
    void existingContact_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QList<ContactPhone>>("before");
        // Two entries with different labels, so a lost label, a changed order or a new number put
        // first would show. The rows without numbers cover a contact whose list starts empty.
        const QList<ContactPhone> two{{"home", "010-12345678"}, {"work", "13600136000"}};
        QTest::newRow("10.3, two numbers") << "10.3" << two;
        QTest::newRow("9.0, two numbers") << "9.0" << two;
        QTest::newRow("10.3, none") << "10.3" << QList<ContactPhone>();
        QTest::newRow("9.0, none") << "9.0" << QList<ContactPhone>();
    }
    void existingContact() {
        QFETCH(QString, version);
        QFETCH(QList<ContactPhone>, before);
        platform::Device::setSystemVersion(version);
        Contact existing;
        existing.givenName = QStringLiteral("老朋友");
        existing.phoneNumbers = before;
        // Saved before the chat opens, so that the picker has a first row to offer. The returned
        // contact carries the identifier compared at the end.
        const auto saved = Contacts::save(existing);
        QVERIFY(saved);
        auto* chat = f.openChat();
        chat->phoneNum = kPeerPhone;
        chat->PhoneBack();
        testsupport::ScreenFixture::answerAlert(QStringLiteral("添加到通讯录"));
        f.tap(QStringLiteral("sheetButton1"));  // "添加到现有联系人"
        QTRY_VERIFY(f.visible<platform::ContactPicker>());
        f.tap(QStringLiteral("contactRow0"));
        QTRY_VERIFY(f.visible<platform::ContactEditor>());
        f.tap(QStringLiteral("contactEditorSave"));
        const QList<Contact> all = Contacts::all();
        QCOMPARE(all.size(), 1);
        // One contact with the same identifier means the entry was changed in place, not copied.
        // Its prefix stays empty: unlike in newContact(), the peer's name is not written to it.
        QCOMPARE(all.at(0).identifier, saved->identifier);
        QCOMPARE(all.at(0).givenName, QStringLiteral("老朋友"));
        QCOMPARE(all.at(0).namePrefix, QString());
        const QList<ContactPhone> expected =
            before + QList<ContactPhone>{{Contacts::kMobileLabel, kPeerPhone}};
        QCOMPARE(all.at(0).phoneNumbers, expected);
    }

    // Cancelling, and a save that fails, change nothing.
    void nothingSaved_data() {
        // Names the point where the flow is broken off; "fail" goes on to the save itself and has
        // that refused.
        QTest::addColumn<QString>("step");
        QTest::newRow("sheet cancelled") << "sheet";
        QTest::newRow("editor cancelled") << "editor";
        QTest::newRow("picker cancelled") << "picker";
        QTest::newRow("save fails") << "fail";
    }
    void nothingSaved() {
        QFETCH(QString, step);
        auto* chat = f.openChat();
        chat->phoneNum = kPeerPhone;
        // Attached before the flow starts, so a count of zero at the end means that the signal was
        // not sent at any step.
        QSignalSpy saved(chat->phoneActions(), &messages::PhoneNumberActions::contactSaved);
        chat->PhoneBack();
        testsupport::ScreenFixture::answerAlert(QStringLiteral("添加到通讯录"));
        if (step == "sheet") {
            f.tap(QStringLiteral("sheetButton2"));
        } else if (step == "picker") {
            f.tap(QStringLiteral("sheetButton1"));
            QTRY_VERIFY(f.visible<platform::ContactPicker>());
            f.tap(QStringLiteral("contactPickerCancel"));
            QTRY_VERIFY(!f.visible<platform::ContactPicker>());
        } else {
            f.tap(QStringLiteral("sheetButton0"));
            QTRY_VERIFY(f.visible<platform::ContactEditor>());
            // Set just before the button is tapped. The "editor" row passes false here and taps
            // cancel, so both rows can share this branch.
            Contacts::setFailSaves(step == "fail");
            f.tap(step == "fail" ? QStringLiteral("contactEditorSave")
                                 : QStringLiteral("contactEditorCancel"));
            // The editor closes after a failed save too, and no alert is expected below, so the
            // failure shows only in the missing contact and the missing contactSaved signal.
            QTRY_VERIFY(!f.visible<platform::ContactEditor>());
        }
        Contacts::setFailSaves(false);
        QVERIFY(Contacts::all().isEmpty());
        QCOMPARE(saved.count(), 0);
        QVERIFY(!testsupport::ScreenFixture::topAlert());
    }

private:
    Fixture f;
};

BROKER_TEST_MAIN(TestNumberActions)
#include "tst_numberactions.moc"
