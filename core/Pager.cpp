/*
 * Keeps the rows of a paged list and decides what each request sends and what its answer does to
 * those rows. A caller takes a Request from begin() or beginReread(), sends its params, then
 * passes the answer to finish() or reports the failure to fail(). Only the latest begun request is
 * accepted there, so a late answer changes nothing. The Rule fixes sizes, actions and whether a
 * refresh goes in front of the rows; its presets all build on cursorPages().
 */
#include "core/Pager.h"

#include <QJsonArray>
#include <algorithm>

#include "core/JsonText.h"

namespace core {

Pager::Rule Pager::Rule::cursorPages(const QString& size) {
    Rule rule;
    rule.firstSize = rule.refreshSize = rule.moreSize = size;
    return rule;
}

Pager::Rule Pager::Rule::newestFirst(const QString& size) {
    Rule rule = cursorPages(size);
    rule.refreshPrepends = true;
    return rule;
}

Pager::Rule Pager::Rule::newIntoEmpty(const QString& size) {
    Rule rule = cursorPages(size);
    rule.firstAction = QStringLiteral("new");
    // The "action" key is still sent, with an empty value; only sendsAction = false leaves it out.
    rule.refreshAction = QString();
    return rule;
}

Pager::Rule Pager::Rule::offsetPages(const QString& offset) {
    Rule rule = cursorPages(offset);
    rule.sizeKey = QStringLiteral("offset");
    rule.refreshAction = QString();
    rule.moreAction = QStringLiteral("2");
    return rule;
}

Pager::Rule Pager::Rule::offsetNewestFirst() {
    Rule rule = offsetPages(QStringLiteral("6"));
    // Only first loads and reloads ask for 10; refreshes and next pages keep the 6 from
    // offsetPages().
    rule.firstSize = QStringLiteral("10");
    rule.refreshAction = QStringLiteral("1");
    rule.refreshPrepends = true;
    return rule;
}

Pager::Rule Pager::Rule::withoutAction(const QString& size) {
    Rule rule = cursorPages(size);
    rule.sendsAction = false;
    return rule;
}

Pager::Pager(Rule rule) : m_rule(std::move(rule)) {}

QString Pager::sizeFor(Load load) const {
    switch (load) {
        case Load::Refresh:
            return m_rule.refreshSize;
        case Load::More:
            return m_rule.moreSize;
        case Load::First:
        case Load::Reload:
            break;
    }
    return m_rule.firstSize;
}

QString Pager::actionFor(Load load) const {
    switch (load) {
        case Load::Refresh:
            return m_rule.refreshAction;
        case Load::More:
            return m_rule.moreAction;
        case Load::Reload:
            return m_rule.reloadAction.value_or(m_rule.firstAction);
        case Load::First:
            break;
    }
    return m_rule.firstAction;
}

QString Pager::cursorFor(Load load) const {
    switch (load) {
        case Load::Refresh:
            // A prepending refresh starts from the top row; one that replaces the list starts over
            // and sends no cursor.
            return m_rule.refreshPrepends ? rowCursor(m_rows.value(0)) : QString();
        case Load::More:
            return m_rows.isEmpty() ? QString() : rowCursor(m_rows.constLast());
        case Load::First:
            return m_rule.firstSendsLastCursor ? m_cursor : QString();
        case Load::Reload:
            break;
    }
    return QString();
}

QVariantMap Pager::params(Load load) const {
    // A refresh or a next page of an empty list has no row to start from: it is a first page.
    if ((load == Load::Refresh || load == Load::More) && m_rows.isEmpty()) {
        load = Load::First;
    }
    QVariantMap params;
    // Empty values are sent as "cursor=", never left out.
    params.insert(QStringLiteral("cursor"), cursorFor(load));
    params.insert(m_rule.sizeKey, sizeFor(load));
    if (m_rule.sendsAction) {
        params.insert(QStringLiteral("action"), actionFor(load));
    }
    return params;
}

Pager::Request Pager::begin(Load load) {
    if ((load == Load::Refresh || load == Load::More) && m_rows.isEmpty()) {
        // params() makes the same switch, but the Request must record First too: finish() then
        // replaces the rows, and an earlier end mark cannot refuse the load.
        load = Load::First;
    }
    if (load == Load::More) {
        // A next page is refused while another kind of load is pending, since that load may change
        // the rows it would continue from. A second More is let through and supersedes the first,
        // whose answer is then ignored, so the same page is not appended twice.
        const bool replacing = isPending() && m_pendingLoad != Load::More;
        if (replacing || m_atEnd) {
            return Request();
        }
    }
    Request request;
    request.id = ++m_nextId;
    request.load = load;
    request.params = params(load);
    // Set only after params() has run, because a first load under firstSendsLastCursor reads the
    // previous request's cursor there.
    m_cursor = request.params.value(QStringLiteral("cursor")).toString();
    m_pendingId = request.id;
    m_pendingLoad = load;
    return request;
}

Pager::Request Pager::beginReread(int rows) {
    Request request = begin(Load::Reload);
    // Widens this one request and leaves the rule alone: with a firstSize of "10", 25 rows asks
    // for 25 and 8 rows still asks for 10.
    if (request.isValid() && rows > m_rule.firstSize.toInt()) {
        request.params.insert(m_rule.sizeKey, QString::number(rows));
    }
    return request;
}

std::optional<Pager::Outcome> Pager::finish(const Request& request, const QJsonValue& data) {
    if (!request.isValid() || request.id != m_pendingId) {
        return std::nullopt;
    }
    m_pendingId = 0;
    QList<QJsonObject> page = pageRows(data);
    // Filtering comes before any counting, so a next page whose rows are all rejected counts as
    // empty and can end the list.
    if (m_rule.acceptsRow) {
        page.removeIf([this](const QJsonObject& row) { return !m_rule.acceptsRow(row); });
    }
    Outcome outcome;
    outcome.load = request.load;
    outcome.received = int(page.size());
    const bool prepending = request.load == Load::Refresh && m_rule.refreshPrepends;
    if (request.load == Load::More) {
        if (page.isEmpty()) {
            m_atEnd = m_rule.emptyPageEnds;
            outcome.reachedEnd = m_atEnd;
        } else {
            m_rows.append(page);
            outcome.appended = int(page.size());
        }
    } else if (prepending) {
        if (!page.isEmpty()) {
            // The end mark stays as it was: new rows in front say nothing about older ones behind.
            m_rows = page + m_rows;
            outcome.prepended = int(page.size());
        }
    } else {
        // An empty page empties the list here, and the end mark is lifted because the new rows may
        // have further pages.
        m_rows = page;
        m_atEnd = false;
        outcome.replaced = true;
    }
    return outcome;
}

// Rows and end mark survive a failure, so the load can be begun again. False means the request was
// already settled, superseded or abandoned, and the current pending load is untouched.
bool Pager::fail(const Request& request) {
    if (!request.isValid() || request.id != m_pendingId) {
        return false;
    }
    m_pendingId = 0;
    return true;
}

void Pager::abandon() {
    // The answer still on its way no longer matches the pending id, so finish() and fail() ignore
    // it.
    m_pendingId = 0;
}

std::optional<Pager::Load> Pager::pendingLoad() const {
    if (!isPending()) {
        return std::nullopt;
    }
    return m_pendingLoad;
}

void Pager::removeAt(int index) {
    if (index >= 0 && index < m_rows.size()) {
        m_rows.removeAt(index);
    }
}

void Pager::replaceAt(int index, const QJsonObject& row) {
    if (index >= 0 && index < m_rows.size()) {
        m_rows[index] = row;
    }
}

void Pager::insertAt(int index, const QJsonObject& row) {
    // An index out of range is moved to the nearest end instead of being ignored as in removeAt()
    // and replaceAt(): 5 in a list of three rows appends.
    m_rows.insert(std::clamp(index, 0, int(m_rows.size())), row);
}

void Pager::clear() {
    m_rows.clear();
    m_atEnd = false;
    // m_nextId is not reset: reusing ids would let a late answer from before the clear pass as the
    // answer to a new request.
    m_pendingId = 0;
}

QList<QJsonObject> Pager::pageRows(const QJsonValue& data) {
    QList<QJsonObject> rows;
    const QJsonValue list = data.toObject().value(QStringLiteral("list"));
    if (!list.isArray()) {
        return rows;
    }
    const QJsonArray array = list.toArray();
    rows.reserve(array.size());
    for (const QJsonValue& entry : array) {
        // Entries that are not objects are dropped, so a page can hold fewer rows than the service
        // listed.
        if (entry.isObject()) {
            rows.append(entry.toObject());
        }
    }
    return rows;
}

QString Pager::rowCursor(const QJsonObject& row) {
    return jsonText(row.value(QStringLiteral("cursor")));
}

}  // namespace core
