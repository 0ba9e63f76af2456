#include "account/AccountForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <QPushButton>

#include "core/Global.h"
#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "ui/WindowLoading.h"
#include "ui/web/WebModuleLoader.h"

namespace account::form {

platform::AlertView* alert(const QString& message, platform::AlertViewDelegate* delegate,
                           const QString& title) {
    auto* view = new platform::AlertView(title, message, delegate, kOk);
    view->show();
    return view;
}

platform::TextField* field(QWidget* parent, const QString& name, const QString& placeholder,
                           int maxLength, platform::KeyboardAccessoryBar* bar) {
    auto* edit = new platform::TextField(parent);
    edit->setObjectName(name);
    edit->setPlaceholder(placeholder);
    edit->setTextMargins(43, 0, 0, 0);
    edit->setFixedHeight(50);
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);  // kept when a keyboard type sets its own validator
    }
    if (bar) {
        edit->setInputAccessoryView(bar);
    }
    return edit;
}

void setLeftIcon(QLineEdit* field, const QPixmap& icon) {
    auto* left = new QLabel(field);
    left->setPixmap(icon);
    left->setScaledContents(true);
    left->setGeometry(10, 13, 23, 23);
    left->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& title, quint32 background,
                    int radius) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(name);
    b->setAccessibleName(title);
    b->setFixedHeight(50);
    b->setProperty("radius", radius);
    setBackground(b, platform::PlainLabel::colorFromHex(background));
    return b;
}

void setBackground(QPushButton* button, const QColor& colour) {
    const int radius = button->property("radius").toInt();
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: %2px; }"
                                         "QPushButton:disabled { color: #f0f0f0; }")
                              .arg(colour.name())
                              .arg(radius));
}

void setTitle(QPushButton* button, const QString& title) {
    button->setText(title);
    button->setAccessibleName(title);
}

void fillBackground(QWidget* screen) {
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    screen->setPalette(palette);
}

void endEditing(QWidget* widget) {
    if (QWidget* focus = widget ? widget->window()->focusWidget() : nullptr) {
        focus->clearFocus();
    }
}

bool isWaiting(const ui::WindowLoading& loading) {
    return loading.view() && loading.view()->parentWidget();
}

void openLegalTerms(platform::ViewController* screen) {
    platform::NavigationController* nav = screen ? screen->navigationController() : nullptr;
    if (!nav) {
        return;
    }
    // The web pages' module opens with the first page; without it the terms cannot show.
    platform::ViewController* page =
        ui::WebModuleLoader::webViewController(QStringLiteral("法律条款"));
    if (!page) {
        return;
    }
    core::Session::shared().webPageMode = QStringLiteral("home");
    screen->navigationItem()->setBackBarButtonTitle(QStringLiteral("返回"));
    nav->pushViewController(page, true);
}

bool checkMobile(const QString& mobile, platform::AlertViewDelegate* delegate) {
    if (mobile.isEmpty()) {
        alert(QStringLiteral("请输入手机号码"), delegate);
        return false;
    }
    if (!core::Global::isValidateEmailAndTel(mobile)) {
        alert(QStringLiteral("请输入正确手机号码"), delegate);
        return false;
    }
    return true;
}

bool checkCode(const QString& typed, const QString& hash, platform::AlertViewDelegate* delegate) {
    if (typed.isEmpty()) {
        alert(QStringLiteral("请输入验证码。"), delegate);
        return false;
    }
    if (hash.isEmpty() || core::md5Encrypt(typed) != hash) {
        alert(QStringLiteral("请输入正确的验证码。"), delegate, QStringLiteral("验证码错误"));
        return false;
    }
    return true;
}

platform::AlertView* deliveryChoice(platform::AlertViewDelegate* delegate, int tag) {
    auto* choice = new platform::AlertView(
        QStringLiteral("如果您无法收到短信验证码"), QStringLiteral("可以试试语音验证码。"),
        delegate, QStringLiteral("短信获取"), {QStringLiteral("语音获取")});
    choice->setTag(tag);
    choice->show();
    return choice;
}

QString deliveryType(int buttonIndex) {
    return buttonIndex == 1 ? QStringLiteral("voice") : QStringLiteral("sms");
}

QString maskedMobile(const QString& mobile) {
    QString shown = mobile;
    if (shown.size() >= 7) {
        shown.replace(3, 4, QStringLiteral("****"));
    }
    return shown;
}

bool replyCodeIs(const QJsonObject& reply, int code) {
    const QJsonValue value = reply.value(QStringLiteral("code"));
    return value.isDouble() && value.toDouble() == code;
}

}  // namespace account::form
