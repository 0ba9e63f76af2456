#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/BaseModel.h"
#include "core/Pager.h"
#include "platform/TableViewDataSource.h"

namespace platform {
class RefreshControl;
class RefreshFooter;
class RefreshHeader;
class TableView;
class TableViewCell;
}  // namespace platform

namespace ui {

class EmptyStateView;

// A list screen's table, paged by a core::Pager: the pull-to-refresh header ("下拉刷新数据" /
// "刷新中...") and the load-more footer ("上拉加载数据" / "加载中..." / "全部加载完成") send
// path with the list's own parameters and the pager's, through Global::getData with the list as
// receiver. A failure shows "提示" / message / "确定" and leaves the rows and controls usable;
// the empty state shows once a load has found no rows. Only the rows in sight are widgets.
//
// The list is the table's data source; the screen gives the rows' cells (setCellProvider) and
// may be the table's delegate (heights, taps: read the record with row(indexPath.row)).
class PagedList : public QWidget, public platform::TableViewDataSource {
    Q_OBJECT
public:
    // Returns the cell showing record at index: take one with
    // table->dequeueReusableCellWithIdentifier and fill every view it shows.
    using CellProvider = std::function<platform::TableViewCell*(
        platform::TableView* table, const QJsonObject& record, int index)>;

    PagedList(const QString& path, const core::Pager::Rule& rule, QWidget* parent = nullptr);
    ~PagedList() override;

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    // The list's own parameters (filters), sent with every page besides the paging ones.
    QVariantMap params() const { return m_params; }
    void setParams(const QVariantMap& params) { m_params = params; }

    void setCellProvider(CellProvider provider) { m_cellProvider = std::move(provider); }
    // Cells filled from the records as models of class T (a core::BaseModel).
    template <class T>
    void setModelCellProvider(
        std::function<platform::TableViewCell*(platform::TableView*, const T&, int)> provider) {
        setCellProvider(
            [provider](platform::TableView* table, const QJsonObject& record, int index) {
                return provider(table, core::BaseModel::baseModelWithDic<T>(record), index);
            });
    }

    platform::TableView* tableView() const { return m_table; }
    platform::RefreshHeader* refreshHeader() const;
    platform::RefreshFooter* refreshFooter() const;
    // A list without a pull-to-refresh header (it loads by beginRefreshing or reload) or
    // without load-more.
    void setHeaderEnabled(bool enabled);
    void setFooterEnabled(bool enabled);

    // The text under the empty-state image; an empty text shows no empty state.
    void setEmptyText(const QString& text);
    QString emptyText() const { return m_emptyText; }
    EmptyStateView* emptyStateView() const { return m_emptyView; }
    // The empty-state image's centre, from the top of the list (default: 64 points above the
    // middle).
    void setEmptyStateCenterY(int y);
    // Show the empty state while the first load is still on its way, not only after it.
    void setEmptyStateBeforeFirstLoad(bool show);
    bool isShowingEmptyState() const;

    const core::Pager& pager() const { return m_pager; }
    const QList<QJsonObject>& rows() const { return m_pager.rows(); }
    int count() const { return m_pager.count(); }
    // The record at index; an empty one past either end.
    QJsonObject row(int index) const { return m_pager.row(index); }
    template <class T>
    T model(int index) const {
        return core::BaseModel::baseModelWithDic<T>(row(index));
    }

    // Starts the header refreshing, which loads: a screen's first load or a pull by code.
    // Without a header, the same load is sent directly.
    void beginRefreshing();
    // The first page again without the header's animation (a filter change): the rows are
    // replaced when it arrives.
    void reload();
    // The same with these parameters in place of the list's own, for this load only (a filter
    // change that sends a parameter set of its own).
    void reload(const QVariantMap& params);
    // The first page again as reload(), but a failure shows no alert: a re-read under an alert
    // that already says what happened. pageFailed still tells.
    void reloadQuietly();
    // The same, telling ended whether the first page was read: by this load or by a first page
    // that replaced it (a pull of a list whose pull brings only newer rows does not).
    void reloadQuietly(std::function<void(bool read)> ended);
    // The rows shown read again in one page as long as the list (at least a first page) and
    // replaced when it comes, the scroll position kept: what an action made elsewhere changed
    // in them (a status). Quiet as reloadQuietly: a failure keeps the rows as they were.
    void rereadQuietly();
    // The next page, as the footer's load-more does (a first load while the list is empty).
    void loadMore();

    // Removes the record at index and its row (a deleted record); nothing past either end.
    void removeRow(int index);
    void replaceRow(int index, const QJsonObject& record);
    // Puts record in at index (clamped to the rows' ends), e.g. a row whose deletion failed.
    void insertRow(int index, const QJsonObject& record);
    // Rows the user may delete by a swipe or in the table's editing mode; deleter gets the
    // confirmed row's index and removes it itself (removeRow). None: no row can be deleted.
    void setRowDeleter(std::function<void(int index)> deleter) { m_deleter = std::move(deleter); }
    // Empties the list and forgets any load on its way.
    void clear();

    // TableViewDataSource
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView* tableView,
                               const platform::IndexPath& indexPath) override;
    void commitEditingStyle(platform::TableView* tableView,
                            platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& indexPath) override;

Q_SIGNALS:
    // A page arrived and the rows show it; data is the reply's whole data (for fields beside
    // "list").
    void pageLoaded(core::Pager::Load load, const QJsonValue& data);
    // A page failed; its alert is up (none for reloadQuietly).
    void pageFailed(core::Pager::Load load, const QString& message);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Origin { Header, Footer, Code };

    // rereadRows: a Reload asking for that many rows at least (Pager::beginReread).
    void start(core::Pager::Load load, Origin origin,
               const std::optional<QVariantMap>& params = std::nullopt, bool quiet = false,
               int rereadRows = 0);
    void send(const core::Pager::Request& request, const QVariantMap& params, bool quiet);
    void loaded(const core::Pager::Request& request, const QJsonValue& data);
    void failed(const core::Pager::Request& request, const QString& message, bool quiet);
    void firstPageEnded(core::Pager::Load load, bool read);
    void endControl(Origin origin, bool reachedEnd);
    void watch(platform::RefreshControl* control);
    void releaseOrigin(Origin origin);
    void controlStateChanged(platform::RefreshControl* control);
    void watchAppearance();
    void askAgainUnderNewSignIn();
    void updateEmptyState();
    void layoutEmptyState();

    QString m_path;
    QVariantMap m_params;
    core::Pager m_pager;
    CellProvider m_cellProvider;
    std::function<void(int)> m_deleter;
    std::vector<std::function<void(bool)>> m_firstPageEnded;  // told by the next first page
    // The sign-in a first page went out under while no answer has come for it.
    std::optional<QString> m_firstAskedWith;
    platform::TableView* m_table = nullptr;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<platform::RefreshFooter> m_footer;
    EmptyStateView* m_emptyView = nullptr;
    QString m_emptyText;
    int m_emptyCenterY = -1;
    bool m_emptyBeforeFirstLoad = false;
    bool m_loadedOnce = false;
    Origin m_pendingOrigin = Origin::Code;
    bool m_ending = false;  // the list itself is ending a control
};

}  // namespace ui
