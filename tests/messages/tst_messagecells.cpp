// The exchange cells and the rich message cell on their own: looks, answered states, reuse,
// and which links a tap may open.
#include <QFontDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "kits/im/RCMessage.h"
#include "messages/ConversationMessageCell.h"
#include "messages/GetPhontCell.h"
#include "messages/MyDefinedPhoneMessage.h"
#include "messages/NotificationMessageCell.h"
#include "messages/phonMessageCell.h"
#include "platform/UrlOpener.h"
#include "support/TestEnvironment.h"

using kits::im::RCMessage;

namespace {
// Builds a minimal incoming message. The content is a MyDefinedPhoneMessage whatever objectName
// says, so the cells under test get the same kind of content under different names.
RCMessage received(const QString& objectName) {
    RCMessage m;
    m.objectName = objectName;
    m.senderUserId = QStringLiteral("peer");
    m.targetId = QStringLiteral("peer");
    m.messageDirection = kits::im::MessageDirection_Receive;
    m.content = std::make_shared<messages::MyDefinedPhoneMessage>();
    return m;
}

// Stands in for the delegates of both cells and logs the callbacks in order. One flag drives all
// three answers...() queries, so a single assignment makes it refuse or accept everything.
class Recorder : public messages::phonMessageCellDelegate, public messages::GetPhontCellDelegate {
public:
    bool answers = true;
    QStringList calls;
    bool answersAgreePhoneBack() const override { return answers; }
    bool answersRejectPhoneBack() const override { return answers; }
    void agreePhoneBack(QPushButton*, QPushButton*) override { calls << "agree"; }
    void rejectPhoneBack(QPushButton*, QPushButton*) override { calls << "reject"; }
    bool answersPhoneBack() const override { return answers; }
    void PhoneBack() override { calls << "phone"; }
};
}  // namespace

class TestMessageCells : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Status 0 leaves both buttons usable; status 1 means the request has been answered and
    // disables them.
    void requestCard_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("unanswered") << 0 << true;
        QTest::newRow("answered") << 1 << false;
    }
    void requestCard() {
        QFETCH(int, status);
        QFETCH(bool, enabled);
        messages::phonMessageCell cell;
        cell.resize(375, 120);
        Recorder recorder;
        cell.setDelegateuser(&recorder);
        RCMessage m = received(QStringLiteral("RBK:PhoneMsg"));
        auto request = m.contentAs<messages::MyDefinedPhoneMessage>();
        // The peer's own wording is set to something recognisable, because the card must show its
        // fixed question instead of text chosen by the sender.
        request->content = QStringLiteral("whatever the peer wrote");
        cell.setDataModel(m, status);
        QCOMPARE(cell.agree->text(), QStringLiteral("同意"));
        QCOMPARE(cell.reject->text(), QStringLiteral("拒绝"));
        QCOMPARE(cell.messageBG->size(), QSize(186, 83));
        QCOMPARE(cell.findChild<QLabel*>("questionLabel")->text(),
                 QStringLiteral("我想要和您交换手机号，您是否同意"));
        QCOMPARE(cell.agree->isEnabled(), enabled);
        QCOMPARE(cell.reject->isEnabled(), enabled);
        QVERIFY(!cell.allowsLongPressMenu);
        // QPushButton::click() does nothing on a disabled button, so the answered row logs no
        // calls. In the unanswered row both calls arrive, which also shows that clicking agree
        // does not by itself disable reject.
        cell.agree->click();
        cell.reject->click();
        QCOMPARE(recorder.calls, enabled ? (QStringList{"agree", "reject"}) : QStringList());
        // Reused for an unanswered request, the card is ready again.
        cell.prepareForReuse();
        cell.setDataModel(m, 0);
        QVERIFY(cell.agree->isEnabled() && cell.reject->isEnabled());
    }

    // A delegate may be set and still decline a callback. The cells must ask answers...() first
    // and stay silent on false.
    void delegateThatDoesNotAnswer() {
        Recorder recorder;
        recorder.answers = false;
        messages::phonMessageCell card;
        card.setDelegateuser(&recorder);
        card.setDataModel(received(QStringLiteral("RBK:PhoneMsg")), 0);
        card.agree->click();
        messages::GetPhontCell number;
        number.setDelegateuser(&recorder);
        number.btnclick();
        QVERIFY(recorder.calls.isEmpty());
        // The same cell and delegate now get through without being connected again, so the answer
        // is asked for at each click and not remembered from setDelegateuser().
        recorder.answers = true;
        number.btnclick();
        QCOMPARE(recorder.calls, QStringList{"phone"});
    }

    void noticePill_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("对方拒绝了您交换手机号码的申请");
        QTest::newRow("long") << QStringLiteral(
            "您已经成功向对方提出交换手机号码申请，请耐心等待对方的回复");
    }
    void noticePill() {
        QFETCH(QString, text);
        messages::NotificationMessageCell cell;
        cell.resize(375, 50);
        cell.setDataModel(received(QStringLiteral("RBK:PhoneReject")), text);
        QCOMPARE(cell.title->text(), text);
        // The background is the label plus 8 in each direction, whatever the length of the text.
        // The short and the long row check that it follows the label instead of having a fixed
        // size.
        QCOMPARE(cell.messageBG->width(), cell.title->width() + 8);
        QCOMPARE(cell.messageBG->height(), cell.title->height() + 8);
        const int centre = cell.messageContentView->geometry().center().x();
        // 375 / 2 is 187 in integer arithmetic and QRect::center() rounds too, so centres from 186
        // to 188 are accepted.
        QVERIFY(qAbs(centre - 375 / 2) <= 1);
        QVERIFY(!cell.statusView->isVisible() && !cell.receiptView->isVisible());
        QVERIFY(!cell.allowsLongPressMenu);
    }

    void numberCard_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number") << QStringLiteral("13900139000")
                                << QStringLiteral("对方手机号: 13900139000");
        // A null and an empty QString must look the same: the prefix alone, with its trailing
        // space and no placeholder.
        QTest::newRow("null") << QString() << QStringLiteral("对方手机号: ");
        QTest::newRow("empty") << QString("") << QStringLiteral("对方手机号: ");
    }
    void numberCard() {
        QFETCH(QString, number);
        QFETCH(QString, shown);
        messages::GetPhontCell cell;
        cell.setDataModel(received(QStringLiteral("RBK:PhoneAgree")), number);
        QCOMPARE(cell.title->text(), shown);
        QVERIFY(!cell.v2_btn->icon().isNull());
        QVERIFY(!cell.allowsLongPressMenu);
    }

    // The whole number shows: the label's installed font draws "对方手机号: " and all eleven
    // digits inside the label and left of the phone circle, the last digit in ink.
    void numberCardShowsTheWholeNumber() {
        // The row is declared before the cell on purpose. Locals are destroyed in reverse order,
        // so the cell goes first and leaves its parent; the other way round, the row would try to
        // delete a child that lives on the stack.
        QWidget row;
        row.resize(375, 100);
        messages::GetPhontCell cell;
        cell.setParent(&row);
        cell.setGeometry(0, 0, 375, 100);
        cell.setDataModel(received(QStringLiteral("RBK:PhoneAgree")),
                          QStringLiteral("13900139008"));
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QString shown = cell.title->text();
        // The width is measured with the label's own font, so the checks follow the font actually
        // set on it. Text ends at the label's x plus this advance.
        const int advance = QFontMetrics(cell.title->font()).horizontalAdvance(shown);
        constexpr int kCircleLeft = 175;  // in the card
        QVERIFY2(cell.title->x() + advance <= kCircleLeft,
                 qPrintable(QStringLiteral("text ends at %1").arg(cell.title->x() + advance)));
        // Staying left of the circle is not enough: a label narrower than its text would still cut
        // off the last digits.
        QVERIFY(advance <= cell.title->width());
        // A family that is there, not a fallback chosen for a missing one.
        QVERIFY2(QFontDatabase::families().contains(cell.title->font().family()),
                 qPrintable(cell.title->font().family()));
        // Ink of the last digit: dark pixels just before where the text ends.
        const QImage card = cell.messageBG->grab().toImage();
        const int end = cell.title->x() + advance;
        bool ink = false;
        // Looks through the last six columns of the text over the label's full height and stops
        // after the first column with a pixel darker than grey 100. Blank columns would mean the
        // final digit was not drawn.
        for (int x = end - 6; x < end && !ink; ++x) {
            for (int y = cell.title->y(); y < cell.title->y() + cell.title->height(); ++y) {
                ink = ink || qGray(card.pixel(x, y)) < 100;
            }
        }
        QVERIFY(ink);
    }

    // Outside text is escaped; only https addresses and phone numbers become links.
    void links_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<bool>("noMarkup");
        QTest::newRow("markup stays text") << "<b>hi</b><img src=x>" << QStringList() << true;
        // The link must end at the space before the following word, and keep its query string with
        // both parameters.
        QTest::newRow("https") << "看 https://example.com/a?b=1&c=2 吧"
                               << QStringList{"https://example.com/a?b=1&c=2"} << true;
        QTest::newRow("http is not a link") << "http://example.com" << QStringList() << true;
        QTest::newRow("javascript is not a link") << "javascript:alert(1)" << QStringList() << true;
        // The hyphens stay in the tel: address; the number is not reduced to its digits.
        QTest::newRow("phone") << "电话 139-0013-9000" << QStringList{"tel:139-0013-9000"} << true;
    }
    void links() {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        QFETCH(bool, noMarkup);
        const QString html = messages::ConversationMessageCell::linkedHtml(text);
        QStringList found;
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        for (auto it = href.globalMatch(html); it.hasNext();) {
            // Inside an HTML attribute the & of a=1&b=2 is written as &amp;, so it is turned back
            // before comparing with the plain address in the row.
            found << it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        }
        QCOMPARE(found, links);
        if (noMarkup) {
            // Only raw tags are refused. Markup escaped to &lt;b&gt; passes, since it is displayed
            // as text.
            QVERIFY(!html.contains(QStringLiteral("<b>")));
            QVERIFY(!html.contains(QStringLiteral("<img")));
        }
    }

    // openLink() applies its own rule to the address and does not rely on linkedHtml() having made
    // it. For tel: the scheme alone is not enough, as "tel:139abc" is turned down.
    void openingLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.com" << true;
        QTest::newRow("tel") << "tel:13900139000" << true;
        QTest::newRow("tel with letters") << "tel:139abc" << false;
        QTest::newRow("http") << "http://example.com" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("sms") << "sms:13900139000" << false;
    }
    void openingLinks() {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        platform::UrlOpener::clearRequests();
        QCOMPARE(messages::ConversationMessageCell::openLink(link), opened);
    }

    // The rich cell is the counterpart of the exchange cells above, which switch the long-press
    // menu off: here it stays on, and one long press emits the signal exactly once.
    void richCellKeepsTheLongPress() {
        messages::ConversationMessageCell cell;
        QVERIFY(cell.allowsLongPressMenu);
        QSignalSpy pressed(&cell, &kits::im::RCMessageCell::longPressed);
        cell.longPress();
        QCOMPARE(pressed.count(), 1);
        // A null image would mean that the bundle's picture could not be found or loaded in the
        // test binary.
        QVERIFY(
            !messages::ConversationMessageCell::imageNamed("arrow", "SCNavTabBar.bundle").isNull());
    }
};

BROKER_TEST_MAIN(TestMessageCells)
#include "tst_messagecells.moc"
