#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace platform {

class TableView;

// The common part of the pull-to-refresh header and the load-more footer of a TableView: a
// state, a title per state and the action to run when refreshing starts. Every live control is
// registered, so stopAll() can stop the ones of a window (sign-out does that).
class RefreshControl : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing, NoMoreData };
    Q_ENUM(State)

    ~RefreshControl() override;

    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }

    void setTitle(const QString& title, State state);
    QString title(State state) const { return m_titles.value(state); }
    // The text shown now.
    QString stateText() const;
    QLabel* stateLabel() const { return m_stateLabel; }

    // Runs block each time refreshing starts, unless context has been destroyed.
    void setRefreshingBlock(const QObject* context, std::function<void()> block);

    // Enters the refreshing state and runs the action (nothing when already refreshing).
    void beginRefreshing();
    // Back to idle from refreshing or pulling.
    void endRefreshing();

    TableView* tableView() const;

    // Ends refreshing of every control inside window (every control when nullptr). Controls in
    // the no-more-data state keep it.
    static void stopAll(const QWidget* window = nullptr);
    static QList<RefreshControl*> allControls();

Q_SIGNALS:
    void refreshingStarted();
    void stateChanged(platform::RefreshControl::State state);

protected:
    // A control named objectName, height tall, with its state text at statePixelSize pixels.
    RefreshControl(const QString& objectName, int height, int statePixelSize, QWidget* parent);
    void setState(State state);
    virtual void stateDidChange(State oldState);
    void resizeEvent(QResizeEvent* event) override;
    virtual void layoutLabels();

private:
    friend class TableView;
    void attach(TableView* tableView);

    State m_state = State::Idle;
    QHash<State, QString> m_titles;
    QLabel* m_stateLabel = nullptr;
    QPointer<QWidget> m_tableView;  // the TableView it is attached to
    QPointer<const QObject> m_blockContext;
    std::function<void()> m_block;
};

inline size_t qHash(RefreshControl::State state, size_t seed = 0) noexcept {
    return ::qHash(int(state), seed);
}

}  // namespace platform
