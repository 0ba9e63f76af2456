#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace sandbox {
class Server;
}

namespace testsupport {

// A person using the application at random, reproducibly: taps on whatever is shown (through
// the window, so an overlay takes the tap it covers), typing into fields, keys (Tab, Space,
// Return, text) to whatever has the focus, another application taking the window's focus and
// giving it back, drags and swipes, back, tab changes, alerts answered, time passing, pushes, IM
// and support-chat messages arriving. After every event it lets the replies come and checks what
// a person would notice: an overlay that blocks the window with no request running, a screen with
// nothing on it, a control behind an open pop-up that took a key or a click, a money request sent
// twice for one password confirmation. Its choices draw on a random stream of its own, and it
// moves the clock on by itself only where every running request waits on a stalled reply, so a
// seed replays its steps.
class Monkey {
public:
    struct Hooks {
        // Taps the tab bar's button i (0-4); false when there is none to tap.
        std::function<bool(int index)> tab;
        // Delivers a push notification of type (1-8) to the signed-in user.
        std::function<void(int type)> push;
        // Delivers an IM message of kind (0-4: a text, then the application's own types: an
        // exchange request, agreement, refusal, a product) from a chat partner.
        std::function<void(int kind)> message;
        // Delivers a support-chat message from the agent to whoever has the chat open.
        std::function<void()> supportMessage;
        // How many requests of path the service has received so far.
        std::function<int(const QString& path)> requestCount;
        // What the service and the relay spoilt since the last call, for the trace.
        std::function<QStringList()> spoilt;
    };

    Monkey(quint64 seed, Hooks hooks);

    // Runs count events; false with failure() set at the first check that fails.
    bool run(int count);
    QString failure() const { return m_failure; }
    // Every event so far, oldest first, with what was spoilt after each: the trace to replay a
    // failure by.
    QStringList trace() const { return m_events; }
    int eventsRun() const { return m_done; }
    // The screens (class names) shown after some event so far.
    QSet<QString> screensSeen() const { return m_seen; }
    // A report for a failure: the seed, how far it got, why (failure() unless given), the whole
    // trace.
    QString report(const QString& why = {}) const;

    // Lets the replies come: events run until no request is in flight. Stalled ones end by the
    // virtual clock's time-outs: with a service set, the clock moves on only while every running
    // request waits on a reply it stalls; without, after a moment of real time.
    static void settle();
    // Whether the last settle() gave up waiting in real time and moved the clock on anyway, with
    // some request neither come back nor seen stalled (a seed may not replay past that point).
    static bool settleGaveUp();
    // The service settle() asks which replies it stalls (null: none known).
    static void setService(const sandbox::Server* server);

private:
    void step();
    bool check();
    void note(const QString& event);
    // One of widgets, drawn from the seed's stream; the same draw picks the same control
    // however the widgets were listed.
    QWidget* pick(QList<QWidget*> widgets);

    void tapButton();
    void tapAnything();
    void typeText();
    void drag();
    void back();
    void answerAlert();
    void closeDialogs();
    void arrive(int roll);
    void pressKeys();
    void switchWindow();
    // Watches the controls behind an open pop-up while an event is dispatched.
    void watchBehindPopups(const std::function<void()>& event);
    int moneyRequests() const;
    int passwordChecks() const;

    QRandomGenerator m_rng;
    quint64 m_seed;
    Hooks m_hooks;
    QStringList m_events;
    QString m_failure;
    int m_done = 0;
    QSet<QString> m_seen;
    QString m_behind;  // a control behind a pop-up that took a key or a click
    int m_moneyBase = 0;
    int m_checkBase = 0;
};

}  // namespace testsupport
