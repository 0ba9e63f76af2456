// Checked fields under a keyboard: a refused key costs only itself and says so, and a paste
// takes the same rule as typing.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include "WindowInputSupport.h"
#include "platform/Clock.h"
#include "platform/FieldHint.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/PatternTextField.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"

using platform::TextField;
using platform::ViewController;
using testsupport::ScreenFixture;
using windowinput::Form;

namespace {

// A checked field of one kind on a screen of its own, as the screens make them.
TextField* checkedField(ViewController* screen, const QString& kind) {
    using K = TextField::KeyboardType;
    TextField* field = nullptr;
    // A kind that starts with "pattern" but is neither the amount nor the card becomes the
    // six-digit code. In the plain branch below there is no such fallback: an unknown kind would
    // give a field with no rule set.
    if (kind.startsWith(QLatin1String("pattern"))) {
        auto* pattern = new platform::PatternTextField(screen);
        if (kind == QLatin1String("pattern amount")) {  // in yuan, as a withdrawal's
            pattern->setKeyboardType(K::DecimalPad);
            // This is what lets a paste such as "¥1,234.50" in as "1234.50"; the "decimal" kind
            // below leaves it unset and refuses the same text.
            pattern->setHoldsYuan(true);
            // One to nine digits, then an optional point with up to two decimals. "12." matches on
            // purpose, as typing "12.34" key by key passes through it; "12.345" does not match.
            pattern->setPattern(QStringLiteral("^\\d{1,9}(\\.\\d{0,2})?$"));
            pattern->setPatternHint(QStringLiteral("最多九位整数和两位小数"));
        } else if (kind == QLatin1String("pattern card")) {
            // Drops the blanks and line breaks at the ends of a paste. Those inside stay, because
            // the pattern needs one blank between groups of four.
            pattern->setTrimsPaste(true);
            // Describes a finished number of four or five groups, but the field also has to take a
            // beginning of one: the paste cases expect "6222 0210 0100 1234 567" to be kept
            // although its fifth group has three digits.
            pattern->setPattern(QStringLiteral("^(\\d{4} ){3,4}\\d{4}$"));
            pattern->setPatternHint(QStringLiteral("卡号每四位数字空一格"));
        } else {
            pattern->setKeyboardType(K::Number);
            // No pattern hint is set for the code, so a seventh digit is expected to show the
            // digit keyboard's general hint.
            pattern->setPattern(QStringLiteral("^\\d{6}$"));
        }
        field = pattern;
    } else {
        field = new TextField(screen);
        if (kind == QLatin1String("decimal")) {  // in 万, a rate, an area
            // Unlike "yuan", this kind does not say what unit it holds, so a currency sign in a
            // paste is refused instead of left out.
            field->setKeyboardType(K::DecimalPad);
        } else if (kind == QLatin1String("yuan")) {
            field->setKeyboardType(K::DecimalPad);
            field->setHoldsYuan(true);
        } else if (kind == QLatin1String("number")) {
            field->setKeyboardType(K::Number);
            // The limit counts the whole text after an edit: with "12" in the field, a paste of
            // eight digits would make ten and is refused.
            field->setLengthLimit(9);
        } else if (kind == QLatin1String("count")) {
            field->setKeyboardType(K::Number);
            // A count groups thousands, so a blank inside a paste must stand where a thousands
            // separator may; the "number" kind above drops blanks anywhere.
            field->setHoldsCount(true);
        } else if (kind == QLatin1String("phone")) {
            field->setKeyboardType(K::Phone);
            // Eleven counts what is left once separators are dropped: "138-0013 8000" has thirteen
            // characters and still fits.
            field->setLengthLimit(11);
        } else if (kind == QLatin1String("text")) {
            // The keyboard type stays at its default, so the length is the one rule here: letters,
            // "-" and blanks are kept.
            field->setLengthLimit(4);
        }
    }
    field->setObjectName(QStringLiteral("checked"));
    // Nothing else is put on this screen, so the hint has room right under the field, where
    // aRefusedKeyCostsOnlyItself looks for it.
    field->setGeometry(20, 100, 300, 40);
    field->show();
    return field;
}

// What the hint lies over, as a person sees it: the box of a button or a field, the drawn text of
// a label (a label is as wide as its row; its text is not).
QStringList coveredBy(const QWidget* hint, const QWidget* window) {
    // The hint and the widgets may have different parents, for example a pop-up and the screen, so
    // both sides of the comparison are brought to window coordinates.
    const QRect box(hint->mapTo(window, QPoint(0, 0)), hint->size());
    QStringList covered;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // The hint and its own children are skipped, as they would overlap the box by nature. The
        // checked field is not skipped, so a hint lying on its own field is reported too.
        if (!widget->isVisible() || widget == hint || hint->isAncestorOf(widget)) {
            continue;
        }
        // Stays null for widgets that are neither label, button nor line edit, such as plain
        // containers. A null rectangle intersects nothing, so they do not count as covered.
        QRect area;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // The text is as wide as it is drawn, with one pixel to spare, but no wider than the
            // label: 100,000 characters count as one full row and not as a strip running far
            // outside it.
            const QSize text(
                qMin(label->fontMetrics().horizontalAdvance(label->text()) + 1, label->width()),
                label->height());
            // Puts the text box where the alignment draws it: in a label 100 wide, a right-aligned
            // text of 60 takes x 40 to 99, and the 40 pixels before it stay free for the hint. An
            // empty label covers nothing.
            area = label->text().isEmpty()
                       ? QRect()
                       : QStyle::alignedRect(label->layoutDirection(), label->alignment(), text,
                                             label->rect());
        } else if (qobject_cast<const QAbstractButton*>(widget) ||
                   qobject_cast<const QLineEdit*>(widget)) {
            // A button or a field counts with its whole box, even where it shows no text, since a
            // click there belongs to it.
            area = widget->rect();
        }
        // The area is still in the widget's own coordinates here, so it is moved by the widget's
        // place in the window before the comparison.
        if (area.translated(widget->mapTo(window, QPoint(0, 0))).intersects(box)) {
            // A covered widget without a name adds an empty string. The list is then still not
            // empty, so the callers' isEmpty check fails as it should.
            covered << widget->objectName();
        }
    }
    return covered;
}

// Where every named widget stands, and how big it is, on the window.
QMap<QString, QRect> places(const QWidget* window) {
    // Keyed by object name, so of two widgets with the same name just the later one is kept. The
    // layouts compared through this map therefore give their widgets different names.
    QMap<QString, QRect> found;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // A hidden widget is left out altogether, so one that appears or disappears between two
        // calls makes the maps differ as surely as one that moved.
        if (!widget->objectName().isEmpty() && widget->isVisible()) {
            found.insert(widget->objectName(),
                         QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
        }
    }
    // These two names are taken out so that the map holds the layout around the hint, and a map
    // taken while the hint is up can be set beside one taken before it.
    found.remove(QStringLiteral("fieldHint"));
    found.remove(QStringLiteral("fieldHintText"));
    return found;
}

// Hands back the pointer with its own type, so a call can go on with setAlignment or setText
// without a cast. The widget keeps the parent given to its constructor.
template <typename T>
T* named(T* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

// The tests share one way of working: build a screen, open it through m_screen, click the field to
// focus it, then send keys or a paste and compare the text with the hint. Time is virtual, so a
// pause is made by advancing the clock. Two things are followed side by side: the field's own
// shownHint and the FieldHint box that is visible in the window. They must agree.
class FieldRefusalTest : public QObject {
    Q_OBJECT

    ScreenFixture m_screen;

    // A field of the kind on a screen of its own, being typed in.
    TextField* openedField(const QString& kind) {
        // The field is made before the screen opens and clicked afterwards: the click gives it the
        // focus, and the typed keys go to the focused field.
        auto* screen = new ViewController;
        TextField* field = checkedField(screen, kind);
        m_screen.open(screen);
        m_screen.click(field);
        return field;
    }

private Q_SLOTS:
    // Set once before the first field is typed in. From then on a burst ends because a test calls
    // Clock::advance, and no test has to wait.
    void initTestCase() { platform::Clock::useVirtualTime(); }
    // Qt Test calls this after each data row as well, so a row starts without the screen, text or
    // hint of the one before.
    void cleanup() { m_screen.close(); }

    // A refused key costs only itself and says so: the field keeps what it showed before it,
    // the keys typed right after it are refused too ("1e9" never becomes "19"), and a hint at
    // the field says what it takes. "|" is a pause longer than a burst: a key after it is the
    // person's next edit.
    void aRefusedKeyCostsOnlyItself_data() {
        // In the rows below, an empty hint means that none is left at the end; a key may still
        // have been refused on the way, as in "1e|9".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        const QString decimal = QStringLiteral("只能输入数字和一个小数点");
        const QString digits = QStringLiteral("只能输入数字");
        QTest::newRow("decimal: an amount") << "decimal"
                                            << "12.5"
                                            << "12.5"
                                            << "";
        // The first point is taken and the second refused, which leaves "1.2" and not "1.2.".
        QTest::newRow("decimal: a second point") << "decimal"
                                                 << "1.2."
                                                 << "1.2" << decimal;
        // The "9" would be fine alone, but it comes in the same burst as the refused "e". Taking
        // it would turn "1e9" into "19", an amount nobody typed.
        QTest::newRow("decimal: an exponent") << "decimal"
                                              << "1e9"
                                              << "1" << decimal;
        QTest::newRow("decimal: a letter after a text") << "decimal"
                                                        << "3.5a7"
                                                        << "3.5" << decimal;
        // The same keys with a pause: "e" is refused, the clock passes the burst, and "9" then
        // counts as a new edit. It is accepted and takes the hint away, so the hint column is
        // empty.
        QTest::newRow("decimal: a key after a pause") << "decimal"
                                                      << "1e|9"
                                                      << "19"
                                                      << "";
        QTest::newRow("number: a tenth digit") << "number"
                                               << "1234567890"
                                               << "123456789"
                                               << "最多输入9位";
        // The point is already refused by the digit keyboard, so "5", "e" and "3" behind it are
        // dropped with the burst and "12" remains.
        QTest::newRow("number: a point") << "number"
                                         << "12.5e3"
                                         << "12" << digits;
        // Typed keys after a refused letter are lost even if they are digits, so the result is the
        // "138" from before the "a".
        QTest::newRow("phone: a letter") << "phone"
                                         << "138a-0013 8000"
                                         << "138" << digits;
        QTest::newRow("phone: the number") << "phone"
                                           << "13800138000"
                                           << "13800138000"
                                           << "";
        QTest::newRow("text: past its limit") << "text"
                                              << "abcdef"
                                              << "abcd"
                                              << "最多输入4个字";
        // The blank at the end is kept: a plain text field does not trim what is typed.
        QTest::newRow("text: no limit reached") << "text"
                                                << "a-1 "
                                                << "a-1 "
                                                << "";
        // "12.34" still matches the pattern and "12.345" does not, so the last key alone is
        // refused, with the pattern's own hint.
        QTest::newRow("pattern: a third decimal") << "pattern amount"
                                                  << "12.345"
                                                  << "12.34"
                                                  << "最多九位整数和两位小数";
        QTest::newRow("pattern: a tenth digit") << "pattern amount"
                                                << "1234567890"
                                                << "123456789"
                                                << "最多九位整数和两位小数";
        // Here the keyboard's hint is expected, not the pattern's: "e" is a character that a
        // decimal field takes nowhere, whereas a third decimal is a matter of the pattern.
        QTest::newRow("pattern: an exponent") << "pattern amount"
                                              << "1e9"
                                              << "1" << decimal;
        // The pattern refuses the seventh digit, but this kind has no pattern hint, so the text is
        // that of the digit keyboard.
        QTest::newRow("pattern: a seventh digit") << "pattern code"
                                                  << "1234567"
                                                  << "123456" << digits;
    }
    void aRefusedKeyCostsOnlyItself() {
        QFETCH(QString, kind);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        // Built here and not through openedField so that the spy already listens when the click
        // arrives; a refusal caused by focusing alone would be counted.
        auto* screen = new ViewController;
        TextField* field = checkedField(screen, kind);
        m_screen.open(screen);
        QSignalSpy refused(field, &TextField::typingRefused);
        m_screen.click(field);
        // Keys without "|" form one burst. The clock is advanced after the last burst too, so the
        // hint compared below has to outlast the burst that caused it.
        for (const QString& burst : keys.split(QLatin1Char('|'))) {
            m_screen.typeKeys(burst);
            platform::Clock::advance(TextField::BurstMs + 1);
        }
        QCOMPARE(field->text(), text);
        QCOMPARE(field->shownHint(), hint);
        // A refusal must have been signalled wherever a hint is expected. The row with "|" is the
        // exception: its hint is gone again, yet the signal must have come.
        QCOMPARE(refused.isEmpty(), hint.isEmpty() && !keys.contains(QLatin1Char('|')));
        auto* box = m_screen.visible<platform::FieldHint>();
        // The box must be visible exactly when a hint is expected, so a box left standing with an
        // old text is noticed as well.
        QCOMPARE(box != nullptr, !hint.isEmpty());
        if (box) {
            // Read as a person reads it: a dark box with the text, right under the field, and
            // the field's description for a screen reader.
            QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), hint);
            QCOMPARE(field->accessibleDescription(), hint);
            // Both points are in window coordinates, and QPoint(0, height) is the first row below
            // the field. With the field's top at 100 and a height of 40, the box starts at 140
            // plus the gap.
            QCOMPARE(box->mapTo(m_screen.window, QPoint(0, 0)).y(),
                     field->mapTo(m_screen.window, QPoint(0, field->height())).y() +
                         platform::FieldHint::kGap);
            // Checked on what is really drawn: lightness runs from 0 to 255, so below 80 is dark,
            // and the text has to come out close to white.
            QVERIFY(testsupport::drawn::background(box).lightness() < 80);
            QVERIFY(testsupport::drawn::near(testsupport::drawn::ink(box), Qt::white, 60));
        }
    }

    // Hundreds of refused characters in one turn of the event loop (an input method committing
    // them one by one): the field keeps its text, the hint says why under the field and follows
    // it when the form moves, and the next accepted key after a pause takes it away.
    void aRefusedBurstInOneTurnKeepsTheHint() {
        TextField* field = openedField(QStringLiteral("decimal"));
        m_screen.typeKeys(QStringLiteral("12"));
        // Attached after "12" is typed, so it counts nothing but the commits that follow.
        QSignalSpy refused(field, &TextField::typingRefused);
        // sendEvent delivers each commit directly, without going back to the event loop in
        // between. Whatever the field would put off to a later turn cannot help it here.
        for (int i = 0; i < 300; ++i) {
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("长"));
            QCoreApplication::sendEvent(field, &commit);
        }
        // One signal for each refused commit: the burst rule must not swallow the later ones.
        QCOMPARE(refused.size(), 300);
        const QString hint = QStringLiteral("只能输入数字和一个小数点");
        QCOMPARE(field->text(), QStringLiteral("12"));
        QCOMPARE(field->shownHint(), hint);
        QCOMPARE(field->accessibleDescription(), hint);
        auto* box = m_screen.visible<platform::FieldHint>();
        QVERIFY(box);
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), hint);
        // Computed anew at each call from the field's present place, so the same expression serves
        // before and after the move.
        const auto under = [&] {
            return field->mapTo(m_screen.window, QPoint(0, field->height())).y() +
                   platform::FieldHint::kGap;
        };
        QCOMPARE(box->mapTo(m_screen.window, QPoint(0, 0)).y(), under());
        // No event loop turn is given between the move and the check, so the hint has to follow
        // the 60 pixels at once.
        field->move(field->x(), field->y() + 60);
        QCOMPARE(box->mapTo(m_screen.window, QPoint(0, 0)).y(), under());
        QVERIFY(testsupport::drawn::near(testsupport::drawn::ink(box), Qt::white, 60));

        // Without this pause the "3" would still belong to the refused burst and the text would
        // stay "12".
        platform::Clock::advance(TextField::BurstMs + 1);
        m_screen.typeKeys(QStringLiteral("3"));
        QCOMPARE(field->text(), QStringLiteral("123"));
        QVERIFY(field->shownHint().isEmpty());
        QVERIFY(!m_screen.visible<platform::FieldHint>());
    }

    // The refusal ends at the person's next edit, and so does the hint; a key that changes
    // nothing (Shift on its own) does not end it.
    void aRefusalEndsAtTheNextEdit_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");  // after "7" is typed
        QTest::addColumn<bool>("hintStays");
        // Backspace turns "12" into "1", and the "7" is accepted behind it.
        QTest::newRow("backspace") << "backspace"
                                   << "17" << false;
        // The caret stands before the "1" after Home, so the "7" goes in front: "712".
        QTest::newRow("caret moved") << "home"
                                     << "712" << false;
        QTest::newRow("a click") << "click"
                                 << "127" << false;
        // Shift changes neither text nor caret, so the refusal goes on: the "7" is refused with
        // it, the text stays "12" and the hint stays up.
        QTest::newRow("shift alone") << "shift"
                                     << "12" << true;
        QTest::newRow("editing ends") << "tab"
                                      << "127" << false;
    }
    void aRefusalEndsAtTheNextEdit() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(bool, hintStays);
        Form form;
        form.amount->setKeyboardType(TextField::KeyboardType::DecimalPad);
        form.ended = 0;
        // The two null arguments drop every connection of this signal, so nothing that was hooked
        // up to it runs when Tab ends the editing.
        QObject::disconnect(form.amount, &TextField::editingDidEnd, nullptr, nullptr);
        m_screen.open(form.screen);
        m_screen.click(form.amount);
        // The "e" is refused and leaves "12" with the hint up. The clock is not advanced anywhere
        // in this test, so it must be the edit and not the passing of time that ends the refusal.
        m_screen.typeKeys(QStringLiteral("12e"));
        QCOMPARE(form.amount->shownHint(), QStringLiteral("只能输入数字和一个小数点"));
        if (how == QLatin1String("backspace")) {
            m_screen.press(Qt::Key_Backspace);
        } else if (how == QLatin1String("home")) {
            m_screen.press(Qt::Key_Home);
        } else if (how == QLatin1String("click")) {
            m_screen.click(form.amount);
            // A click puts the caret wherever it lands. Setting it to the end makes the expected
            // "127" independent of that place.
            form.amount->setCursorPosition(2);
        } else if (how == QLatin1String("shift")) {
            m_screen.press(Qt::Key_Shift);
        } else {
            m_screen.press(Qt::Key_Tab);
            // Checked before coming back to the field: the hint has to go when the editing ends,
            // not at the click that starts it again.
            QVERIFY(form.amount->shownHint().isEmpty());
            m_screen.click(form.amount);
            form.amount->setCursorPosition(2);
        }
        // Compared once before the "7" and once after it. The first shows that the edit itself
        // took the hint away, the second that the key changed nothing about that.
        QCOMPARE(form.amount->shownHint().isEmpty(), !hintStays);
        m_screen.typeKeys(QStringLiteral("7"));
        QCOMPARE(form.amount->text(), text);
        QCOMPARE(form.amount->shownHint().isEmpty(), !hintStays);
        QCOMPARE(m_screen.visible<platform::FieldHint>() != nullptr, hintStays);
    }

    // A paste takes the same road as typing, into every checked field: its separators left
    // out, kept whole, or refused whole with the hint; the field keeps what it had.
    void aPasteTakesTheSameRule_data() {
        // "before" is typed key by key, "pasted" then comes from the clipboard, and "text" is the
        // whole content afterwards. For a refused paste it therefore equals "before".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        const QString decimal = QStringLiteral("只能输入数字和一个小数点");
        QTest::newRow("decimal: an amount") << "decimal"
                                            << ""
                                            << "12.50"
                                            << "12.50"
                                            << "";
        QTest::newRow("yuan: separators") << "yuan"
                                          << ""
                                          << "¥1,234.50"
                                          << "1234.50"
                                          << "";
        // "¥" is left out only before an amount in yuan: "¥500,000" into 万 would be 50 亿元.
        for (const char* yuan : {"¥500,000", "¥500", "￥12.5", "¥ 1,234.50"}) {
            // The expected text is worked out from the pasted one: "¥ 1,234.50" loses the sign,
            // then the comma, and trimming takes the blank, which leaves "1234.50". Both the
            // half-width and the full-width sign are covered.
            QTest::addRow("yuan: \"%s\"", yuan)
                << "yuan"
                << "" << QString::fromUtf8(yuan)
                << QString::fromUtf8(yuan).remove(u'¥').remove(u'￥').remove(u',').trimmed() << "";
            // The same texts in a field that does not hold yuan: each is refused and the "12"
            // stays.
            QTest::addRow("decimal: \"%s\"", yuan)
                << "decimal"
                << "12" << QString::fromUtf8(yuan) << "12" << decimal;
        }
        // The sign is left out in front of an amount only. Behind it the paste is refused even
        // though the field holds yuan.
        QTest::newRow("yuan: a sign after the amount") << "yuan"
                                                       << "12"
                                                       << "500¥"
                                                       << "12" << decimal;
        QTest::newRow("decimal: a word") << "decimal"
                                         << "7"
                                         << "1,234.5万"
                                         << "7" << decimal;
        // The rule looks at the text as it would become: "0.5" is fine alone, but after "3." it
        // would make "3.0.5" with two points.
        QTest::newRow("decimal: a second point") << "decimal"
                                                 << "3."
                                                 << "0.5"
                                                 << "3." << decimal;
        // The counterpart: "05" after "3." gives "3.05", so a leading zero in the pasted part is
        // no reason to refuse.
        QTest::newRow("decimal: digits after a point") << "decimal"
                                                       << "3."
                                                       << "05"
                                                       << "3.05"
                                                       << "";
        QTest::newRow("decimal: blanks") << "decimal"
                                         << ""
                                         << " 500 "
                                         << "500"
                                         << "";
        // The sign is not simply dropped like a separator; that would turn a negative amount into
        // a positive one.
        QTest::newRow("decimal: a sign") << "decimal"
                                         << ""
                                         << "-500"
                                         << "" << decimal;
        // Leaving out the blank must not hide the sign behind it, so the "1" stays alone.
        QTest::newRow("decimal: a sign after a blank") << "decimal"
                                                       << "1"
                                                       << " -8.5"
                                                       << "1" << decimal;
        // A comma is left out only where it separates thousands; any other may be a decimal
        // comma, and the amount would be 10 to 1000 times what was meant without it.
        for (const char* grouped : {"1,234.50", "12,345,678", "¥ 1,234", "1,234."}) {
            // Builds the expected text: "¥ 1,234" becomes "¥ 1234" and then "1234". The point at
            // the end of "1,234." is kept, as an amount may be half typed.
            QString kept = QString::fromUtf8(grouped).remove(QLatin1Char(','));
            kept.remove(QStringLiteral("¥ "));
            // A text with "¥" needs the yuan field, since the plain decimal one would refuse it
            // for the sign and the comma would go untested.
            const char* kind = QString::fromUtf8(grouped).contains(u'¥') ? "yuan" : "decimal";
            QTest::addRow("%s: thousands \"%s\"", kind, grouped)
                << kind << "" << QString::fromUtf8(grouped) << kept << "";
        }
        // A comma passes when one to three digits, not starting with zero, stand before the first
        // and exactly three follow each. "1,2345" and "1234,567" have wrong groups, "0,680" starts
        // with zero, "1,234,56" ends short, and "1,234.5,6" has a comma behind the point.
        for (const char* other :
             {"1 000,50", "50,5", "0,68", "1.000,5", "1,00", ",5", "5,", "1,2345", "1234,567",
              "0,680", "1,234,56", "1,234.5,6", "1, 234", "1,,234"}) {
            QTest::addRow("decimal: a comma in \"%s\"", other)
                << "decimal"
                << "12" << QString::fromUtf8(other) << "12" << decimal;
        }
        // A blank is left out of an amount or a count only where it separates thousands, as the
        // comma; one between two numbers ("200 50", a tab between two cells of a sheet, a line
        // break between two rows) would join them. A code or a phone number drops its blanks
        // wherever they stand.
        const QString number = QStringLiteral("只能输入数字");
        // Pasted text and what is kept of it. Line breaks and tabs at the ends go, and inside the
        // no-break, thin and narrow no-break spaces separate thousands just as a plain blank does.
        const QList<std::pair<QString, QString>> thousands{
            {"1 234.50", "1234.50"},
            {"12 345 678", "12345678"},
            {" 500 ", "500"},
            {"500\n", "500"},
            {"\t1 234\r\n", "1234"},
            {"¥ 1 234.5", "1234.5"},
            {"1,234", "1234"},
            {QStringLiteral("1\u00A0234.50"), "1234.50"},
            {QStringLiteral("1\u2009234\u2009567"), "1234567"},
            {QStringLiteral("1\u202F234"), "1234"}};
        // These must be refused whole. Right grouping alone is not enough: "1\t234" has it, but a
        // tab stands between cells, and the wide blank U+3000 is no separator either. Mixing
        // signs, as in "1,234 567", doubling a blank and a leading zero as in "0 500" are refused
        // too.
        const QStringList apart{
            "200 50",    "12 3.5",    "200\t50",    "200\n50",
            "200\r\n50", "1 234,567", "1,234 567",  "1  234",
            "1 23",      "1234 567",  "0 500",      "1 234.5 6",
            "1 234. 5",  "1\t234",    "1 234\t567", QStringLiteral("1\u3000234")};
        for (const QString& kind :
             {QStringLiteral("decimal"), QStringLiteral("yuan"), QStringLiteral("count")}) {
            // A count is a whole number without a currency, so texts with a point or "¥" are
            // skipped for it. They would be refused for that reason and say nothing about blanks;
            // rows of their own follow below.
            const bool count = kind == QLatin1String("count");
            for (const auto& [pasted, kept] : thousands) {
                if (count && (kept.contains(u'.') || pasted.contains(u'¥'))) {
                    continue;
                }
                if (kind == QLatin1String("decimal") && pasted.contains(u'¥')) {
                    // For the decimal field this entry changes sides: its blank is in order, but
                    // the sign is refused, so "12" must stay.
                    QTest::addRow("decimal: a currency sign in \"%s\"", qPrintable(pasted))
                        << kind << "12" << pasted << "12" << decimal;
                    continue;
                }
                QTest::addRow("%s: thousands \"%s\"", qPrintable(kind), qPrintable(pasted))
                    << kind << "" << pasted << kept << "";
            }
            for (const QString& pasted : apart) {
                // Again just the texts whose one flaw is the blank are left for a count, so its
                // refusals prove the blank rule.
                if (count && pasted.contains(u'.')) {
                    continue;
                }
                // "12" is typed first so that a paste which is cut down or joined to it would
                // show. The hint follows the keyboard: digits for a count, digits and a point for
                // the amounts.
                QTest::addRow("%s: a blank in \"%s\"", qPrintable(kind), qPrintable(pasted))
                    << kind << "12" << pasted << "12" << (count ? number : decimal);
            }
        }
        QTest::newRow("count: a sign") << "count"
                                       << ""
                                       << "-5"
                                       << "" << number;
        QTest::newRow("count: a point") << "count"
                                        << ""
                                        << "12.5"
                                        << "" << number;
        // The sign is left out for yuan fields alone; a count of "¥12" makes no sense and is
        // refused.
        QTest::newRow("count: a currency sign") << "count"
                                                << ""
                                                << "¥12"
                                                << "" << number;
        // A plain number has no thousands, so blanks, tabs and line breaks go wherever they stand
        // and the digits are joined. The same text in a count would be refused.
        QTest::newRow("number: blanks between digits") << "number"
                                                       << ""
                                                       << "12 34\t5\n6"
                                                       << "123456"
                                                       << "";
        QTest::newRow("phone: a tab and a line break") << "phone"
                                                       << ""
                                                       << "138\t0013\n8000"
                                                       << "13800138000"
                                                       << "";
        // The blank is judged before the pattern. Joined, "20050" would match the pattern and be
        // taken as a far larger amount, so the hint is that of the decimal keyboard.
        QTest::newRow("pattern: a blank between two amounts") << "pattern amount"
                                                              << ""
                                                              << "200 50"
                                                              << "" << decimal;
        QTest::newRow("pattern: a thousands blank") << "pattern amount"
                                                    << ""
                                                    << "1 234.50"
                                                    << "1234.50"
                                                    << "";
        // The blanks belong to the number here. The field has the text keyboard, so they are not
        // taken for separators, and the pattern requires them.
        QTest::newRow("pattern: a card number") << "pattern card"
                                                << ""
                                                << "6222 0210 0100 1234"
                                                << "6222 0210 0100 1234"
                                                << "";
        // A card number copied as a line of text: the blanks and line breaks at its ends are no
        // part of it; those inside still take the card's rule.
        const QString card = QStringLiteral("卡号每四位数字空一格");
        // The ends may carry blanks, tabs, line breaks, the wide blank or a no-break space. The
        // third text has a short last group and is kept as the beginning of a fifth group.
        const QList<std::pair<QString, QString>> cardLines{
            {"6222 0210 0100 1234\n", "6222 0210 0100 1234"},
            {" 6222 0210 0100 1234", "6222 0210 0100 1234"},
            {"\t6222 0210 0100 1234 567\r\n", "6222 0210 0100 1234 567"},
            {QStringLiteral("\u3000 6222 0210 0100 1234\u00A0"), "6222 0210 0100 1234"}};
        for (const auto& [pasted, kept] : cardLines) {
            QTest::addRow("pattern: a card line \"%s\"", qPrintable(pasted))
                << "pattern card"
                << "" << pasted << kept << "";
        }
        // After trimming, the first has no blanks between its groups, the second a line break
        // inside, the third a doubled blank, the fourth a sixth group and the last dashes. The
        // field stays empty with the card's hint in each case.
        for (const char* other : {" 6222021001001234 ", "6222 0210\n0100 1234", "6222  0210",
                                  "\n6222 0210 0100 1234 5678 9", "6222-0210-0100-1234\n"}) {
            QTest::addRow("pattern: not a card line \"%s\"", other)
                << "pattern card"
                << "" << QString::fromUtf8(other) << "" << card;
        }
        // Neither blank nor comma may be dropped here: "100050" would be a hundred times the
        // amount meant.
        QTest::newRow("pattern: a decimal comma") << "pattern amount"
                                                  << ""
                                                  << "1 000,50"
                                                  << "" << decimal;
        QTest::newRow("pattern: thousands") << "pattern amount"
                                            << ""
                                            << "1,000.50"
                                            << "1000.50"
                                            << "";
        // The hint is the one for digits: the sign is a character this field does not take, and it
        // is not dropped in silence.
        QTest::newRow("number: a sign") << "number"
                                        << ""
                                        << "-500"
                                        << ""
                                        << "只能输入数字";
        QTest::newRow("number: blanks") << "number"
                                        << ""
                                        << " 500 "
                                        << "500"
                                        << "";
        // Dashes are separators in a phone number, as blanks are. The limit of eleven is met after
        // both are left out.
        QTest::newRow("phone: dashes") << "phone"
                                       << ""
                                       << "138-0013 8000"
                                       << "13800138000"
                                       << "";
        QTest::newRow("phone: dashes only") << "phone"
                                            << ""
                                            << "138-0013-8000"
                                            << "13800138000"
                                            << "";
        QTest::newRow("phone: blanks") << "phone"
                                       << ""
                                       << "138 0013 8000"
                                       << "13800138000"
                                       << "";
        // The "+" is no separator, so the whole paste is refused; the country code is not cut off
        // to make the rest fit.
        QTest::newRow("phone: a sign") << "phone"
                                       << ""
                                       << "+86 138-0013-8000"
                                       << ""
                                       << "只能输入数字";
        // Two digits are there already and eight more would make ten, one over the limit. The
        // paste is refused whole, not cut to the seven that fit.
        QTest::newRow("number: too long") << "number"
                                          << "12"
                                          << "12345678"
                                          << "12"
                                          << "最多输入9位";
        QTest::newRow("pattern: an amount") << "pattern amount"
                                            << ""
                                            << "¥1,234.50"
                                            << "1234.50"
                                            << "";
        // Typing the same text keeps "12.34", as the last key alone is refused. A paste is one
        // edit, so nothing of it is kept.
        QTest::newRow("pattern: three decimals") << "pattern amount"
                                                 << ""
                                                 << "12.345"
                                                 << ""
                                                 << "最多九位整数和两位小数";
        QTest::newRow("pattern: a sign") << "pattern amount"
                                         << ""
                                         << " -8.5"
                                         << "" << decimal;
        // The blank goes before the pattern is asked: seven characters are pasted, and the six
        // digits left match it.
        QTest::newRow("pattern: a code") << "pattern code"
                                         << ""
                                         << "123 456"
                                         << "123456"
                                         << "";
    }
    void aPasteTakesTheSameRule() {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        TextField* field = openedField(kind);
        // The earlier text goes in by keys, so it passes the same checks as a person's. An empty
        // string types nothing.
        m_screen.typeKeys(before);
        QApplication::clipboard()->setText(pasted);
        // Pasted with the key and not through a method of the field, so the test takes the way
        // that a keyboard user's paste takes.
        m_screen.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), text);
        QCOMPARE(field->shownHint(), hint);
    }

    // A refused paste costs only itself: the keys typed right after it are the person's own,
    // and the first accepted one takes the hint away.
    void aRefusedPasteCostsOnlyItself_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        // The typed "8.5" has nothing of the refused "-500" before it, which shows that no part of
        // the paste stayed behind.
        QTest::newRow("decimal: a sign") << "decimal"
                                         << "-500"
                                         << "8.5";
        QTest::newRow("number: too long") << "number"
                                          << "1234567890"
                                          << "12";
        // The typed text is the pasted one without its last digit: "1", "1.", "1.2" and "1.23" are
        // each accepted by the pattern.
        QTest::newRow("pattern: three decimals") << "pattern amount"
                                                 << "1.234"
                                                 << "1.23";
    }
    void aRefusedPasteCostsOnlyItself() {
        QFETCH(QString, kind);
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        TextField* field = openedField(kind);
        QSignalSpy refused(field, &TextField::typingRefused);
        QApplication::clipboard()->setText(pasted);
        m_screen.press(Qt::Key_V, Qt::ControlModifier);
        // A refused paste signals once for the whole text, however many characters it has.
        QCOMPARE(refused.count(), 1);
        QVERIFY(!field->shownHint().isEmpty());
        // No pause comes before these keys. After a refused key they would be dropped with the
        // burst; after a refused paste they must be taken from the first one on.
        m_screen.typeKeys(typed);
        QCOMPARE(field->text(), typed);
        QVERIFY(field->shownHint().isEmpty());
        // Still one, so none of the typed keys was refused, not even for a moment.
        QCOMPARE(refused.count(), 1);
    }

    // A text view with a length limit says so too: a key past the limit, or a paste cut to
    // fit, shows "最多输入N个字" at the view, and the next accepted edit takes it away.
    void aFullTextViewSaysWhatItTakes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // An empty "pasted" tells the test to type a sixth character instead, which the limit of
        // five refuses.
        QTest::newRow("a key past the limit") << "12345"
                                              << ""
                                              << "12345";
        // Two characters are there, so three of the six fit. Unlike a text field, which refuses
        // such a paste whole, the view keeps "abc" and shows the hint for what was cut.
        QTest::newRow("a paste cut to fit") << "12"
                                            << "abcdef"
                                            << "12abc";
        QTest::newRow("a paste that fits") << "12"
                                           << "ab"
                                           << "12ab";
    }
    void aFullTextViewSaysWhatItTakes() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        auto* screen = new ViewController;
        auto* view = new platform::TextView(screen);
        view->setGeometry(20, 100, 300, 120);
        view->setLengthLimit(5);
        m_screen.open(screen);
        m_screen.click(view);
        m_screen.typeKeys(typed);
        if (pasted.isEmpty()) {
            m_screen.typeKeys(QStringLiteral("6"));
        } else {
            QApplication::clipboard()->setText(pasted);
            m_screen.press(Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(view->text(), kept);
        // True when something was lost. The extra key gives 5 < 5 + 1, the cut paste 5 < 2 + 6,
        // and the fitting paste 4 < 2 + 2, which is false. qMax stands for the one typed key when
        // nothing is pasted.
        const bool refused = kept.size() < typed.size() + qMax(1, int(pasted.size()));
        QCOMPARE(view->shownHint(), refused ? QStringLiteral("最多输入5个字") : QString());
        QCOMPARE(m_screen.visible<platform::FieldHint>() != nullptr, refused);
        // Backspace is an accepted edit, so it removes the last character and the hint together,
        // with no pause needed before it.
        m_screen.press(Qt::Key_Backspace);
        QCOMPARE(view->text(), kept.chopped(1));
        QVERIFY(view->shownHint().isEmpty());
    }

    // The edit menu's paste is the paste key's: refused whole with the hint, or kept.
    void theEditMenusPasteTakesTheSameRule() {
        TextField* field = openedField(QStringLiteral("decimal"));
        QSignalSpy refused(field, &TextField::typingRefused);
        // The order matters: "1e9" is refused and leaves the field empty, "12" is then kept, and
        // ".5" goes behind it. A paste handled twice would show as "1212" or as a second refusal.
        for (const QString& pasted :
             {QStringLiteral("1e9"), QStringLiteral("12"), QStringLiteral(".5")}) {
            QApplication::clipboard()->setText(pasted);
            // Opens the menu as the menu key does, at the middle of the field, so no mouse press
            // moves the caret between two pastes.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, field->rect().center(),
                                      field->mapToGlobal(field->rect().center()));
            QCoreApplication::sendEvent(field, &menuKey);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // Found by the object name that Qt gives the action, so the test does not depend on
            // the language of the menu.
            auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
            QVERIFY(paste);
            paste->trigger();
            // trigger runs the action without a click on the menu, which therefore stays open. It
            // is closed so that the next round finds its own menu as the active pop-up.
            menu->close();
        }
        QCOMPARE(refused.count(), 1);                     // the "1e9"
        QCOMPARE(field->text(), QStringLiteral("12.5"));  // each paste once
        // The hint of the refused "1e9" must have gone with the accepted pastes after it.
        QVERIFY(field->shownHint().isEmpty());
    }

    // The hint covers no control and no text of the field's screen or pop-up: it goes where
    // there is room next to the field (under it in line with its text, under its right end,
    // above, beside), or opens room under it: what lies below moves down and a pop-up grows,
    // until the hint goes; then everything stands where it stood.
    void theHintCoversNothing_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("spot");  // where the box goes: "under", "under right",
                                            // "above", "beside", "room"
        QTest::newRow("nothing around") << "free"
                                        << "1a"
                                        << "under";
        // The next label's text takes the space under the start of the field but ends before its
        // right end, so the box moves there instead of above.
        QTest::newRow("a label's text under its start") << "label under"
                                                        << "1a"
                                                        << "under right";
        // A spoilt answer's text of 100,000 characters fills its row: measured only as far as
        // it reaches, drawn whole (clipped) or cut with "…".
        QTest::newRow("a long text under it") << "long label under"
                                              << "1a"
                                              << "above";
        QTest::newRow("a long text under it, cut") << "long cut label under"
                                                   << "1a"
                                                   << "above";
        // The other field is as wide as the checked one and counts with its whole box, so both
        // places under it are taken and the hint goes above.
        QTest::newRow("a field under it") << "field under"
                                          << "1a"
                                          << "above";
        QTest::newRow("a right-aligned value in a row") << "row"
                                                        << "1a"
                                                        << "under right";
        // The title's text blocks the place above and the button the one below, so the last resort
        // is left: what lies below has to move down.
        QTest::newRow("a title above, a button under") << "crowded"
                                                       << "1a"
                                                       << "room";
        QTest::newRow("a pop-up") << "pop-up"
                                  << "1a"
                                  << "room";
        // The pattern allows two digits, so the third brings up the long pattern hint. The pop-up
        // has to open more room than for the short keyboard hint.
        QTest::newRow("a pop-up, a hint of two lines") << "pop-up"
                                                       << "123"
                                                       << "room";
    }
    void theHintCoversNothing() {
        QFETCH(QString, layout);
        QFETCH(QString, typed);
        QFETCH(QString, spot);
        // The layouts below are laid out for a screen this wide; most frames are reckoned from it
        // so that they reach from margin to margin.
        const int w = 375;
        auto* screen = new ViewController;
        screen->setObjectName(QStringLiteral("screen"));
        QWidget* parent = screen;
        // Ends at y 140. The layouts put their next widget at 150 or 152, which leaves 10 or 12
        // pixels, or beside the field.
        QRect fieldFrame(20, 100, w - 40, 40);
        QWidget* popUp = nullptr;
        if (layout == QLatin1String("pop-up")) {
            // As the password pop-up: a title, the field, two buttons under it.
            auto* box = new QWidget;
            popUp = box;
            box->setObjectName(QStringLiteral("box"));
            box->setGeometry((w - 300) / 2, 150, 300, 200);
            named(new QLabel(QStringLiteral("请输入支付密码"), box), "title",
                  QRect(10, 25, 280, 21))
                ->setAlignment(Qt::AlignCenter);
            named(new QPushButton(QStringLiteral("取消"), box), "cancel", QRect(10, 136, 135, 35));
            named(new QPushButton(QStringLiteral("确定"), box), "ensure", QRect(155, 136, 135, 35));
            parent = box;
            // In the pop-up's own coordinates. The field ends at y 116 and the buttons start at
            // 136, so 20 pixels lie between them.
            fieldFrame = QRect(10, 71, 280, 45);
        } else if (layout == QLatin1String("label under")) {
            named(new QLabel(QStringLiteral("再次输入支付密码"), screen), "next",
                  QRect(20, 152, w - 40, 22));
        } else if (layout == QLatin1String("long label under")) {
            // A plain QLabel draws as much of the text as its row holds and clips the rest;
            // coveredBy therefore counts the full row.
            named(new QLabel(QString(100000, QChar(0x957f)), screen), "next",
                  QRect(20, 152, w - 40, 22));
        } else if (layout == QLatin1String("long cut label under")) {
            // The same text in a label that shortens it. The place chosen for the hint must not
            // depend on how the text is made to fit.
            named(new platform::PlainLabel(QString(100000, QChar(0x957f)), screen), "next",
                  QRect(20, 152, w - 40, 22));
        } else if (layout == QLatin1String("field under")) {
            named(new TextField(screen), "other", QRect(20, 150, w - 40, 40));
        } else if (layout == QLatin1String("row")) {
            named(new QLabel(QStringLiteral("建筑面积"), screen), "title", QRect(15, 100, 90, 40));
            named(new QLabel(QStringLiteral("房产性质"), screen), "nextTitle",
                  QRect(15, 141, 90, 40));
            // The field spans x 192 to 341 while the next row's title ends at 104, so the space
            // under the field's right end is free.
            fieldFrame = QRect(w - 183, 100, 150, 40);
        } else if (layout == QLatin1String("crowded")) {
            named(new QLabel(QStringLiteral("可提现金额（元）"), screen), "title",
                  QRect(20, 66, w - 40, 30))
                ->setAlignment(Qt::AlignCenter);
            // Starts 10 pixels below the field and is as wide, which leaves no place under it.
            named(new QPushButton(QStringLiteral("提现"), screen), "submit",
                  QRect(20, 150, w - 40, 44));
            named(new QLabel(QStringLiteral("说明"), screen), "footnote", QRect(20, 300, 100, 20));
        }
        auto* field = new platform::PatternTextField(parent);
        field->setKeyboardType(TextField::KeyboardType::DecimalPad);
        // Zero digits are allowed, so that Backspace after "1a" may empty the field and still
        // count as an accepted edit.
        field->setPattern(QStringLiteral("^\\d{0,2}$"));
        // Long on purpose: it does not fit on one line, which the row with "123" needs. The rows
        // with "1a" show the short keyboard hint instead.
        field->setPatternHint(
            QStringLiteral("最多两位整数，不能输入小数、负数、万元单位或者千位分隔符"));
        field->setObjectName(QStringLiteral("checked"));
        field->setGeometry(fieldFrame);
        if (layout == QLatin1String("row")) {
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        m_screen.open(screen);
        if (popUp) {
            // Added after the screen has opened, so the pop-up lies over it in the same window and
            // its widgets are found from there too.
            m_screen.window->addOverlay(popUp, platform::OverlayKind::Sheet);
        }
        // Taken before the click, so that nothing which typing or the hint moves can slip into the
        // layout to be restored.
        const QMap<QString, QRect> before = places(m_screen.window);
        m_screen.click(field);
        m_screen.typeKeys(typed);
        auto* hint = m_screen.visible<platform::FieldHint>();
        QVERIFY(hint);
        QVERIFY(!field->shownHint().isEmpty());
        const QRect box(hint->mapTo(m_screen.window, QPoint(0, 0)), hint->size());
        const QRect at(field->mapTo(m_screen.window, QPoint(0, 0)), field->size());
        QVERIFY2(coveredBy(hint, m_screen.window).isEmpty(),
                 qPrintable(coveredBy(hint, m_screen.window).join(u' ')));
        // Room may be opened in the rows that expect it and in no other: where a free place
        // exists, nothing on the screen may move.
        QCOMPARE(hint->openedRoom() > 0, spot == QLatin1String("room"));
        if (spot == QLatin1String("under") || spot == QLatin1String("room")) {
            // QRect::bottom is the last row inside, so one is added: a field from 100 with a
            // height of 40 has its bottom at 139, and the box starts at 140 plus the gap.
            QCOMPARE(box.top(), at.bottom() + 1 + platform::FieldHint::kGap);
        } else if (spot == QLatin1String("under right")) {
            QCOMPARE(box.top(), at.bottom() + 1 + platform::FieldHint::kGap);
            QCOMPARE(box.right(), at.right());
        } else if (spot == QLatin1String("above")) {
            // The mirror image of the case below the field: with the field's top at 100 the box
            // ends at 99 less the gap.
            QCOMPARE(box.bottom(), at.top() - 1 - platform::FieldHint::kGap);
        }
        if (parent != screen) {
            // Inside its pop-up, which grew by the room.
            QVERIFY(
                QRect(parent->mapTo(m_screen.window, QPoint(0, 0)), parent->size()).contains(box));
            // The pop-up was made 200 high and must have grown by the opened room exactly, neither
            // more nor less.
            QCOMPARE(parent->height(), 200 + hint->openedRoom());
        }
        // The hint goes at the next accepted key, and everything is back.
        m_screen.press(Qt::Key_Backspace);
        // Backspace leaves an accepted text in both cases, nothing after "1a" and "1" after "123",
        // so the hint goes and the room closes with it.
        QVERIFY(field->shownHint().isEmpty());
        QCOMPARE(places(m_screen.window), before);
    }

    // A field at the window's foot, as a chat's, under a list its messages fill: no room opens
    // under it past the window's edge; the hint stands whole inside the window, right above the
    // field (above the keyboard bar when that stands over the field), never over the field.
    void theHintStaysInTheWindow_data() {
        QTest::addColumn<bool>("messages");
        QTest::addColumn<bool>("keyboardBar");
        // With nothing around the field, the window's edge alone forces the hint above it.
        QTest::newRow("an empty chat") << false << false;
        QTest::newRow("a chat its messages fill") << true << false;
        QTest::newRow("a form's field, the keyboard bar over it") << true << true;
    }
    void theHintStaysInTheWindow() {
        QFETCH(bool, messages);
        QFETCH(bool, keyboardBar);
        auto* screen = new ViewController;
        if (messages) {
            // Long messages, as wide as the list.
            for (int y = 64; y + 30 <= 620; y += 34) {
                // Rows 30 high at a step of 34, from y 64 to 574. The last ends at 604, which is
                // 20 pixels above the field.
                named(
                    new QLabel(QStringLiteral("这笔贷款的利率和期限怎么算？").repeated(3), screen),
                    "message", QRect(15, y, 345, 30));
            }
        }
        // Ends at y 658, so 9 pixels are left to the window's foot at 667.
        auto* field = named(new TextField(screen), "checked", QRect(10, 624, 290, 34));
        field->setLengthLimit(4);
        platform::KeyboardAccessoryBar* bar = nullptr;
        if (keyboardBar) {
            bar = new platform::KeyboardAccessoryBar(screen);
            // The bar is tied to the field as its accessory, so it comes up when the field is
            // clicked and the hint has to reckon with it.
            field->setInputAccessoryView(bar);
        }
        m_screen.open(screen);
        // The frames above are reckoned for this height. In a taller window there would be space
        // under the field and the test would prove nothing.
        QCOMPARE(m_screen.window->height(), 667);
        m_screen.click(field);
        // The fifth letter passes the limit of four and brings up the hint.
        m_screen.typeKeys(QStringLiteral("abcde"));
        QCOMPARE(field->text(), QStringLiteral("abcd"));
        auto* hint = m_screen.visible<platform::FieldHint>();
        QVERIFY(hint);
        const QRect box(hint->mapTo(m_screen.window, QPoint(0, 0)), hint->size());
        const QRect at(field->mapTo(m_screen.window, QPoint(0, 0)), field->size());
        // The whole box must lie inside the window, not just its top. The message prints place and
        // size, as a bare "false" would not tell which edge was crossed.
        QVERIFY2(m_screen.window->rect().contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                       .arg(box.x())
                                                                       .arg(box.y())
                                                                       .arg(box.width())
                                                                       .arg(box.height())));
        // Room opened here would push the field's surroundings past the window's edge, so none may
        // be opened.
        QCOMPARE(hint->openedRoom(), 0);
        // The hint stands on whichever comes first from above: the bar if there is one, otherwise
        // the field itself.
        const int over = bar ? bar->geometry().top() : at.top();
        QCOMPARE(box.bottom(), over - 1 - platform::FieldHint::kGap);
        QVERIFY(!box.intersects(at));
        // The field must not have been moved up to make space for its hint.
        QCOMPARE(field->geometry(), QRect(10, 624, 290, 34));
    }

    // A field in a block of rows that keeps its own height, the block in another: the room the
    // hint opens under the field grows each block with it, so the row under the field stays
    // whole inside its block and what lies below each block moves down. A click in the middle of
    // the moved row's field and a typed digit land in that field; then everything is back.
    void theHintGrowsTheBlocksItStandsIn() {
        const int w = 375;
        auto* screen = new ViewController;
        // Ends at y 260 on the screen, above the button at 300, and holds the inner block in its
        // upper 100 pixels.
        auto* outer = named(new QWidget(screen), "outer", QRect(0, 60, w, 200));
        auto* inner = named(new QWidget(outer), "inner", QRect(0, 0, w, 100));
        named(new QLabel(QStringLiteral("车抵贷-快批"), inner), "header", QRect(15, 0, 200, 18));
        named(new QLabel(QStringLiteral("贷款金额"), inner), "title", QRect(15, 20, 60, 30));
        // Ends at y 50, while the next row starts at 58. Eight pixels are too few for the hint, so
        // room has to be opened.
        auto* field = named(new TextField(inner), "checked", QRect(78, 20, 150, 30));
        field->setKeyboardType(TextField::KeyboardType::DecimalPad);
        named(new QLabel(QStringLiteral("手续费率"), inner), "rateTitle", QRect(15, 58, 60, 30));
        auto* rate = named(new TextField(inner), "rate", QRect(78, 58, 150, 30));
        rate->setKeyboardType(TextField::KeyboardType::DecimalPad);
        // Lies in the outer block below the inner one, so it moves when the inner block grows, not
        // with the inner block's rows.
        named(new QLabel(QStringLiteral("身份证(最多2张)"), outer), "tail",
              QRect(15, 140, 200, 30));
        named(new QPushButton(QStringLiteral("确认修改"), screen), "submit",
              QRect(20, 300, w - 40, 44));
        m_screen.open(screen);
        // The layout without a hint, used twice: to check how far the lower widgets moved, and at
        // the end that they came back.
        const QMap<QString, QRect> before = places(m_screen.window);

        m_screen.click(field);
        // "5" is kept and "a" refused, so the field has a text of its own by which a digit gone
        // astray could be told.
        m_screen.typeKeys(QStringLiteral("5a"));
        auto* hint = m_screen.visible<platform::FieldHint>();
        QVERIFY(hint);
        const int room = hint->openedRoom();
        QVERIFY(room > 0);
        QVERIFY2(coveredBy(hint, m_screen.window).isEmpty(),
                 qPrintable(coveredBy(hint, m_screen.window).join(u' ')));
        // Both blocks must grow by the same amount. If the outer one kept its height, the grown
        // inner block would push the tail towards its edge.
        QCOMPARE(inner->height(), 100 + room);
        QCOMPARE(outer->height(), 200 + room);
        for (const QWidget* block : {static_cast<QWidget*>(inner), outer}) {
            // Direct children are enough, as each block is checked against its own. Qt clips a
            // child to its parent, so a row pushed past the block's edge would be cut off and out
            // of reach of clicks there.
            for (const QWidget* child :
                 block->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                QVERIFY2(!child->isVisible() || block->rect().contains(child->geometry()),
                         qPrintable(child->objectName()));
            }
        }
        const QMap<QString, QRect> shown = places(m_screen.window);
        for (const char* moved : {"rateTitle", "rate", "tail", "submit"}) {
            // translated keeps the size, so this also checks that the widgets were moved down and
            // not stretched.
            QCOMPARE(shown.value(QString::fromLatin1(moved)),
                     before.value(QString::fromLatin1(moved)).translated(0, room));
        }

        // The click falls on the place the row has while the room is open. It ends the editing of
        // the first field, whose hint then goes and lets the row move back up, and the focus must
        // still arrive in this field.
        m_screen.click(rate);
        QCOMPARE(m_screen.focused(), rate);
        m_screen.typeKeys(QStringLiteral("7"));
        QCOMPARE(rate->text(), QStringLiteral("7"));
        // The "7" must not have reached the first field, which would then show "57".
        QCOMPARE(field->text(), QStringLiteral("5"));
        QVERIFY(field->shownHint().isEmpty());
        // Blocks, rows and button are all back in place and size, although it was a click
        // elsewhere and not a key in the field that took the hint away.
        QCOMPARE(places(m_screen.window), before);
    }
};

BROKER_TEST_MAIN(FieldRefusalTest)
#include "tst_fieldrefusal.moc"
