// The sign-in road's forms as a person types into them: a paste longer than a field's limit is
// refused whole, the keyboard bar sits at the bottom of the window without covering the field
// being edited, the phone binding's font sizes, and the new-user profile's lift while the
// invitation code is typed.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "account/AccountScenes.h"
#include "account/AccountTestSupport.h"
#include "account/LoginTestViewController.h"
#include "account/LoginViewController.h"
#include "account/TestPhoneViewController.h"
#include "account/WeChatInfoViewController.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/SceneRegistry.h"
#include "platform/TextField.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/TestEnvironment.h"

using accounttest::Fixture;
using platform::Animation;
using platform::Clock;
using sandbox::DemoAccounts;

namespace {

void paste(QLineEdit* field, const QString& text) {
    field->setFocus();
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(field, QKeySequence::Paste);
}

QRect onWindow(QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

}  // namespace

class TestSignInForms : public QObject {
    Q_OBJECT

private:
    Fixture f;
    platform::NavigationController* nav = nullptr;

    // The sign-in scene, presented as every gate does.
    account::LoginViewController* openLogin() {
        platform::ViewController* scene =
            platform::SceneRegistry::instantiate(QStringLiteral("loginScene"));
        if (!scene || !f.root->presentViewController(scene, false)) {
            return nullptr;
        }
        nav = qobject_cast<platform::NavigationController*>(scene);
        return f.find<account::LoginViewController>();
    }

    // A screen pushed on the sign-in flow's stack.
    template <typename T>
    T* pushOnFlow(T* screen) {
        if (!openLogin()) {
            return nullptr;
        }
        nav->pushViewController(screen, false);
        return screen;
    }

    platform::KeyboardAccessoryBar* shownBar() const {
        for (auto* bar : f.window->findChildren<platform::KeyboardAccessoryBar*>()) {
            if (bar->isVisible()) {
                return bar;
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { account::registerScenes(); }
    void init() {
        f.setUp();
        // Editing needs the focus, which only the active window gives.
        f.window->activateWindow();
        QTRY_VERIFY(f.window->isActiveWindow());
    }
    void cleanup() {
        Animation::setInstant(true);
        f.tearDown();
    }

    // What a paste does to a field: whole when it fits, nothing at all when the result would be
    // longer than the field's limit (11 for a number, 6 for a code).
    void pasteIsRefusedWhole_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        for (const QString screen : {"login", "binding"}) {
            const QByteArray s = screen.toUtf8();
            QTest::newRow((s + ": number that fits").constData()) << screen << "phoneNum"
                                                                  << ""
                                                                  << "13800138000"
                                                                  << "13800138000";
            QTest::newRow((s + ": a dashed number").constData()) << screen << "phoneNum"
                                                                 << ""
                                                                 << "138-0013-8000"
                                                                 << "13800138000";
            QTest::newRow((s + ": a spaced number").constData()) << screen << "phoneNum"
                                                                 << ""
                                                                 << "138 0013 8000"
                                                                 << "13800138000";
            QTest::newRow((s + ": a signed code").constData()) << screen << "codeNum"
                                                               << ""
                                                               << "-123456"
                                                               << "";
            QTest::newRow((s + ": twelve digits").constData()) << screen << "phoneNum"
                                                               << ""
                                                               << "138001380001"
                                                               << "";
            QTest::newRow((s + ": too long after what is there").constData())
                << screen << "phoneNum"
                << "1380"
                << "01380001"
                << "1380";
            QTest::newRow((s + ": code that fits").constData()) << screen << "codeNum"
                                                                << "12"
                                                                << "3456"
                                                                << "123456";
            QTest::newRow((s + ": seven-digit code").constData()) << screen << "codeNum"
                                                                  << ""
                                                                  << "1234567"
                                                                  << "";
        }
    }
    void pasteIsRefusedWhole() {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        if (screen == "login") {
            QVERIFY(openLogin());
        } else {
            QVERIFY(pushOnFlow(new account::TestPhoneViewController));
        }
        auto* edit = f.find<QLineEdit>(field);
        QVERIFY(edit);
        Fixture::type(edit, before);
        edit->end(false);
        paste(edit, pasted);
        QCOMPARE(edit->text(), after);
    }

    // The field's own rule: typing stops at the limit, a longer paste is refused whole.
    void textFieldLengthLimit() {
        platform::TextField field;
        field.setLengthLimit(4);
        QTest::keyClicks(&field, "abcdef");
        QCOMPARE(field.text(), QString("abcd"));
        field.clear();
        paste(&field, "abcde");
        QCOMPARE(field.text(), QString());
        paste(&field, "abc");
        QCOMPARE(field.text(), QString("abc"));
        field.setLengthLimit(0);
        paste(&field, "defgh");
        QCOMPARE(field.text(), QString("abcdefgh"));
    }

    // The phone binding's text sizes, in the system font (an installed family).
    void phoneBindingFontSizes() {
        auto* screen = pushOnFlow(new account::TestPhoneViewController);
        QVERIFY(screen);
        const QString family = platform::PlainLabel::systemFontOfSize(14).family();
        const QList<QPair<QString, int>> sizes{{"tipLabel", 12},       {"phoneNum", 14},
                                               {"codeNum", 14},        {"getCodeBtn", 14},
                                               {"nextStepButton", 15}, {"otherLoginButton", 13}};
        for (const auto& [name, size] : sizes) {
            auto* widget = screen->findChild<QWidget*>(name);
            QVERIFY2(widget, qPrintable(name));
            QCOMPARE(widget->font().pixelSize(), size);
            QCOMPARE(widget->font().family(), family);
        }
    }

    // The keyboard bar sits at the bottom of the window, clear of the sign-in screen's fields
    // and its tip line.
    void keyboardBarAtTheBottom_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("phone") << "phoneNum";
        QTest::newRow("code") << "codeNum";
    }
    void keyboardBarAtTheBottom() {
        QFETCH(QString, field);
        QVERIFY(openLogin());
        auto* edit = f.find<QLineEdit>(field);
        edit->setFocus();
        platform::KeyboardAccessoryBar* bar = shownBar();
        QVERIFY(bar);
        QCOMPARE(bar->geometry(),
                 QRect(0, f.window->height() - platform::KeyboardAccessoryBar::Height,
                       f.window->width(), platform::KeyboardAccessoryBar::Height));
        for (const char* name : {"phoneNum", "codeNum", "tips"}) {
            auto* widget = f.find<QWidget>(name);
            QVERIFY2(!bar->geometry().intersects(onWindow(widget)), name);
        }
        // A screen reader names the bar in the screen's language, as its button.
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name),
                 QStringLiteral("键盘工具栏"));
        QCOMPARE(QAccessible::queryAccessibleInterface(bar->doneButton())->text(QAccessible::Name),
                 QStringLiteral("完成"));
        Fixture::tap(bar->doneButton());
        QVERIFY(!edit->hasFocus());
        QVERIFY(!shownBar());
    }

    // A field low on the window gets the bar right above it, and a form that moves while the
    // field edits takes the bar along.
    void keyboardBarNeverCoversTheField() {
        QWidget window;
        window.resize(375, 667);
        window.show();
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        auto* form = new QWidget(&window);
        form->setGeometry(0, 0, 375, 667);
        auto* bar = new platform::KeyboardAccessoryBar(form);
        auto* low = new platform::TextField(form);
        low->setGeometry(20, 640, 300, 20);
        low->setInputAccessoryView(bar);
        form->show();
        low->setFocus();
        QVERIFY(low->hasFocus());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry(), QRect(0, 640 - 45, 375, 45));
        form->move(0, -300);  // the form lifts: the field is clear of the bottom now
        QCOMPARE(bar->geometry(), QRect(0, 667 - 45, 375, 45));
        QVERIFY(!bar->geometry().intersects(onWindow(low)));
    }

    // While the invitation code is typed the form moves up 128 (from y 64 to y -64 on the
    // phone) in 0.3 s, and back down when the typing ends; the bar never covers the field.
    void profileLiftsForTheInvitationCode() {
        auto* form = new account::WeChatInfoViewController;
        form->setWeChatLogin(false);
        form->setPhoneNumberStr("13712345678");
        form->setCodeNumberStr(DemoAccounts::kDemoCode);
        QVERIFY(pushOnFlow(form));
        Animation::setInstant(false);
        const int home = form->y();
        auto* invite = form->findChild<QLineEdit*>("inviteCodeField");
        invite->setFocus();
        Clock::advance(150);
        QVERIFY(form->y() < home && form->y() > home - 128);
        Clock::advance(170);  // to the frame after 0.3 s
        QCOMPARE(form->y(), home - 128);
        QCOMPARE(form->x(), 0);
        platform::KeyboardAccessoryBar* bar = shownBar();
        QVERIFY(bar);
        QVERIFY(!bar->geometry().intersects(onWindow(invite)));

        Fixture::tap(bar->doneButton());
        Clock::advance(320);
        QCOMPARE(form->y(), home);

        // The nickname does not move the form.
        form->findChild<QLineEdit*>("nickNameField")->setFocus();
        Clock::advance(320);
        QCOMPARE(form->y(), home);
    }
};

BROKER_TEST_MAIN(TestSignInForms)
#include "tst_signinforms.moc"
