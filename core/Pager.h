#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace core {

// The rows of a paged list and the paging parameters of its next request, without any view.
// Every list of the service pages the same way with different values: a "cursor" (a row's own
// "cursor"), a page size under "size" or "offset", and usually an "action" saying which page is
// wanted; the rows come back in data "list". A Rule holds one list's values.
//
// A screen asks for a load (begin), sends the parameters, and hands the reply to finish() or its
// failure to fail(). Only the latest load counts: a reply to a load that another one replaced
// is dropped, so a refresh and a load-more never both change the rows.
class Pager {
public:
    enum class Load {
        First,    // the first page into an empty list
        Refresh,  // pull-to-refresh while the list holds rows
        More,     // the page after the last row
        Reload,   // the first page again, whatever the list holds (a filter change)
    };

    struct Rule {
        QString sizeKey = QStringLiteral("size");  // "offset" in the transfer and flow lists
        QString firstSize = QStringLiteral("6");   // sent by First and Reload
        QString refreshSize = QStringLiteral("6");
        QString moreSize = QStringLiteral("6");
        bool sendsAction = true;  // the activity, participant and partner lists send none
        QString firstAction;
        QString refreshAction = QStringLiteral("new");
        QString moreAction = QStringLiteral("history");
        // Reload's action; unset: firstAction.
        std::optional<QString> reloadAction;
        // Refresh sends the first row's cursor and puts the new rows in front of the old ones
        // (an empty page changes nothing); otherwise it sends an empty cursor and its page
        // replaces the rows.
        bool refreshPrepends = false;
        // First sends the cursor the list sent last instead of an empty one.
        bool firstSendsLastCursor = false;
        // An empty next page means the end: no load-more until the rows are replaced.
        bool emptyPageEnds = true;
        // Rows a list can show; the others are left out of the rows (never kept as empty
        // entries), so the next page's cursor is the last kept row's. Unset: every row.
        std::function<bool(const QJsonObject&)> acceptsRow;

        // "cursor" + "size" + "action" "" / "new" / "history"; a refresh replaces the rows.
        static Rule cursorPages(const QString& size = QStringLiteral("6"));
        // As cursorPages, but a refresh sends the first row's cursor with "new" and puts the new
        // rows in front.
        static Rule newestFirst(const QString& size = QStringLiteral("6"));
        // A refresh of an empty list sends "new", of a list with rows an empty action; both with
        // an empty cursor, replacing the rows.
        static Rule newIntoEmpty(const QString& size = QStringLiteral("10"));
        // "offset" in place of "size"; "action" empty for any first page, "2" for the next.
        static Rule offsetPages(const QString& offset = QStringLiteral("6"));
        // "offset" with a larger first page ("10"); a refresh ("1") sends the first row's
        // cursor and puts new rows in front; the next page sends "2".
        static Rule offsetNewestFirst();
        // "cursor" and "size" only; any first page replaces the rows.
        static Rule withoutAction(const QString& size = QStringLiteral("6"));
    };

    struct Request {
        int id = 0;  // 0: refused, nothing to send
        Load load = Load::First;
        QVariantMap params;
        bool isValid() const { return id != 0; }
    };

    // What a page did to the rows.
    struct Outcome {
        Load load = Load::First;
        int received = 0;         // rows the page brought
        bool replaced = false;    // the rows were replaced (First, Reload, a replacing Refresh)
        int prepended = 0;        // rows put in front
        int appended = 0;         // rows put after the old ones
        bool reachedEnd = false;  // this page ended the list
    };

    explicit Pager(Rule rule = Rule::cursorPages());

    const Rule& rule() const { return m_rule; }
    void setRule(const Rule& rule) { m_rule = rule; }

    // The load a pull-to-refresh makes: First into an empty list, else Refresh.
    Load refreshLoad() const { return m_rows.isEmpty() ? Load::First : Load::Refresh; }
    // The load a load-more makes: First into an empty list (there is no last row), else More.
    Load moreLoad() const { return m_rows.isEmpty() ? Load::First : Load::More; }

    // The parameters of load, as they would be sent now.
    QVariantMap params(Load load) const;

    // Starts load and returns what to send. A new load replaces a pending one, except that More
    // is refused (an invalid request) while a first page or refresh is on its way, and while
    // the list has ended.
    Request begin(Load load);
    // A Reload asking for at least rows rows in its one page (a list longer than a first page
    // read again whole: what an action elsewhere changed in the rows already shown).
    Request beginReread(int rows);
    // The reply's data for request: applies its "list" (a missing or malformed one is empty)
    // and tells what changed; nothing when request is no longer the pending one.
    std::optional<Outcome> finish(const Request& request, const QJsonValue& data);
    // request failed: the rows stay. False when it was no longer pending.
    bool fail(const Request& request);
    // Forgets the pending load (its reply will be dropped), e.g. when its control was stopped.
    void abandon();

    bool isPending() const { return m_pendingId != 0; }
    std::optional<Load> pendingLoad() const;
    bool isAtEnd() const { return m_atEnd; }
    // Lets load-more run again (an owner resetting the no-more-data state).
    void resetEnd() { m_atEnd = false; }
    // The cursor the list sent last.
    QString cursor() const { return m_cursor; }

    const QList<QJsonObject>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The row at index, or an empty object past either end.
    QJsonObject row(int index) const { return m_rows.value(index); }
    void removeAt(int index);  // nothing past either end
    void replaceAt(int index, const QJsonObject& row);
    // Puts row back at index (clamped to the rows' ends): a deletion the service refused.
    void insertAt(int index, const QJsonObject& row);
    void clear();

    // The rows of a reply's data: the objects of its "list", in order; anything else is none.
    static QList<QJsonObject> pageRows(const QJsonValue& data);
    // A row's "cursor" as text (a number as its decimal text); empty when it has none.
    static QString rowCursor(const QJsonObject& row);

private:
    QString sizeFor(Load load) const;
    QString actionFor(Load load) const;
    QString cursorFor(Load load) const;

    Rule m_rule;
    QList<QJsonObject> m_rows;
    QString m_cursor;
    bool m_atEnd = false;
    int m_nextId = 0;
    int m_pendingId = 0;
    Load m_pendingLoad = Load::First;
};

}  // namespace core
