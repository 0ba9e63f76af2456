// The layout check's eyes: the faults of long texts it must see (a label showing only the tail
// of its text, a line cut without "…", a text cut mid-glyph at the window's edge, two texts
// running into each other, a field's hint over a button), and what it must leave alone (a line
// cut with "…" on purpose, short texts set side by side, a hint beside a label's text). A check
// blind to these would pass every screen for the wrong reason.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>

#include "platform/FieldHint.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "ui/Theme.h"

namespace {

const QString kLong = QStringLiteral("一个名字非常非常非常长的金融顾问 with a very long name");

platform::PlainLabel* label(QWidget* parent, const QString& name, const QString& text,
                            const QRect& frame, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* l = new platform::PlainLabel(text, parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(15));
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setGeometry(frame);
    return l;
}

// A label exactly as wide as its text.
platform::PlainLabel* fitted(QWidget* parent, const QString& name, const QString& text, int x,
                             int y) {
    platform::PlainLabel* l = label(parent, name, text, QRect(x, y, 10, 30));
    l->resize(l->fontMetrics().horizontalAdvance(text) + 1, 30);
    return l;
}

// A field's hint showing "只能输入数字", put at frame.
void hintAt(QWidget* window, const QRect& frame) {
    auto* field = new platform::TextField(window);
    field->setObjectName("amount");
    field->setGeometry(20, 100, 335, 40);
    auto* hint = new platform::FieldHint(field);
    hint->showText(QStringLiteral("只能输入数字"));
    hint->setGeometry(frame);
}

using Build = std::function<void(QWidget* window)>;

}  // namespace

class TestLayoutCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seesTheFaultsOfLongTexts_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("expected");  // the finding's start; empty: none
        QTest::newRow("a right-aligned value showing only its tail") << Build([](QWidget* w) {
            label(w, "nickname", kLong, QRect(187, 10, 150, 30), Qt::AlignRight)
                ->setElidesTail(false);
        }) << "text cut: platform::PlainLabel#nickname";
        QTest::newRow("a line cut without \"…\"") << Build([](QWidget* w) {
            auto* plain = new QLabel(kLong, w);
            plain->setObjectName("title");
            plain->setTextFormat(Qt::PlainText);
            plain->setFont(ui::theme::font(15));
            plain->setGeometry(15, 10, 150, 30);
        }) << "text cut: QLabel#title";
        QTest::newRow("a text cut mid-glyph at the window's edge") << Build([](QWidget* w) {
            // The header is wider than the window; its name fits the label.
            auto* header = new QWidget(w);
            header->setGeometry(0, 100, 500, 50);
            fitted(header, "name", QStringLiteral("演示顾问演示顾问"), 320, 10);
        }) << "text cut at the edge of its window";
        QTest::newRow("a cut title running into its content") << Build([](QWidget* w) {
            label(w, "title", kLong, QRect(54, 10, 100, 30));
            label(w, "content", kLong, QRect(154, 10, 191, 30), Qt::AlignRight);
        }) << "texts run into each other (0 px apart): platform::PlainLabel#title";
        QTest::newRow("a title under its status") << Build([](QWidget* w) {
            label(w, "category", kLong, QRect(80, 10, 205, 30));
            label(w, "status", kLong, QRect(275, 10, 88, 30), Qt::AlignRight);
        }) << "texts run into each other";
        QTest::newRow("a long line cut with \"…\"")
            << Build([](QWidget* w) { label(w, "name", kLong, QRect(95, 10, 265, 30)); })
            << QString();
        QTest::newRow("short texts set side by side") << Build([](QWidget* w) {
            const platform::PlainLabel* amount =
                fitted(w, "amount", QStringLiteral("300.0元"), 15, 10);
            fitted(w, "caption", QStringLiteral("总保费"), amount->geometry().right() + 1, 10);
        }) << QString();
        // A field's hint over a button; and one beside a label's text, over none of it.
        QTest::newRow("a hint over a button") << Build([](QWidget* w) {
            auto* submit = new QPushButton(QStringLiteral("提现"), w);
            submit->setObjectName("submit");
            submit->setGeometry(20, 150, 335, 44);
            hintAt(w, QRect(20, 144, 160, 30));
        })
                                              << "hint over a view: platform::FieldHint#fieldHint "
                                                 "\"只能输入数字\" over QPushButton#submit";
        QTest::newRow("a hint beside a label's text") << Build([](QWidget* w) {
            label(w, "next", QStringLiteral("再次输入支付密码"), QRect(20, 150, 335, 22));
            hintAt(w, QRect(195, 144, 160, 30));
        }) << QString();
        QTest::newRow("cut texts with room between them") << Build([](QWidget* w) {
            label(w, "title", kLong, QRect(54, 10, 92, 30));
            label(w, "content", kLong, QRect(154, 10, 191, 30), Qt::AlignRight);
        }) << QString();
    }
    void seesTheFaultsOfLongTexts() {
        QFETCH(Build, build);
        QFETCH(QString, expected);
        QWidget window;
        window.setObjectName("window");
        window.resize(375, 667);
        build(&window);
        window.show();
        const QStringList findings = testsupport::layoutcheck::findings(&window);
        if (expected.isEmpty()) {
            QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
            return;
        }
        QVERIFY2(findings.size() == 1 && findings.first().startsWith(expected),
                 qPrintable(findings.join(u'\n')));
    }
};

BROKER_TEST_MAIN(TestLayoutCheck)
#include "tst_layoutcheck.moc"
