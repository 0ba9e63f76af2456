// Scrolling cost of a TableView: a 10,000-row list against a 100-row one (the floor, a few
// screenfuls), measured in the same run. Each iteration scrolls one row's height, so rows leave
// and enter the view and are recycled.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "platform/TableView.h"

using namespace platform;

namespace {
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
        cell->textLabel()->setText(QString::number(path.row));
        return cell;
    }
};
}  // namespace

class BenchTableView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scroll_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("100 rows (floor)") << 100;
        QTest::newRow("10000 rows") << 10000;
    }
    void scroll() {
        QFETCH(int, rows);
        Rows source(rows);
        TableView table;
        table.resize(375, 667);
        table.setRowHeight(44);
        table.setDataSource(&source);
        table.show();
        const int range = table.contentSize().height() - 667;
        int y = 0;
        QBENCHMARK {
            y = (y + 44) % range;
            table.setContentOffset(QPoint(0, y));
        }
        QVERIFY(table.rowWidgetCount() < 100);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    BenchTableView bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_tableview.moc"
