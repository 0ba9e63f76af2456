/*
 * Keeps the state of a pull-to-refresh or load-more control and announces its changes. Each change
 * goes through setState(), which updates the label, then calls the subclass hook, the attached
 * table and the signals, and last runs the stored block if refreshing has started. A shared list
 * of live controls, filled by the constructor and emptied by the destructor, lets stopAll() end
 * the refreshing of a whole window.
 */
#include "platform/RefreshControl.h"

#include <QLabel>

#include "platform/TableView.h"

namespace platform {

namespace {
QList<RefreshControl*>& registry() {
    static QList<RefreshControl*> controls;
    return controls;
}
}  // namespace

RefreshControl::RefreshControl(const QString& objectName, int height, int statePixelSize,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    // Runs before the label exists: Qt holds back the resize event of a hidden widget until it is
    // shown, so layoutLabels() does not meet a null label.
    resize(width(), height);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setAlignment(Qt::AlignCenter);
    QPalette pal = m_stateLabel->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    m_stateLabel->setPalette(pal);
    QFont stateFont = font();
    stateFont.setPixelSize(statePixelSize);
    m_stateLabel->setFont(stateFont);
    registry().append(this);
}

RefreshControl::~RefreshControl() {
    registry().removeOne(this);
}

void RefreshControl::setTitle(const QString& title, State state) {
    m_titles.insert(state, title);
    // setState() returns early for an unchanged state, so a title given for the current one has to
    // reach the label here.
    if (state == m_state) {
        m_stateLabel->setText(title);
        m_stateLabel->setAccessibleName(title);
    }
}

QString RefreshControl::stateText() const {
    return m_stateLabel->text();
}

void RefreshControl::setRefreshingBlock(const QObject* context, std::function<void()> block) {
    m_blockContext = context;
    m_block = std::move(block);
}

void RefreshControl::beginRefreshing() {
    if (m_state != State::Refreshing) {
        setState(State::Refreshing);
    }
}

void RefreshControl::endRefreshing() {
    if (m_state == State::Refreshing || m_state == State::Pulling) {
        setState(State::Idle);
    }
}

void RefreshControl::setState(State state) {
    if (m_state == state) {
        return;
    }
    const State old = m_state;
    m_state = state;
    const QString text = m_titles.value(state);
    m_stateLabel->setText(text);
    m_stateLabel->setAccessibleName(text);
    stateDidChange(old);
    // Slots of the signals below may delete this control; self turns null then, and the later
    // steps are skipped.
    QPointer<RefreshControl> self(this);
    if (TableView* table = tableView()) {
        table->refreshControlStateChanged(this);
    }
    Q_EMIT stateChanged(state);
    if (!self || state != State::Refreshing) {
        return;
    }
    Q_EMIT refreshingStarted();
    if (self && m_block && m_blockContext) {
        const std::function<void()> block = m_block;  // the block may replace or delete us
        block();
    }
}

void RefreshControl::stateDidChange(State) {}

void RefreshControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLabels();
}

void RefreshControl::layoutLabels() {
    m_stateLabel->setGeometry(rect());
}

void RefreshControl::attach(TableView* tableView) {
    m_tableView = tableView;
}

TableView* RefreshControl::tableView() const {
    return static_cast<TableView*>(m_tableView.data());
}

void RefreshControl::stopAll(const QWidget* window) {
    // Ending a refresh runs slots that may create or delete controls, so the loop walks a copy,
    // and its guarded pointers turn null for those deleted meanwhile.
    const QList<RefreshControl*> controls = registry();
    QList<QPointer<RefreshControl>> guarded(controls.begin(), controls.end());
    for (const QPointer<RefreshControl>& control : guarded) {
        if (!control) {
            continue;
        }
        // isAncestorOf() is false for the widget itself, hence the separate comparison.
        if (window && window != control && !window->isAncestorOf(control)) {
            continue;
        }
        control->endRefreshing();
    }
}

QList<RefreshControl*> RefreshControl::allControls() {
    return registry();
}

}  // namespace platform
