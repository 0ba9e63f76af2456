// Scrolling a TableView: a 10,000-row list against a 100-row one (the floor, a few
// screenfuls). Each step scrolls one row's height and paints the table for real (repaint(),
// so rows leave and enter the view, are recycled and drawn), and checks that the table holds
// no more row widgets than a screenful and its reuse pool. The two lists take turns, the
// order swapping every step; the figures are medians per step.
//
//   bench_tableview [steps]

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "BenchFigures.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"

using bench::median;

using namespace platform;

namespace {

constexpr int kHeight = 667;
constexpr int kRowHeight = 44;
// A screenful of rows, one more partly shown, and as many kept for reuse.
constexpr int kMaxRowWidgets = 2 * (kHeight / kRowHeight + 2);

class Rows : public TableViewDataSource {
public:
    explicit Rows(int count) : count(count) {}
    int count;
    int numberOfRowsInSection(TableView*, int) override { return count; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("row"));
        }
        cell->textLabel()->setText(QStringLiteral("第 %1 行").arg(path.row));
        return cell;
    }
};

struct List {
    explicit List(int rows) : source(rows) {
        table.resize(375, kHeight);
        table.setRowHeight(kRowHeight);
        table.setDataSource(&source);
        table.show();
        range = table.contentSize().height() - kHeight;
    }
    // One step: a row further (back to the top at the end), painted. False when the table
    // holds too many row widgets.
    bool step() {
        y = (y + kRowHeight) % range;
        QElapsedTimer timer;
        timer.start();
        table.setContentOffset(QPoint(0, y));
        table.repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
        const int held = table.rowWidgetCount();
        const int alive = int(table.findChildren<TableViewCell*>().size());
        most = std::max({most, held, alive});
        return held <= kMaxRowWidgets && alive <= kMaxRowWidgets;
    }
    Rows source;
    TableView table;
    int range = 0;
    int y = 0;
    int most = 0;
    std::vector<double> times;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    List small(100);
    List large(10000);
    QCoreApplication::processEvents();
    for (int i = 0; i < steps; ++i) {
        List& first = i % 2 == 0 ? small : large;
        List& second = i % 2 == 0 ? large : small;
        if (!first.step() || !second.step()) {
            QTextStream(stdout) << "too many row widgets at step " << i << ": " << small.most
                                << " / " << large.most << " (at most " << kMaxRowWidgets << ")\n";
            return 1;
        }
    }
    const double floor = median(small.times), big = median(large.times);
    QTextStream out(stdout);
    out << "table scrolling: " << steps << " steps per list of one row (44 px) each, scrolled and "
        << "painted, interleaved, medians\n";
    out << "  100 rows (floor)   " << QString::number(floor, 'f', 1) << " us per step, at most "
        << small.most << " row widgets\n";
    out << "  10,000 rows        " << QString::number(big, 'f', 1) << " us per step, at most "
        << large.most << " row widgets\n";
    out << "  ratio              " << QString::number(big / floor, 'f', 2) << "\n";
    out << "row widgets checked at every step (limit " << kMaxRowWidgets << ")\n";
    return 0;
}
