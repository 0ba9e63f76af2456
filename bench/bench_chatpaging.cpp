// Paging back through a chat: a pull of 20 older messages in the IM kit's conversation view
// against its floor, reading the same 20 from the store and measuring their 20 texts once at
// the bubble width (QTextLayout), the least any list must do. A conversation of 1,000 stored
// messages is paged back to its start (50 pulls) in each round; pull and floor take turns, the
// order swapping every pull. Also: opening a 10,000-message conversation against a 10-message
// one. Medians; the store lives in a temporary folder (on /dev/shm when there is one).
//
//   bench_chatpaging [rounds]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "BenchFigures.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/views/RCConversationViewController.h"
#include "platform/TableView.h"

using bench::median;

using kits::im::RCConversationViewController;
using kits::im::RCIM;
using kits::im::RCMessage;

namespace {

// Fills three conversations in the message store, then asks an open conversation view and the
// store itself for the same older messages and times each. The view's conversationDataRepository
// steers the paging: its first entry gives the id that the floor reads back from, and its size
// ends the round. The environment is set before the application object is made, and the store is
// opened before messages are inserted. Timings collect in vectors and become medians at the end.
constexpr int kPaged = 1000;
constexpr int kLong = 10000;
constexpr int kShort = 10;
constexpr int kWidth = 375;
constexpr int kHeight = 603;
const QString kPagedPeer = QStringLiteral("paged");
const QString kLongPeer = QStringLiteral("long");
const QString kShortPeer = QStringLiteral("short");

// Cycles through five shapes, so 20 consecutive messages hold four of each: i = 7 gives 7 % 5 = 2,
// the long Chinese sentence. The number in the text keeps every message of a conversation
// different.
QString textOf(int i) {
    switch (i % 5) {
        case 0:
            return QStringLiteral("好的，明天见 %1").arg(i);
        case 1:
            return QStringLiteral("offline-%1").arg(i);
        case 2:
            return QStringLiteral("这笔贷款的材料我已经准备好了，请您看一下还缺什么，第 %1 份")
                .arg(i);
        case 3:
            return QStringLiteral("Could you send the valuation report for order %1 before noon?")
                .arg(i);
        default:
            // The 40 letters hold no space, so a line that ends among them has to break inside the
            // word.
            return QStringLiteral("https://example.com/orders/%1?").arg(i) +
                   QString(40, QLatin1Char('x'));
    }
}

void store(const QString& peer, int count) {
    for (int i = 0; i < count; ++i) {
        // Messages 0, 3, 6 and 9 of a ten-message conversation are sent, the other six received.
        const bool mine = i % 3 == 0;
        RCIM::shared()->insertMessage(
            1, peer, mine ? QStringLiteral("me") : peer,
            mine ? kits::im::MessageDirection_Send : kits::im::MessageDirection_Receive,
            kits::im::SentStatus_SENT, std::make_shared<kits::im::RCTextMessage>(textOf(i)));
    }
}

// The floor's measuring: each text laid out once at the bubble's text width.
int measure(const QList<RCMessage>& page, const QFont& font, int width) {
    int total = 0;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const RCMessage& message : page) {
        // Content that is not a text message is measured as an empty string instead of being
        // dereferenced.
        const auto text = message.contentAs<kits::im::RCTextMessage>();
        QTextLayout layout(text ? text->content : QString(), font);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        // The width decides how much text a line takes, so it is set before the height is read and
        // before the next line is created. An invalid line means the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        total += int(y);
    }
    return total;
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The view has no parent, so the caller must delete it. Events are processed before returning,
// which puts the work queued by show() inside a caller's timing.
RCConversationViewController* openChat(const QString& peer) {
    auto* chat = new RCConversationViewController;
    chat->targetId = peer;
    chat->resize(kWidth, kHeight);
    chat->show();
    QCoreApplication::processEvents();
    return chat;
}

}  // namespace

int main(int argc, char** argv) {
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir home(QDir(shm).exists() ? shm + QStringLiteral("/bench_chatpaging-XXXXXX")
                                          : QString());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        qputenv(name, home.path().toLocal8Bit() + '/' + name);
    }
    // A platform chosen by the caller wins. The variable must be set before QApplication is
    // constructed, because the platform plugin is loaded there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and the lower bound turns that into one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTextStream out(stdout);

    if (!RCIM::shared()->openStore(QStringLiteral("bench"))) {
        out << "cannot open the message store\n";
        return 1;
    }
    store(kPagedPeer, kPaged);
    store(kShortPeer, kShort);
    store(kLongPeer, kLong);

    QFont font = QGuiApplication::font();
    // The text width below comes to 375 - 120 - 20 = 235 pixels.
    font.setPixelSize(15);
    // The bubble's text width in a 375-wide row: portraits and margins on both sides, padding.
    const int textWidth = kWidth - 2 * (40 + 2 * 10) - 2 * 10;

    std::vector<double> pulls;
    std::vector<double> floors;
    // Collects the measured heights so that the floor's layout work has a result that is used.
    int sink = 0;
    for (int round = 0; round < rounds; ++round) {
        RCConversationViewController* chat = openChat(kPagedPeer);
        platform::TableView* table = chat->conversationMessageCollectionView;
        for (int pull = 0; chat->conversationDataRepository.size() < kPaged; ++pull) {
            // Taken before either side runs. On odd pulls the floor comes second, and by then the
            // repository's first message would already be an older one.
            const qint64 oldest = chat->conversationDataRepository.first().messageId;
            auto floor = [&] {
                QElapsedTimer timer;
                timer.start();
                const QList<RCMessage> page =
                    RCIM::shared()->getHistoryMessages(1, kPagedPeer, oldest, 20);
                sink += measure(page, font, textWidth);
                floors.push_back(msSince(timer));
            };
            auto pullOnce = [&] {
                // A pull starts at the top, as a finger's does.
                table->setContentOffset(QPoint(0, 0));
                QElapsedTimer timer;
                timer.start();
                table->triggerRefresh();
                pulls.push_back(msSince(timer));
            };
            // Whichever side reads second may find the page already cached, so the two share that
            // advantage equally.
            if (pull % 2 == 0) {
                floor();
                pullOnce();
            } else {
                pullOnce();
                floor();
            }
            // Runs outside both timers, so work the refresh leaves in the event queue is not part
            // of the pull's figure.
            QCoreApplication::processEvents();
            // With 1,000 messages the limit is 50, so a stuck view leaves the loop after its 52nd
            // pull, the one numbered 51.
            if (pull > kPaged / 20) {
                break;  // a pull that brings nothing: reported below
            }
        }
        if (chat->conversationDataRepository.size() != kPaged) {
            out << "paged back " << chat->conversationDataRepository.size() << " of " << kPaged
                << " messages\n";
            return 1;
        }
        delete chat;
        QCoreApplication::processEvents();
    }

    std::vector<double> opensLong;
    std::vector<double> opensShort;
    // 30 passes, each opening both conversations, give 30 samples per length.
    for (int i = 0; i < 2 * 15; ++i) {
        const bool longFirst = i % 2 == 0;
        for (const bool isLong : {longFirst, !longFirst}) {
            QElapsedTimer timer;
            timer.start();
            RCConversationViewController* chat = openChat(isLong ? kLongPeer : kShortPeer);
            // Paints at once, so the time includes a complete drawing of the view and not just its
            // creation.
            chat->repaint();
            (isLong ? opensLong : opensShort).push_back(msSince(timer));
            delete chat;
            QCoreApplication::processEvents();
        }
    }

    const double pull = median(pulls);
    const double floor = median(floors);
    out << Qt::fixed << qSetRealNumberPrecision(3);
    out << "chat paging: pull of 20 (" << kPaged << " messages paged back, " << pulls.size()
        << " pulls): " << pull << " ms; floor (reading the 20 from the store and measuring "
        << "their texts): " << floor << " ms; ratio " << qSetRealNumberPrecision(2) << pull / floor
        << "x (goal <= 3x)\n";
    const double longOpen = median(opensLong);
    const double shortOpen = median(opensShort);
    out << qSetRealNumberPrecision(3) << "opening a conversation: " << kLong << " messages "
        << longOpen << " ms; " << kShort << " messages " << shortOpen << " ms; ratio "
        << qSetRealNumberPrecision(2) << longOpen / shortOpen << "x\n";
    // Heights are not negative, so the test is there to give sink a reader. The 3x goal is printed
    // only and does not change the exit code.
    return sink == -1 ? 1 : 0;
}
