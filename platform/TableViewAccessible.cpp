/*
 * Presents the table and its rows to Qt's accessibility as a list with items, and reads a row's
 * text out of its widgets. A factory gives Qt one interface for a table and another for a row; the
 * two agree on skipping the viewport between them, so going down from the table and up from a row
 * meet. A row without an accessible name is named by walking its child widgets into positioned
 * pieces of text, which are then grouped into lines. Names, children and focus are taken from the
 * live widgets at the time of the query.
 */
#include "platform/TableViewAccessible.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "platform/Accessibility.h"
#include "platform/DrawnText.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/ViewController.h"

namespace platform {

namespace {

struct Piece {
    QString text;
    QRect rect;  // in the row's coordinates
};

// A control in a row (a chat button, a field) is read on its own, not in the row's name.
bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

// Walks the widgets depth first. row stays the same through the recursion so that mapTo puts each
// rect in the row's coordinates; parent must be row or lie below it. The test is isHidden, not
// isVisible, so a part that was not itself hidden still counts while its window is off screen.
void collect(const QWidget* row, const QWidget* parent, QList<Piece>& out) {
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w->isHidden() || w->isWindow() || isControl(w)) {
            continue;
        }
        const QPoint at = w->mapTo(row, QPoint());
        // Blank items and items wholly outside the view's own rect are dropped. The child widgets
        // of such a view are not searched.
        if (const auto* drawn = dynamic_cast<const DrawnText*>(w)) {
            for (const DrawnText::Item& item : drawn->drawnTexts()) {
                if (!item.text.trimmed().isEmpty() && w->rect().intersects(item.rect)) {
                    out.append({item.text.simplified(), item.rect.translated(at)});
                }
            }
            continue;
        }
        QString name = w->accessibleName();
        if (name.isEmpty() && qobject_cast<const QLabel*>(w)) {
            QAccessibleInterface* label = QAccessible::queryAccessibleInterface(w);
            name = label ? label->text(QAccessible::Name) : QString();
        }
        if (!name.trimmed().isEmpty()) {
            out.append({name.simplified(), QRect(at, w->size())});
            continue;  // a named part stands for what it holds
        }
        // An unnamed container adds no piece itself; its children may.
        collect(row, w, out);
    }
}

// An ancestor screen with an empty title is passed over for the next one out, so a nested untitled
// screen does not leave the list nameless.
QString listName(const TableView* table) {
    if (!table->accessibleName().isEmpty()) {
        return table->accessibleName();
    }
    for (const QWidget* w = table->parentWidget(); w; w = w->parentWidget()) {
        const auto* screen = qobject_cast<const ViewController*>(w);
        if (screen && !screen->title().isEmpty()) {
            return screen->title();
        }
    }
    return QStringLiteral("列表");
}

// Relies on the nesting row, viewport, table. A row without a parent, or placed elsewhere, gives
// nullptr, which callers have to check.
TableView* tableOf(const QWidget* row) {
    const QWidget* viewport = row->parentWidget();
    return viewport ? qobject_cast<TableView*>(viewport->parentWidget()) : nullptr;
}

class TableInterface : public accessibility::ListedChildrenInterface {
public:
    explicit TableInterface(TableView* table) : ListedChildrenInterface(table, QAccessible::List) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? listName(table()) : QAccessibleWidget::text(t);
    }
    // The rows in sight and the views between them (header, section headers, footer) as drawn,
    // then the rest (the section index): the viewport is no level of its own.
    QList<QWidget*> listedChildren() const override {
        QList<QWidget*> parts;
        const auto shown = [](QObject* object) {
            auto* w = qobject_cast<QWidget*>(object);
            return w && !w->isHidden() && !w->isWindow() ? w : nullptr;
        };
        for (QObject* object : table()->viewport()->children()) {
            if (QWidget* w = shown(object)) {
                parts.append(w);
            }
        }
        // Qt's child order follows creation and raising, not position, hence the sort by y. Being
        // stable, it keeps child order for views at the same y.
        std::stable_sort(parts.begin(), parts.end(),
                         [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        for (QObject* object : table()->children()) {
            QWidget* w = shown(object);
            // Listing the viewport too would make its rows turn up a second time, one level down.
            if (w && w != table()->viewport()) {
                parts.append(w);
            }
        }
        return parts;
    }
    // The table widget itself holds the focus while the keyboard walks the rows, so the row it is
    // on is reported in its place. With no such row in sight, Qt's own answer stands.
    QAccessibleInterface* focusChild() const override {
        if (table()->hasFocus()) {
            if (TableViewCell* row = table()->keyboardRowCell()) {
                return QAccessible::queryAccessibleInterface(row);
            }
        }
        return QAccessibleWidget::focusChild();
    }

private:
    TableView* table() const { return static_cast<TableView*>(widget()); }
};

class RowInterface : public QAccessibleWidget {
public:
    explicit RowInterface(TableViewCell* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    // Has to mirror listedChildren: the widget's real parent is the viewport, which the table does
    // not list as a child.
    QAccessibleInterface* parent() const override {
        if (TableView* table = tableOf(widget())) {
            return QAccessible::queryAccessibleInterface(table);
        }
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return QAccessibleWidget::text(t);
        }
        const QString own = widget()->accessibleName();
        return own.isEmpty() ? shownTexts(widget()) : own;
    }
    // Both focused and selected follow the keyboard's row, and only while the table has the focus;
    // the cell's isSelected() plays no part.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.selectable = true;
        const TableView* table = tableOf(widget());
        if (table && table->hasFocus() && table->keyboardRowCell() == widget()) {
            state.focused = true;
            state.selected = true;
        }
        return state;
    }
};

// The casts match subclasses as well, so custom rows are covered. nullptr for other objects lets
// Qt go on to its other factories.
QAccessibleInterface* tableViewFactory(const QString&, QObject* object) {
    if (auto* table = qobject_cast<TableView*>(object)) {
        return new TableInterface(table);
    }
    if (auto* row = qobject_cast<TableViewCell*>(object)) {
        return new RowInterface(row);
    }
    return nullptr;
}

}  // namespace

void installTableViewAccessibility() {
    // The static's initialiser runs once, however many rows call this, so the factory is not
    // registered again for each row.
    static const bool installed = [] {
        QAccessible::installFactory(tableViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString shownTexts(const QWidget* row) {
    return shownTextList(row).join(QStringLiteral("，"));
}

QStringList shownTextList(const QWidget* row) {
    QList<Piece> pieces;
    collect(row, row, pieces);
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.rect.top() < b.rect.top(); });
    // A piece whose middle lies within a line's first piece is on that line.
    QList<QList<Piece>> lines;
    for (const Piece& piece : std::as_const(pieces)) {
        // Pieces come sorted by top, so only the lower bound needs a test. If the line's first
        // piece has top 10 and height 20, its bottom is 29: a piece with top 20 and height 16 has
        // its middle at 27 and joins, one with top 24 has it at 31 and starts a new line.
        // Comparing with the first piece keeps a staggered run from stretching the line.
        if (!lines.isEmpty() && piece.rect.center().y() <= lines.last().first().rect.bottom()) {
            lines.last().append(piece);
        } else {
            lines.append({piece});
        }
    }
    QStringList texts;
    for (QList<Piece>& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) {
            return a.rect.left() < b.rect.left();
        });
        for (const Piece& piece : std::as_const(line)) {
            texts.append(piece.text);
        }
    }
    return texts;
}

}  // namespace platform
