#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// What a screen reader is told, read as its bridge reads it: the events Qt sends while a Heard
// lives, and the tree of interfaces under a view.
namespace testsupport::reader {

// The events sent for each object while it lives (one at a time).
class Heard {
public:
    Heard() {
        events().clear();
        QAccessible::installUpdateHandler(&Heard::listen);
    }
    ~Heard() { QAccessible::installUpdateHandler(nullptr); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    // How many events of type were told of object.
    int count(const QObject* object, QAccessible::Event type) const {
        int n = 0;
        for (const auto& [told, what] : events()) {
            n += told == object && what == type ? 1 : 0;
        }
        return n;
    }
    void clear() { events().clear(); }

private:
    static QList<std::pair<QPointer<QObject>, QAccessible::Event>>& events() {
        static QList<std::pair<QPointer<QObject>, QAccessible::Event>> heard;
        return heard;
    }
    static void listen(QAccessibleEvent* event) {
        events().append({event->object(), event->type()});
    }
};

// One thing a reader reads: its role, name, description and state.
struct Read {
    QAccessible::Role role;
    QString name;
    QString description;
    QAccessible::State state;
};

// Everything a reader walking the tree under view meets, in the tree's order; what is told
// invisible is passed over with all it holds.
inline QList<Read> walk(QWidget* view) {
    QList<Read> out;
    const auto visit = [&out](auto& self, QAccessibleInterface* node) -> void {
        if (!node || node->state().invisible) {
            return;
        }
        out.append({node->role(), node->text(QAccessible::Name),
                    node->text(QAccessible::Description), node->state()});
        for (int i = 0; i < node->childCount(); ++i) {
            self(self, node->child(i));
        }
    };
    visit(visit, QAccessible::queryAccessibleInterface(view));
    return out;
}

// The names walk(view) meets.
inline QStringList names(QWidget* view) {
    QStringList out;
    for (const Read& read : walk(view)) {
        out.append(read.name);
    }
    return out;
}

}  // namespace testsupport::reader
