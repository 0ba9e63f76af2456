#pragma once

#include <QJsonArray>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/DrawnText.h"

namespace platform {
class Timer;
}

namespace home {

// The home page's endless ticker of recent events: one 25-point line per entry ("title" at the
// left, "content" at the right), stepping up one line every 4 seconds. After each step the line
// that has just scrolled out of sight moves below the last one, so the lines never run out.
// The ticker draws its lines itself on its own background: a step's frame repaints this one
// widget, not the panel under it nor a widget per line. Its lines' texts reach assistive
// technology as drawn texts (the title and the content of each line, in the lines' order).
class HomeTicker : public QWidget, public platform::DrawnText {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 25;
    static constexpr int kIntervalMs = 4000;
    static constexpr int kStepMs = 500;
    static constexpr int kFirstTag = 500;

    explicit HomeTicker(QWidget* parent = nullptr);

    // One line per entry (tags 500 + i); starts stepping at once.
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
    int contentOffset() const { return m_offset; }
    bool isRunning() const;
    // Where the line of that tag is in the content (its top), or -1.
    int lineY(int tag) const;
    // The texts of the line of that tag ("title", "content"), empty when there is none.
    QStringList lineTexts(int tag) const;

    QList<Item> drawnTexts() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line {
        int tag = 0;
        int y = 0;
        QString title;
        QString content;
    };

    QRect titleRect(const Line& entry) const;
    QRect contentRect(const Line& entry) const;
    void setContentOffset(int y);
    void cancelStep();
    Line* line(int tag);

    QList<Line> m_lines;
    int m_offset = 0;
    platform::Timer* m_timer;
    QPointer<QObject> m_step;  // the running step's animation, deleted to cut it short
    int m_total = 0;
    double m_startTag = kFirstTag - 1;
    QPoint m_currentP;
};

}  // namespace home
