#include "account/AccountForm.h"

#include <QPushButton>

#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "ui/WindowLoading.h"
#include "ui/web/webViewController.h"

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
    core::Session::shared().webPageMode = QStringLiteral("home");
    auto* page = new ui::webViewController;
    page->setTitle(QStringLiteral("法律条款"));
    screen->navigationItem()->setBackBarButtonTitle(QStringLiteral("返回"));
    nav->pushViewController(page, true);
}

QString maskedMobile(const QString& mobile) {
    QString shown = mobile;
    if (shown.size() >= 7) {
        shown.replace(3, 4, QStringLiteral("****"));
    }
    return shown;
}

}  // namespace account::form
