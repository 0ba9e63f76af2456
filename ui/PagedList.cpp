/*
 * Feeds a table page by page. A pull, a load-more or a call from code goes through start, which
 * gets a request from the pager, then send, and the answer ends in loaded or failed. The pager
 * decides whether a request may go out and whether its answer still counts, so both handlers ask
 * it before touching rows or controls. m_pendingOrigin holds which control shows the load on its
 * way, and m_ending marks state changes the list causes itself.
 */
#include "ui/PagedList.h"

#include "core/Global.h"
#include "core/Session.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/ViewController.h"
#include "ui/EmptyStateView.h"
#include "ui/Form.h"

namespace ui {

namespace {
const QString kFallbackRow = QStringLiteral("PagedListRow");
constexpr int kEmptyStateLift = 64;  // the empty-state image sits this far above the middle
}  // namespace

PagedList::PagedList(const QString& path, const core::Pager::Rule& rule, QWidget* parent)
    : QWidget(parent), m_path(path), m_pager(rule) {
    setObjectName(QStringLiteral("PagedList"));
    m_table = new platform::TableView(this);
    m_table->setObjectName(QStringLiteral("pagedTable"));
    m_table->setDataSource(this);
    // The table has to exist by now, since both setters hand it their control.
    setHeaderEnabled(true);
    setFooterEnabled(true);
    m_emptyView = new EmptyStateView(QString(), this);
    m_emptyView->hide();
}

PagedList::~PagedList() {
    // The table outlives this body; it must not ask a half-destroyed data source for rows.
    m_table->setDataSource(nullptr);
}

platform::RefreshHeader* PagedList::refreshHeader() const {
    return m_header;
}

platform::RefreshFooter* PagedList::refreshFooter() const {
    return m_footer;
}

void PagedList::setHeaderEnabled(bool enabled) {
    if (enabled == !m_header.isNull()) {
        return;
    }
    releaseOrigin(Origin::Header);
    m_header = enabled ? new platform::RefreshHeader(
                             this, [this] { start(m_pager.refreshLoad(), Origin::Header); })
                       : nullptr;
    if (m_header) {
        m_header->setAutomaticallyChangeAlpha(true);
        watch(m_header);
    }
    m_table->setRefreshHeader(m_header);
}

void PagedList::setFooterEnabled(bool enabled) {
    if (enabled == !m_footer.isNull()) {
        return;
    }
    releaseOrigin(Origin::Footer);
    m_footer = enabled ? new platform::RefreshFooter(
                             this, [this] { start(m_pager.moreLoad(), Origin::Footer); })
                       : nullptr;
    if (m_footer) {
        watch(m_footer);
    }
    m_table->setRefreshFooter(m_footer);
}

void PagedList::watch(platform::RefreshControl* control) {
    connect(control, &platform::RefreshControl::stateChanged, this,
            [this, control] { controlStateChanged(control); });
}

void PagedList::releaseOrigin(Origin origin) {
    // A control going away leaves its load running without it.
    if (m_pager.isPending() && m_pendingOrigin == origin) {
        // As Code the load has no control to end, so its answer does not stop a new control of the
        // same kind made in the meantime.
        m_pendingOrigin = Origin::Code;
    }
}

void PagedList::setEmptyText(const QString& text) {
    m_emptyText = text;
    m_emptyView->setText(text);
    updateEmptyState();
}

void PagedList::setEmptyStateCenterY(int y) {
    m_emptyCenterY = y;
    layoutEmptyState();
}

void PagedList::setEmptyStateBeforeFirstLoad(bool show) {
    m_emptyBeforeFirstLoad = show;
    updateEmptyState();
}

bool PagedList::isShowingEmptyState() const {
    return !m_emptyView->isHidden();
}

void PagedList::beginRefreshing() {
    if (m_header) {
        m_header->beginRefreshing();  // its action starts the load
    } else {
        start(m_pager.refreshLoad(), Origin::Code);
    }
}

void PagedList::reload() {
    start(core::Pager::Load::Reload, Origin::Code);
}

void PagedList::reload(const QVariantMap& params) {
    start(core::Pager::Load::Reload, Origin::Code, params);
}

void PagedList::reloadQuietly() {
    start(core::Pager::Load::Reload, Origin::Code, std::nullopt, true);
}

void PagedList::reloadQuietly(std::function<void(bool read)> ended) {
    // Queued before the load starts, so that no answer can come ahead of it. clear() drops the
    // queue, and ended is then not called.
    m_firstPageEnded.push_back(std::move(ended));
    reloadQuietly();
}

void PagedList::rereadQuietly() {
    // An empty list asks for 1 row, not 0, because start takes a rereadRows of 0 as an ordinary
    // load; with 35 rows it passes 35.
    start(core::Pager::Load::Reload, Origin::Code, std::nullopt, true, qMax(1, m_pager.count()));
}

// Settles what waits for a first page. Every load but More clears the sign-in mark, read or
// failed; only a Reload tells the queued callbacks.
void PagedList::firstPageEnded(core::Pager::Load load, bool read) {
    if (load != core::Pager::Load::More) {
        m_firstAskedWith.reset();  // answered
    }
    if (load != core::Pager::Load::Reload) {
        return;
    }
    // The queue is emptied before the calls, so a callback that asks for another quiet reload
    // joins the new queue and does not change the vector being walked.
    for (const auto& ended : std::exchange(m_firstPageEnded, {})) {
        ended(read);
    }
}

void PagedList::loadMore() {
    if (m_footer && !m_footer->isRefreshing()) {
        m_footer->beginRefreshing();
    } else if (!m_footer) {
        start(m_pager.moreLoad(), Origin::Code);
    }
}

void PagedList::start(core::Pager::Load load, Origin origin,
                      const std::optional<QVariantMap>& params, bool quiet, int rereadRows) {
    // Read before the pager begins the new request, after which a pending load could no longer be
    // told from the one it replaced.
    const bool hadPending = m_pager.isPending();
    const Origin previous = m_pendingOrigin;
    const core::Pager::Request request =
        rereadRows > 0 ? m_pager.beginReread(rereadRows) : m_pager.begin(load);
    // The control that asked must still stop, or it would spin with no load behind it.
    // m_pendingOrigin is left alone, as an earlier load may still be on its way.
    if (!request.isValid()) {
        // A load-more while the rows are about to be replaced, or past the end.
        endControl(origin, m_pager.isAtEnd());
        return;
    }
    m_pendingOrigin = origin;
    // A control that asks again goes on refreshing for the new load. A header pull that replaces a
    // footer load ends the footer and leaves the header running.
    if (hadPending && previous != origin) {
        endControl(previous, false);  // the load it was showing was replaced
    }
    send(request, params.value_or(m_params), quiet);
}

void PagedList::send(const core::Pager::Request& request, const QVariantMap& listParams,
                     bool quiet) {
    QVariantMap params = listParams;
    // The pager's parameters go in last and win over a list parameter with the same key.
    for (auto it = request.params.cbegin(); it != request.params.cend(); ++it) {
        params.insert(it.key(), it.value());
    }
    // The token is what askAgainUnderNewSignIn compares later. Looking up the screens at each
    // first page also finds parents given after construction.
    if (request.load != core::Pager::Load::More) {
        m_firstAskedWith = core::Session::shared().signInToken();
        watchAppearance();
    }
    // Each callback carries its own copy of the request, by which the pager tells a current answer
    // from a replaced one.
    core::Global::getData(
        m_path, params, this, [this, request](const QJsonValue& data) { loaded(request, data); },
        [this, request, quiet](const QString& message) { failed(request, message, quiet); });
}

void PagedList::loaded(const core::Pager::Request& request, const QJsonValue& data) {
    const std::optional<core::Pager::Outcome> outcome = m_pager.finish(request, data);
    if (!outcome) {
        return;  // a load that another one replaced
    }
    // Set by an answer only, so a failed first load does not make the list look empty.
    m_loadedOnce = true;
    m_table->reloadData();
    // Replaced rows make an earlier no-more state out of date. The reset comes before endControl,
    // which sets that state again if the footer asked for this page and it was the last.
    if (outcome->replaced && m_footer) {
        m_ending = true;
        m_footer->resetNoMoreData();
        m_ending = false;
    }
    endControl(m_pendingOrigin, outcome->reachedEnd);
    updateEmptyState();
    // Told last, when rows, control and empty state already agree and m_pendingOrigin is no longer
    // needed, so a receiver can start another load.
    firstPageEnded(request.load, true);
    Q_EMIT pageLoaded(request.load, data);
}

void PagedList::failed(const core::Pager::Request& request, const QString& message, bool quiet) {
    if (!m_pager.fail(request)) {
        return;
    }
    endControl(m_pendingOrigin, false);
    if (!quiet) {
        form::failureAlert(message);
    }
    firstPageEnded(request.load, false);
    Q_EMIT pageFailed(request.load, message);
}

// Stops the control a load came from; Origin::Code or a control since removed has nothing to stop.
// The flag is up because ending a control changes its state, which comes back through
// controlStateChanged.
void PagedList::endControl(Origin origin, bool reachedEnd) {
    m_ending = true;
    if (origin == Origin::Header && m_header) {
        m_header->endRefreshing();
    } else if (origin == Origin::Footer && m_footer) {
        if (reachedEnd) {
            m_footer->endRefreshingWithNoMoreData();
        } else {
            m_footer->endRefreshing();
        }
    }
    m_ending = false;
}

void PagedList::controlStateChanged(platform::RefreshControl* control) {
    if (m_ending || control->isRefreshing() || !m_pager.isPending()) {
        return;
    }
    // Stopped from outside (sign-out stops every control): the load it showed is given up, so
    // the next pull sends a new one.
    const bool header = control == m_header.data() && m_pendingOrigin == Origin::Header;
    const bool footer = control == m_footer.data() && m_pendingOrigin == Origin::Footer;
    // Only the control showing the pending load gives it up: a footer that stops during a header's
    // load leaves that load running.
    if (header || footer) {
        m_pager.abandon();
    }
}

// Runs for each first page sent, so UniqueConnection is needed to keep one appearance from calling
// the slot several times.
void PagedList::watchAppearance() {
    // Every screen around the list: a page inside a paged screen comes into sight with it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* screen = qobject_cast<platform::ViewController*>(w)) {
            connect(screen, &platform::ViewController::didAppear, this,
                    &PagedList::askAgainUnderNewSignIn, Qt::UniqueConnection);
        }
    }
}

void PagedList::askAgainUnderNewSignIn() {
    // A first page asked under a sign-in that has ended since gets no answer (a reply that ends
    // the session calls back nobody, and sign-out gives up the controls' loads); under the new
    // sign-in the list would stay empty until pulled.
    const core::Session& session = core::Session::shared();
    // Leaves when no first page is unanswered, nobody is signed in, or the sign-in is the same.
    // Once the new load is sent its token is stored, so the next screen to appear stops at the
    // last test.
    if (!m_firstAskedWith || !session.isLogin || *m_firstAskedWith == session.signInToken()) {
        return;
    }
    // A header already refreshing is not begun again; the load goes out directly but still as the
    // header's, so that its answer ends it.
    if (m_header && !m_header->isRefreshing()) {
        m_header->beginRefreshing();
    } else {
        start(m_pager.refreshLoad(), m_header ? Origin::Header : Origin::Code);
    }
}

void PagedList::removeRow(int index) {
    if (index < 0 || index >= m_pager.count()) {
        return;
    }
    m_pager.removeAt(index);
    m_table->reloadData();
    updateEmptyState();
}

void PagedList::replaceRow(int index, const QJsonObject& record) {
    if (index < 0 || index >= m_pager.count()) {
        return;
    }
    // The count stays the same, so one row is redrawn and the empty state needs no update.
    m_pager.replaceAt(index, record);
    m_table->reloadRowsAtIndexPaths({platform::IndexPath(0, index)});
}

void PagedList::insertRow(int index, const QJsonObject& record) {
    m_pager.insertAt(index, record);
    m_table->reloadData();
    updateEmptyState();
}

void PagedList::clear() {
    if (m_pager.isPending()) {
        endControl(m_pendingOrigin, false);
    }
    m_pager.clear();
    m_firstAskedWith.reset();
    m_firstPageEnded.clear();  // their load is forgotten too
    m_table->reloadData();
    // m_loadedOnce is kept, so a list cleared after a load can show its empty state at once.
    updateEmptyState();
}

int PagedList::numberOfRowsInSection(platform::TableView*, int section) {
    return section == 0 ? m_pager.count() : 0;
}

platform::TableViewCell* PagedList::cellForRowAtIndexPath(platform::TableView* tableView,
                                                          const platform::IndexPath& indexPath) {
    // Tries the provider, then a reused plain row, then a new one, so the table gets a cell even
    // when no provider is set or it returns null.
    platform::TableViewCell* cell = nullptr;
    if (m_cellProvider) {
        cell = m_cellProvider(tableView, m_pager.row(indexPath.row), indexPath.row);
    }
    if (!cell) {
        cell = tableView->dequeueReusableCellWithIdentifier(kFallbackRow);
    }
    return cell ? cell : new platform::TableViewCell(kFallbackRow);
}

bool PagedList::canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath) {
    return m_deleter && indexPath.section == 0 && indexPath.row >= 0 &&
           indexPath.row < m_pager.count();
}

void PagedList::commitEditingStyle(platform::TableView*, platform::TableViewCellEditingStyle style,
                                   const platform::IndexPath& indexPath) {
    // The row is tested again, as the list may have changed since the table offered the deletion.
    // Removing the record is left to the deleter.
    if (style != platform::TableViewCellEditingStyle::Delete ||
        !canEditRowAtIndexPath(m_table, indexPath)) {
        return;
    }
    // The deleter may replace itself; keep it alive for this call.
    const std::function<void(int)> deleter = m_deleter;
    deleter(indexPath.row);
}

void PagedList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_table->setGeometry(rect());
    layoutEmptyState();
}

void PagedList::updateEmptyState() {
    const bool show =
        !m_emptyText.isEmpty() && m_pager.isEmpty() && (m_loadedOnce || m_emptyBeforeFirstLoad);
    m_emptyView->setVisible(show);
    if (show) {
        m_emptyView->raise();
    }
}

void PagedList::layoutEmptyState() {
    // A negative centre means the default: in a list 600 high, 600 / 2 - 64 = 236. A centre of 0
    // is used as it is.
    const int centerY = m_emptyCenterY >= 0 ? m_emptyCenterY : height() / 2 - kEmptyStateLift;
    m_emptyView->placeImageCenter(width(), centerY);
}

}  // namespace ui
