#pragma once

#include <QJsonArray>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace platform {
class Timer;
}

namespace home {

// The home page's endless ticker of recent events: one 25-point line per entry ("title" at the
// left, "content" at the right), stepping up one line every 4 seconds. After each step the line
// that has just scrolled out of sight moves below the last one, so the lines never run out.
class HomeTicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 25;
    static constexpr int kIntervalMs = 4000;
    static constexpr int kStepMs = 500;
    static constexpr int kFirstTag = 500;

    explicit HomeTicker(QWidget* parent = nullptr);

    // Builds one line per entry (tags 500 + i) and starts stepping at once.
    void setLines(const QJsonArray& lines);

    // Steps at once, then every 4 seconds.
    void start();
    // Back to the offset of the last finished step (a step in flight is cut short and its line
    // stays where it is) and no more steps until start().
    void stop();
    // No more steps until start(); the offset stays.
    void pause();
    // One step (the timer's TimeElapse).
    void timeElapse();

    int total() const { return m_total; }
    double startTag() const { return m_startTag; }
    QPoint currentP() const { return m_currentP; }
    int contentOffset() const { return -m_content->y(); }
    bool isRunning() const;
    // The line of that tag, or nullptr.
    QWidget* lineWithTag(int tag) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setContentOffset(int y);
    void cancelStep();

    QWidget* m_content;
    platform::Timer* m_timer;
    QPointer<QObject> m_step;  // the running step's animation, deleted to cut it short
    int m_total = 0;
    double m_startTag = kFirstTag - 1;
    QPoint m_currentP;
};

}  // namespace home
