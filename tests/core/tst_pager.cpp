#include <QJsonArray>
#include <QTest>

#include "core/Pager.h"
#include "support/TestEnvironment.h"

using core::Pager;
using Rule = Pager::Rule;

namespace {

QJsonObject row(const QString& cursor) {
    return QJsonObject{{"cursor", cursor}, {"title", "row " + cursor}};
}

QJsonObject page(const QStringList& cursors) {
    QJsonArray list;
    for (const QString& cursor : cursors) {
        list.append(row(cursor));
    }
    return QJsonObject{{"list", list}};
}

QStringList cursors(const Pager& pager) {
    QStringList out;
    for (const QJsonObject& r : pager.rows()) {
        out.append(Pager::rowCursor(r));
    }
    return out;
}

// A pager that already shows rows (loaded as a first page).
Pager pagerWith(const Rule& rule, const QStringList& rows) {
    Pager pager(rule);
    if (!rows.isEmpty()) {
        const Pager::Request first = pager.begin(Pager::Load::First);
        pager.finish(first, page(rows));
    }
    return pager;
}

QVariantMap sent(const QString& cursor, const QString& sizeKey, const QString& size,
                 const std::optional<QString>& action) {
    QVariantMap params{{"cursor", cursor}, {sizeKey, size}};
    if (action) {
        params.insert("action", *action);
    }
    return params;
}

Rule plainRefresh() {
    Rule rule = Rule::cursorPages();
    rule.refreshAction = QString();
    rule.emptyPageEnds = false;
    return rule;
}

Rule newOnReload() {
    Rule rule = Rule::cursorPages();
    rule.reloadAction = QStringLiteral("new");
    return rule;
}

}  // namespace

class PagerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every paging variant: what a pull-to-refresh, a load-more or a reload sends for a list in a
    // given state, and what the reply's page does to the rows.
    void variants_data() {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("gesture");  // pull, more, reload
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QStringList>("reply");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("ended");

        const QStringList none;
        const QStringList ab{"a", "b"};
        const QString e;
        const auto noAction = std::nullopt;

        // "cursor" + "size" + ""/"new"/"history", a refresh replacing the rows.
        const Rule cursor6 = Rule::cursorPages();
        QTest::newRow("cursor: first load")
            << cursor6 << none << "pull" << sent(e, "size", "6", e) << ab << ab << false;
        QTest::newRow("cursor: refresh replaces")
            << cursor6 << ab << "pull" << sent(e, "size", "6", "new") << QStringList{"c"}
            << QStringList{"c"} << false;
        QTest::newRow("cursor: empty refresh empties")
            << cursor6 << ab << "pull" << sent(e, "size", "6", "new") << none << none << false;
        QTest::newRow("cursor: next page")
            << cursor6 << ab << "more" << sent("b", "size", "6", "history") << QStringList{"c"}
            << QStringList{"a", "b", "c"} << false;
        QTest::newRow("cursor: empty next page ends")
            << cursor6 << ab << "more" << sent("b", "size", "6", "history") << none << ab << true;
        QTest::newRow("cursor: load-more on an empty list is a first load")
            << cursor6 << none << "more" << sent(e, "size", "6", e) << ab << ab << false;
        QTest::newRow("cursor: reload with rows")
            << cursor6 << ab << "reload" << sent(e, "size", "6", e) << QStringList{"x"}
            << QStringList{"x"} << false;
        QTest::newRow("cursor: reload sending new")
            << newOnReload() << none << "reload" << sent(e, "size", "6", "new") << ab << ab
            << false;
        QTest::newRow("cursor size 10: next page")
            << Rule::cursorPages("10") << ab << "more" << sent("b", "size", "10", "history") << none
            << ab << true;

        // Refresh with the first row's cursor, new rows in front.
        const Rule newest = Rule::newestFirst();
        QTest::newRow("newest first: first load")
            << newest << none << "pull" << sent(e, "size", "6", e) << ab << ab << false;
        QTest::newRow("newest first: refresh puts new rows in front")
            << newest << QStringList{"c", "d"} << "pull" << sent("c", "size", "6", "new") << ab
            << QStringList{"a", "b", "c", "d"} << false;
        QTest::newRow("newest first: empty refresh changes nothing")
            << newest << ab << "pull" << sent("a", "size", "6", "new") << none << ab << false;
        QTest::newRow("newest first: next page")
            << newest << ab << "more" << sent("b", "size", "6", "history") << QStringList{"c"}
            << QStringList{"a", "b", "c"} << false;
        QTest::newRow("newest first: load-more on an empty list")
            << newest << none << "more" << sent(e, "size", "6", e) << ab << ab << false;

        // The reverse rule: "new" into an empty list, an empty action with rows.
        const Rule reverse = Rule::newIntoEmpty();
        QTest::newRow("new into empty: first load")
            << reverse << none << "pull" << sent(e, "size", "10", "new") << ab << ab << false;
        QTest::newRow("new into empty: refresh with rows")
            << reverse << ab << "pull" << sent(e, "size", "10", e) << QStringList{"c"}
            << QStringList{"c"} << false;
        QTest::newRow("new into empty: next page")
            << reverse << ab << "more" << sent("b", "size", "10", "history") << none << ab << true;
        QTest::newRow("new into empty: load-more on an empty list")
            << reverse << none << "more" << sent(e, "size", "10", "new") << ab << ab << false;

        // "offset" in place of "size", with "2" for the next page.
        const Rule offset = Rule::offsetPages();
        QTest::newRow("offset: first load")
            << offset << none << "pull" << sent(e, "offset", "6", e) << ab << ab << false;
        QTest::newRow("offset: refresh with rows is a first page")
            << offset << ab << "pull" << sent(e, "offset", "6", e) << QStringList{"c"}
            << QStringList{"c"} << false;
        QTest::newRow("offset: next page")
            << offset << ab << "more" << sent("b", "offset", "6", "2") << QStringList{"c"}
            << QStringList{"a", "b", "c"} << false;
        QTest::newRow("offset: empty next page ends")
            << offset << ab << "more" << sent("b", "offset", "6", "2") << none << ab << true;

        // "offset" with a first page of 10, "1" refreshing newest first, "2" for the next.
        const Rule flow = Rule::offsetNewestFirst();
        QTest::newRow("offset newest first: first load")
            << flow << none << "pull" << sent(e, "offset", "10", e) << ab << ab << false;
        QTest::newRow("offset newest first: refresh")
            << flow << QStringList{"c"} << "pull" << sent("c", "offset", "6", "1") << ab
            << QStringList{"a", "b", "c"} << false;
        QTest::newRow("offset newest first: next page")
            << flow << ab << "more" << sent("b", "offset", "6", "2") << QStringList{"c"}
            << QStringList{"a", "b", "c"} << false;

        // No "action" at all.
        const Rule bare = Rule::withoutAction();
        QTest::newRow("no action: first load")
            << bare << none << "pull" << sent(e, "size", "6", noAction) << ab << ab << false;
        QTest::newRow("no action: refresh replaces")
            << bare << ab << "pull" << sent(e, "size", "6", noAction) << QStringList{"c"}
            << QStringList{"c"} << false;
        QTest::newRow("no action: next page")
            << bare << ab << "more" << sent("b", "size", "6", noAction) << QStringList{"c"}
            << QStringList{"a", "b", "c"} << false;
        QTest::newRow("no action size 10: next page ends")
            << Rule::withoutAction("10") << ab << "more" << sent("b", "size", "10", noAction)
            << none << ab << true;

        // Every refresh a plain first page; an empty next page does not end the list.
        QTest::newRow("plain refresh: refresh with rows")
            << plainRefresh() << ab << "pull" << sent(e, "size", "6", e) << QStringList{"c"}
            << QStringList{"c"} << false;
        QTest::newRow("plain refresh: empty next page keeps going")
            << plainRefresh() << ab << "more" << sent("b", "size", "6", "history") << none << ab
            << false;
    }

    void variants() {
        QFETCH(Rule, rule);
        QFETCH(QStringList, before);
        QFETCH(QString, gesture);
        QFETCH(QVariantMap, params);
        QFETCH(QStringList, reply);
        QFETCH(QStringList, after);
        QFETCH(bool, ended);

        Pager pager = pagerWith(rule, before);
        const Pager::Load load = gesture == "pull"   ? pager.refreshLoad()
                                 : gesture == "more" ? pager.moreLoad()
                                                     : Pager::Load::Reload;
        QCOMPARE(pager.params(load), params);
        const Pager::Request request = pager.begin(load);
        QVERIFY(request.isValid());
        QCOMPARE(request.params, params);
        QVERIFY(pager.isPending());

        const auto outcome = pager.finish(request, page(reply));
        QVERIFY(outcome);
        QVERIFY(!pager.isPending());
        QCOMPARE(cursors(pager), after);
        QCOMPARE(pager.isAtEnd(), ended);
        QCOMPARE(outcome->reachedEnd, ended);
        QCOMPARE(outcome->received, int(reply.size()));
        if (outcome->replaced) {
            QCOMPARE(outcome->prepended + outcome->appended, 0);
        } else {
            QCOMPARE(outcome->prepended + outcome->appended, int(after.size() - before.size()));
        }
    }

    // Refresh and load-more asked as the list stands: an empty list has no row to refresh from
    // or continue after, so both are first loads; begin() makes the same call itself.
    void gesturesOnAnEmptyList() {
        Pager pager;
        QCOMPARE(pager.refreshLoad(), Pager::Load::First);
        QCOMPARE(pager.moreLoad(), Pager::Load::First);
        const Pager::Request more = pager.begin(Pager::Load::More);
        QCOMPARE(more.load, Pager::Load::First);
        QCOMPARE(more.params.value("action").toString(), QString());
        const Pager::Request refresh = pager.begin(Pager::Load::Refresh);
        QCOMPARE(refresh.load, Pager::Load::First);
    }

    // Only the latest load counts: a refresh replaces a pending load-more, whose late reply is
    // dropped; a load-more is refused while a first page or refresh is on its way.
    void onlyTheLatestLoadCounts() {
        Pager pager = pagerWith(Rule::cursorPages(), {"a", "b"});
        const Pager::Request more = pager.begin(pager.moreLoad());
        QVERIFY(more.isValid());
        const Pager::Request refresh = pager.begin(pager.refreshLoad());
        QVERIFY(refresh.isValid());
        QCOMPARE(pager.pendingLoad(), std::optional(Pager::Load::Refresh));

        QVERIFY(!pager.begin(Pager::Load::More).isValid());
        QVERIFY(!pager.finish(more, page({"c"})));
        QVERIFY(!pager.fail(more));
        QCOMPARE(cursors(pager), QStringList({"a", "b"}));

        QVERIFY(pager.finish(refresh, page({"x", "y"})));
        QCOMPARE(cursors(pager), QStringList({"x", "y"}));
        QVERIFY(!pager.finish(refresh, page({"z"})));  // answered once only
        QCOMPARE(cursors(pager), QStringList({"x", "y"}));
    }

    // A failed load leaves the rows and the list usable; an abandoned one (its control was
    // stopped) lets the next load go out, and its late reply is dropped.
    void failureAndAbandon() {
        Pager pager = pagerWith(Rule::cursorPages(), {"a"});
        const Pager::Request more = pager.begin(pager.moreLoad());
        QVERIFY(pager.fail(more));
        QVERIFY(!pager.isPending());
        QCOMPARE(cursors(pager), QStringList{"a"});
        QVERIFY(!pager.isAtEnd());

        const Pager::Request refresh = pager.begin(pager.refreshLoad());
        pager.abandon();
        const Pager::Request again = pager.begin(Pager::Load::More);
        QVERIFY(again.isValid());
        QVERIFY(!pager.finish(refresh, page({})));
        QCOMPARE(cursors(pager), QStringList{"a"});
        QVERIFY(pager.finish(again, page({"b"})));
        QCOMPARE(cursors(pager), QStringList({"a", "b"}));
    }

    // The end holds until the rows are replaced; a refresh that only puts rows in front keeps
    // it, since the end of the list did not move.
    void endOfList_data() {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<bool>("endAfterRefresh");
        QTest::newRow("replacing refresh") << Rule::cursorPages() << false;
        QTest::newRow("refresh in front") << Rule::newestFirst() << true;
    }

    void endOfList() {
        QFETCH(Rule, rule);
        QFETCH(bool, endAfterRefresh);
        Pager pager = pagerWith(rule, {"a"});
        pager.finish(pager.begin(Pager::Load::More), page({}));
        QVERIFY(pager.isAtEnd());
        QVERIFY(!pager.begin(Pager::Load::More).isValid());

        pager.finish(pager.begin(pager.refreshLoad()), page({"n"}));
        QCOMPARE(pager.isAtEnd(), endAfterRefresh);
        QCOMPARE(pager.begin(Pager::Load::More).isValid(), !endAfterRefresh);

        pager.resetEnd();
        QVERIFY(pager.begin(Pager::Load::More).isValid());
    }

    // Replies read leniently: whatever is not an object in "list" is no row; a "list" that is
    // missing, null or not an array, or data that is not an object, is an empty page. Cursors
    // that come as numbers are sent as their decimal text.
    void lenientReplies_data() {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("null data") << QJsonValue() << QStringList();
        QTest::newRow("data a list") << QJsonValue(QJsonArray{row("a")}) << QStringList();
        QTest::newRow("no list") << QJsonValue(QJsonObject{{"pnum", 3}}) << QStringList();
        QTest::newRow("null list")
            << QJsonValue(QJsonObject{{"list", QJsonValue()}}) << QStringList();
        QTest::newRow("list a text") << QJsonValue(QJsonObject{{"list", "a"}}) << QStringList();
        QTest::newRow("mixed list")
            << QJsonValue(QJsonObject{
                   {"list", QJsonArray{1, "x", row("a"), QJsonValue(), QJsonArray{}, row("b")}}})
            << QStringList({"a", "b"});
        QTest::newRow("number cursors")
            << QJsonValue(QJsonObject{
                   {"list", QJsonArray{QJsonObject{{"cursor", 42}}, QJsonObject{{"id", 1}}}}})
            << QStringList({"42", ""});
    }

    void lenientReplies() {
        QFETCH(QJsonValue, data);
        QFETCH(QStringList, rows);
        Pager pager;
        QVERIFY(pager.finish(pager.begin(Pager::Load::First), data));
        QCOMPARE(cursors(pager), rows);
        if (!rows.isEmpty()) {
            QCOMPARE(pager.params(Pager::Load::More).value("cursor").toString(), rows.last());
        }
    }

    // Nothing reads past the rows.
    void rowsOutOfRange() {
        Pager pager = pagerWith(Rule::cursorPages(), {"a", "b"});
        QVERIFY(pager.row(-1).isEmpty());
        QVERIFY(pager.row(2).isEmpty());
        pager.removeAt(5);
        pager.removeAt(-1);
        pager.replaceAt(2, row("z"));
        QCOMPARE(cursors(pager), QStringList({"a", "b"}));
        pager.replaceAt(1, row("z"));
        pager.removeAt(0);
        QCOMPARE(cursors(pager), QStringList{"z"});
        pager.removeAt(0);
        QVERIFY(pager.isEmpty());
        QCOMPARE(pager.params(Pager::Load::More), sent("", "size", "6", QString()));
    }

    // A row put back lands at its index, clamped to the rows' ends.
    void insertAt_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("front") << 0 << QStringList{"z", "a", "b"};
        QTest::newRow("middle") << 1 << QStringList{"a", "z", "b"};
        QTest::newRow("end") << 2 << QStringList{"a", "b", "z"};
        QTest::newRow("past the end") << 9 << QStringList{"a", "b", "z"};
        QTest::newRow("before the front") << -3 << QStringList{"z", "a", "b"};
    }
    void insertAt() {
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        Pager pager = pagerWith(Rule::newestFirst(), {"a", "b"});
        pager.insertAt(index, row("z"));
        QCOMPARE(cursors(pager), expected);
        QCOMPARE(pager.params(Pager::Load::More).value("cursor").toString(), expected.last());
    }

    // A list whose first load sends the cursor it sent last: after every row was deleted, a
    // pull sends that cursor with an empty action.
    void firstLoadWithTheLastCursor() {
        Rule rule = Rule::newestFirst();
        rule.firstSendsLastCursor = true;
        Pager pager = pagerWith(rule, {"a", "b"});
        QCOMPARE(pager.cursor(), QString());
        pager.finish(pager.begin(pager.moreLoad()), page({"c"}));
        QCOMPARE(pager.cursor(), QString("b"));
        pager.clear();
        QCOMPARE(pager.begin(pager.refreshLoad()).params, sent("b", "size", "6", QString()));

        Pager plain = pagerWith(Rule::newestFirst(), {"a", "b"});
        plain.finish(plain.begin(plain.moreLoad()), page({"c"}));
        plain.clear();
        QCOMPARE(plain.begin(plain.refreshLoad()).params, sent("", "size", "6", QString()));
    }
};

BROKER_TEST_MAIN(PagerTest)
#include "tst_pager.moc"
