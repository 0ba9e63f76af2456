#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "kits/im/RCIM.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/views/RCConversationViewController.h"
#include "kits/im/views/RCKitStyle.h"
#include "kits/im/views/RCTextMessageCell.h"
#include "platform/Color.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "support/Drawn.h"
#include "support/Gestures.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

using kits::im::RCConversationViewController;
using kits::im::RCIM;
using kits::im::RCMessage;
using kits::im::RCTextMessageCell;

namespace {

const QString kPeer = QStringLiteral("peer1");

// Message i of the stored history: short, long, unbroken and multi-line texts.
QString textOf(int i) {
    switch (i % 4) {
        case 0:
            return QStringLiteral("第%1条").arg(i);
        case 1:
            return QStringLiteral("offline-%1").arg(i);
        case 2:
            return QStringLiteral("这是一条比较长的消息，它要占好几行才能放下，编号 %1 ")
                .arg(i)
                .repeated(3);
        default:
            return QStringLiteral("https://example.com/%1/").arg(i) + QString(60, QLatin1Char('x'));
    }
}

// The rows in sight, top to bottom.
QList<RCTextMessageCell*> shownRows(platform::TableView* table) {
    QList<RCTextMessageCell*> rows;
    for (platform::TableViewCell* cell : table->visibleCells()) {
        if (auto* text = qobject_cast<RCTextMessageCell*>(cell); text && text->isVisible()) {
            rows << text;
        }
    }
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return rows;
}

// The rightmost column of the bubble where text is drawn (a pixel far from the fill).
int lastInkColumn(QWidget* bubble, const QColor& fill) {
    const QImage image = bubble->grab().toImage();
    const int pad = RCTextMessageCell::kTextPadding;
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = pad; y < image.height() - pad; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - fill.red()) + qAbs(c.green() - fill.green()) +
                    qAbs(c.blue() - fill.blue()) >
                100) {
                return x;
            }
        }
    }
    return -1;
}

// A bubble is as wide as its text measures, stays inside its row, and draws its last glyph.
void checkBubbleFits(RCTextMessageCell* cell) {
    QLabel* bubble = cell->bubbleLabel;
    const QSize measured = RCTextMessageCell::bubbleSize(bubble->text(), cell->width());
    QCOMPARE(bubble->size(), measured);
    QVERIFY(bubble->mapTo(cell, QPoint(bubble->width(), 0)).x() <= cell->width());
    if (!bubble->text().contains(QLatin1Char(' ')) && bubble->text().size() < 20) {
        // One line: it shows the whole text up to its last glyph.
        const int advance = QFontMetrics(bubble->font()).horizontalAdvance(bubble->text());
        QVERIFY2(bubble->width() >= advance + 2 * RCTextMessageCell::kTextPadding,
                 qPrintable(bubble->text()));
        const bool sent = cell->model().messageDirection == kits::im::MessageDirection_Send;
        const int ink = lastInkColumn(bubble, platform::colorFromHex(sent ? 0xB695E8 : 0xFFFFFF));
        QVERIFY2(ink >= RCTextMessageCell::kTextPadding + advance - 4, qPrintable(bubble->text()));
        QVERIFY(ink < bubble->width() - RCTextMessageCell::kTextPadding + 2);
    }
}

}  // namespace

class TestIMViews : public QObject {
    Q_OBJECT

private:
    testsupport::ScreenFixture f;
    QPointer<RCConversationViewController> chat;

    void store(int count) {
        for (int i = 0; i < count; ++i) {
            const bool mine = i % 3 == 0;
            RCIM::shared()->insertMessage(
                1, kPeer, mine ? QStringLiteral("me1") : kPeer,
                mine ? kits::im::MessageDirection_Send : kits::im::MessageDirection_Receive,
                kits::im::SentStatus_SENT, std::make_shared<kits::im::RCTextMessage>(textOf(i)));
        }
    }
    void openChat() {
        chat = new RCConversationViewController;
        chat->targetId = kPeer;
        f.open(chat);
        QVERIFY(chat->conversationMessageCollectionView);
    }
    platform::TableView* table() const { return chat->conversationMessageCollectionView; }

    // A finger pulls the list down from its top and lets go.
    void pull() {
        table()->setContentOffset(QPoint(0, 0));
        testsupport::drag(table()->viewport(), QPoint(150, 100), QPoint(150, 400), 30);
    }

    QStringList repositoryTexts() const {
        QStringList texts;
        for (const RCMessage& message : std::as_const(chat->conversationDataRepository)) {
            texts << message.contentAs<kits::im::RCTextMessage>()->content;
        }
        return texts;
    }

private Q_SLOTS:
    void init() {
        RCIM::resetShared();
        QVERIFY(RCIM::shared()->openStore(QStringLiteral("me1")));
        RCIM::shared()->clearMessages(1, kPeer);
    }
    void cleanup() {
        f.close();
        RCIM::shared()->clearMessages(1, kPeer);
        RCIM::resetShared();
    }

    // Pulls bring the history back a page at a time, above the rows in sight, which stay
    // where they were under the pull's header; every message is measured once, however often
    // its row is shown again; the rows are the history in order.
    void pagingBack() {
        store(65);
        openChat();
        QCOMPARE(chat->conversationDataRepository.size(), 20);
        QCOMPARE(chat->heightMeasurements(), 20);

        for (int loaded : {40, 60, 65}) {
            const QString firstShown = repositoryTexts().first();
            pull();
            QCOMPARE(chat->conversationDataRepository.size(), loaded);
            // The message that was on top is still in sight, where the pull's header put it,
            // and the newest of the older page sits just above it.
            const QList<RCTextMessageCell*> rows = shownRows(table());
            auto kept = std::find_if(rows.begin(), rows.end(), [&](RCTextMessageCell* row) {
                return row->bubbleLabel->text() == firstShown;
            });
            QVERIFY(kept != rows.end());
            QCOMPARE((*kept)->y(), platform::RefreshHeader::kHeight);
            QVERIFY(kept != rows.begin());
            QCOMPARE((*(kept - 1))->y() + (*(kept - 1))->height(), (*kept)->y());
            QCOMPARE(chat->heightMeasurements(), loaded);
        }
        QVERIFY(!chat->loadMoreHistory());

        QStringList expected;
        for (int i = 0; i < 65; ++i) {
            expected << textOf(i);
        }
        QCOMPARE(repositoryTexts(), expected);

        // Down through the whole list and back: rows in order, each bubble sized for its own
        // text (rows are reused for other messages), nothing measured again.
        QStringList seen;
        const int end = table()->contentSize().height();
        for (int y = 0; y < end; y += 150) {
            table()->setContentOffset(QPoint(0, y));
            for (RCTextMessageCell* row : shownRows(table())) {
                checkBubbleFits(row);
                if (!seen.contains(row->bubbleLabel->text())) {
                    seen << row->bubbleLabel->text();
                }
            }
        }
        table()->setContentOffset(QPoint(0, 0));
        QCOMPARE(seen, expected);
        QCOMPARE(chat->heightMeasurements(), 65);
    }

    // A row reused for another text sizes its bubble for that text: "offline-1" after a
    // short and after a long text shows its last digit; an unbroken token wraps inside.
    void reusedRowsFitTheirText_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("direction");
        QTest::newRow("short, then longer") << "ok"
                                            << "offline-1" << 2;
        QTest::newRow("long, then short") << textOf(2) << "offline-1" << 1;
        QTest::newRow("one word wider than the bubble")
            << "hi" << QString(200, QLatin1Char('8')) << 2;
        QTest::newRow("empty, then text") << ""
                                          << "offline-12" << 1;
    }
    void reusedRowsFitTheirText() {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(int, direction);
        RCTextMessageCell cell(QStringLiteral("RC:TxtMsg"));
        cell.resize(375, 100);
        cell.show();
        RCMessage message;
        message.objectName = QStringLiteral("RC:TxtMsg");
        message.messageDirection = direction;
        message.content = std::make_shared<kits::im::RCTextMessage>(first);
        cell.setDataModel(message);
        cell.prepareForReuse();
        message.content = std::make_shared<kits::im::RCTextMessage>(then);
        cell.setDataModel(message);
        cell.resize(375, RCTextMessageCell::heightForMessage(message, 375));
        QCOMPARE(cell.bubbleLabel->text(), then);
        checkBubbleFits(&cell);
        // A row as tall as its bubble needs.
        QVERIFY(cell.bubbleLabel->mapTo(&cell, QPoint(0, cell.bubbleLabel->height())).y() <=
                cell.height());
        QCOMPARE(cell.bubbleLabel->accessibleName().isEmpty() ? cell.bubbleLabel->text()
                                                              : cell.bubbleLabel->accessibleName(),
                 then);
    }

    // The input bar draws its buttons as the phone does: no button face or frame around "发送"
    // and "+", the title in the tint, the "+" a grey glyph on the bar's own grey.
    void inputBarButtonsAreFlat() {
        openChat();
        QWidget* bar = chat->chatSessionInputBarControl;
        const QImage image = bar->grab().toImage();
        const QColor barGrey = platform::colorFromHex(0xF8F8F8);
        for (QPushButton* button : {chat->sendButton, chat->pluginButton}) {
            const QRect r = button->geometry();
            // Corners and edges of the button: the bar's grey, no frame drawn.
            for (const QPoint p :
                 {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
                  QPoint(r.center().x(), r.top()), QPoint(r.left(), r.center().y())}) {
                QCOMPARE(image.pixelColor(p), barGrey);
            }
        }
        auto inkIn = [&](const QRect& r, auto matches) {
            for (int x = r.left(); x <= r.right(); ++x) {
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    if (matches(image.pixelColor(x, y))) {
                        return true;
                    }
                }
            }
            return false;
        };
        QVERIFY(inkIn(chat->sendButton->geometry(), [](const QColor& c) {
            return c.blue() > c.green() + 80 && c.red() > c.green() + 40;  // the purple tint
        }));
        QVERIFY(inkIn(chat->pluginButton->geometry(), [](const QColor& c) {
            return c.red() < 0xB0 && qAbs(c.red() - c.blue()) < 10;  // a grey glyph
        }));
        // The field: white inside its box, no sunken desktop frame.
        const QRect field = chat->inputTextView->geometry();
        QCOMPARE(image.pixelColor(field.left() - 3, field.center().y()), QColor(Qt::white));

        // Still buttons to a person and to a screen reader.
        f.type(QStringLiteral("inputTextView"), QStringLiteral("hello"));
        f.tap(QStringLiteral("sendButton"));
        QCOMPARE(chat->conversationDataRepository.size(), 1);
        QCOMPARE(chat->inputTextView->text(), QString());
        QCOMPARE(chat->pluginButton->accessibleName(), QStringLiteral("更多"));
        f.tap(QStringLiteral("pluginButton"));
        QVERIFY(chat->pluginBoardView->isVisible());
    }

    // Each item of the board shows what it does in its tile, not an empty box.
    void pluginItemsShowTheirPicture() {
        openChat();
        f.tap(QStringLiteral("pluginButton"));
        const QList<QPushButton*> items =
            chat->pluginBoardView->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!items.isEmpty());
        for (QPushButton* item : items) {
            QVERIFY(item->isVisible());
            const int side = qMin(item->width(), item->height() - 18);
            const QRect tile((item->width() - side) / 2 + side / 4, side / 4, side / 2, side / 2);
            const QImage inside = testsupport::drawn::picture(item).copy(tile);
            QVERIFY2(testsupport::drawn::pixelsNear(inside, QColor(0x88, 0x88, 0x88), 30) > 10,
                     qPrintable(item->text()));
        }
    }

    // A plugin item that takes itself off the board from its own click is still there when the
    // window has handled the release, out of the board, and gone on the next turn; the items
    // after it close up.
    void pluginItemTakenOffByItsOwnClick() {
        openChat();
        f.tap(QStringLiteral("pluginButton"));
        const int tag = kits::im::PLUGIN_BOARD_ITEM_LOCATION_TAG;
        QPointer<QPushButton> item =
            chat->pluginBoardView->findChild<QPushButton*>(QStringLiteral("pluginItem%1").arg(tag));
        QVERIFY(item && item->isVisible());
        QPushButton* next = chat->pluginBoardView->findChild<QPushButton*>(
            QStringLiteral("pluginItem%1").arg(kits::im::PLUGIN_BOARD_ITEM_VOIP_TAG));
        const QPoint itemPlace = item->pos();
        connect(item, &QPushButton::clicked, this,
                [this, tag] { chat->removeItemFromPluginBoard(tag); });

        f.tapWithinTurn(item->mapTo(f.window, item->rect().center()));
        QVERIFY2(item, "deleted inside its own click");
        QVERIFY(!item->isVisible());
        QVERIFY(!chat->pluginBoardView->isAncestorOf(item));
        QVERIFY(!chat->pluginBoardItems().contains(tag));
        QCOMPARE(next->pos(), itemPlace);
        testsupport::flushDeletes();
        QVERIFY(item.isNull());
    }
};

BROKER_TEST_MAIN(TestIMViews)
#include "tst_imviews.moc"
