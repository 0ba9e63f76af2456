/*
 * Checks how the default notification center hands posts to registered handlers: matching by name,
 * removal, the lifetime of observers, changes made during delivery and nested posts. Each test
 * registers lambdas that count or record into its own local variables, posts, and compares the
 * results at once, so delivery has to happen inside postNotification(). The center is shared by
 * the tests and outlives their locals, so a handler must be gone before the variables it captured
 * by reference are posted to again; local observers going out of scope, and distinct names per
 * test, keep the tests apart.
 */
#include <QTest>
#include <memory>

#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"

using platform::Notification;
using platform::NotificationCenter;

class TestNotificationCenter : public QObject {
    Q_OBJECT

private:
    NotificationCenter& center() { return NotificationCenter::defaultCenter(); }

private Q_SLOTS:
    void deliversToObserversOfTheName() {
        QObject observer;
        QObject sender;
        QList<Notification> received;
        int all = 0;
        center().addObserver(&observer, QStringLiteral("loginSuccess"),
                             [&](const Notification& n) { received.append(n); });
        // A null name subscribes to every notification, so this handler counts both posts below
        // while the named one records only the first.
        center().addObserver(&observer, QString(), [&](const Notification&) { ++all; });

        center().postNotification(QStringLiteral("loginSuccess"), 7,
                                  {{QStringLiteral("userid"), QStringLiteral("42")}}, &sender);
        center().postNotification(QStringLiteral("other"));

        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].name, QStringLiteral("loginSuccess"));
        QCOMPARE(received[0].object.toInt(), 7);
        QCOMPARE(received[0].userInfo.value(QStringLiteral("userid")).toString(),
                 QStringLiteral("42"));
        QCOMPARE(received[0].sender, &sender);
        QCOMPARE(all, 2);
    }

    void handlersOfADestroyedObserverAreDropped() {
        auto observer = std::make_unique<QObject>();
        int calls = 0;
        center().addObserver(observer.get(), QStringLiteral("n.destroy"),
                             [&](const Notification&) { ++calls; });
        center().postNotification(QStringLiteral("n.destroy"));
        observer.reset();
        // Were the handler still registered, this post would raise calls to 2.
        center().postNotification(QStringLiteral("n.destroy"));
        QCOMPARE(calls, 1);
    }

    void removeObserver_data() {
        QTest::addColumn<QString>("removeName");
        QTest::addColumn<int>("aCalls");
        QTest::addColumn<int>("bCalls");
        QTest::newRow("one name") << QStringLiteral("n.a") << 0 << 1;
        // A null name drops all of the observer's handlers, so neither n.a nor n.b is counted.
        QTest::newRow("every name") << QString() << 0 << 0;
        QTest::newRow("unknown name") << QStringLiteral("n.none") << 1 << 1;
    }
    void removeObserver() {
        QFETCH(QString, removeName);
        QObject observer;
        QObject bystander;
        int a = 0;
        int b = 0;
        int bystanderCalls = 0;
        center().addObserver(&observer, QStringLiteral("n.a"), [&](const Notification&) { ++a; });
        center().addObserver(&observer, QStringLiteral("n.b"), [&](const Notification&) { ++b; });
        center().addObserver(&bystander, QStringLiteral("n.a"),
                             [&](const Notification&) { ++bystanderCalls; });
        center().removeObserver(&observer, removeName);
        center().postNotification(QStringLiteral("n.a"));
        center().postNotification(QStringLiteral("n.b"));
        QTEST(a, "aCalls");
        QTEST(b, "bCalls");
        // Removal goes by observer as well as name: the bystander also listens to n.a and still
        // gets its one call in each row.
        QCOMPARE(bystanderCalls, 1);
    }

    // While a notification is delivered, handlers change the observer list.
    void changesDuringPosting_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("laterCallsFirstPost");
        QTest::addColumn<int>("laterCallsSecondPost");  // counted over both posts
        QTest::addColumn<int>("addedCalls");
        QTest::newRow("remove a later observer") << "remove" << 0 << 0 << 0;
        QTest::newRow("destroy a later observer") << "destroy" << 0 << 0 << 0;
        QTest::newRow("remove itself") << "removeSelf" << 1 << 2 << 0;
        QTest::newRow("add an observer") << "add" << 1 << 2 << 1;
    }
    void changesDuringPosting() {
        QFETCH(QString, action);
        const QString name = QStringLiteral("n.change");
        auto first = std::make_unique<QObject>();
        auto later = std::make_unique<QObject>();
        QObject added;
        int firstCalls = 0;
        int laterCalls = 0;
        int addedCalls = 0;
        // Registered before the later observer, so this handler runs first and its change takes
        // effect while the later one is still waiting for the same post.
        center().addObserver(first.get(), name, [&](const Notification&) {
            ++firstCalls;
            // The action runs in the first post only; otherwise the "add" row would register a
            // second handler in the second post.
            if (firstCalls > 1) {
                return;
            }
            if (action == QLatin1String("remove")) {
                center().removeObserver(later.get());
            } else if (action == QLatin1String("destroy")) {
                // The observer dies in the middle of a delivery that has yet to reach it, so the
                // center must notice this before calling its handler.
                later.reset();
            } else if (action == QLatin1String("removeSelf")) {
                // The running handler unregisters itself, and touches none of its captures
                // afterwards.
                center().removeObserver(first.get());
            } else if (action == QLatin1String("add")) {
                center().addObserver(&added, name, [&](const Notification&) { ++addedCalls; });
            }
        });
        center().addObserver(later.get(), name, [&](const Notification&) { ++laterCalls; });

        center().postNotification(name);
        QTEST(laterCalls, "laterCallsFirstPost");
        QCOMPARE(addedCalls, 0);  // added during the post: from the next one on
        center().postNotification(name);
        QTEST(laterCalls, "laterCallsSecondPost");
        QTEST(addedCalls, "addedCalls");
        // After removing itself the first observer misses the second post, so it stays at 1; in
        // the other rows it hears both.
        QCOMPARE(firstCalls, action == QLatin1String("removeSelf") ? 1 : 2);
        center().removeObserver(first.get());
        center().removeObserver(&added);
    }

    void postingFromAHandler() {
        QObject observer;
        QStringList order;
        center().addObserver(&observer, QStringLiteral("n.outer"), [&](const Notification&) {
            order << QStringLiteral("outer");
            center().postNotification(QStringLiteral("n.inner"));
        });
        center().addObserver(&observer, QStringLiteral("n.inner"),
                             [&](const Notification&) { order << QStringLiteral("inner"); });
        center().addObserver(&observer, QStringLiteral("n.outer"),
                             [&](const Notification&) { order << QStringLiteral("outer2"); });
        center().postNotification(QStringLiteral("n.outer"));
        // The inner post is delivered in full before the outer one goes on to its next handler; a
        // queued post would give outer, outer2, inner.
        QCOMPARE(order, QStringList({"outer", "inner", "outer2"}));
    }

    void nullObserverIsRefused() {
        int calls = 0;
        // Must come before the call that warns; the test also fails if no warning matching this
        // pattern appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("addObserver")));
        center().addObserver(nullptr, QStringLiteral("n.null"),
                             [&](const Notification&) { ++calls; });
        center().postNotification(QStringLiteral("n.null"));
        QCOMPARE(calls, 0);
    }
};

BROKER_TEST_MAIN(TestNotificationCenter)
#include "tst_notificationcenter.moc"
