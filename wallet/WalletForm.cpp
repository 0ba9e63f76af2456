#include "wallet/WalletForm.h"

#include <cmath>

#include "core/Global.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/Device.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "wallet/YLPasswordTextFiled.h"

namespace wallet::form {

YLPasswordTextFiled* passwordField(QWidget* screen, const QString& name, int y,
                                   platform::KeyboardAccessoryBar* bar) {
    auto* field = new YLPasswordTextFiled(YLPasswordTextFiled::Kind::Form, screen);
    field->setObjectName(name);
    field->setInputAccessoryView(bar);
    field->setGeometry(20, y, platform::Device::screenSize().width() - 40, 45);
    return field;
}

platform::TextField* phoneField(QWidget* screen, int y) {
    const QString phone =
        core::Session::shared().userInfo.value(QStringLiteral("phone")).toString();
    auto* field = ui::form::field(screen, QStringLiteral("phoneNum"), QString(), 0, nullptr);
    field->setText(ui::form::maskedMobile(phone));
    field->setAccessibleName(QStringLiteral("手机号"));
    field->setEnabled(false);
    field->setGeometry(20, y, platform::Device::screenSize().width() - 40, 45);
    return field;
}

void markPayPasswordSet() {
    QJsonObject user = core::Session::shared().userInfo;
    user.insert(QStringLiteral("paypassword"), QStringLiteral("1"));
    core::Session::shared().userInfo = user;
    core::SessionDefaults::setUserInfo(user);
}

bool hasPayPassword() {
    return core::Session::shared().userInfo.value(QStringLiteral("paypassword")).toString() ==
           QLatin1String("1");
}

QString idText(const QJsonValue& id) {
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

QString yuanText(const QJsonValue& fen) {
    double value = 0;
    if (fen.isString()) {
        bool ok = false;
        value = fen.toString().trimmed().toDouble(&ok);
        if (!ok) {
            value = 0;
        }
    } else if (fen.isDouble()) {
        value = fen.toDouble();
    }
    if (!std::isfinite(value)) {
        value = 0;
    }
    return core::Global::countNumAndChangeformat(QString::asprintf("%.2f", value / 100));
}

QString hashed(const QString& digits) {
    return core::md5Encrypt(digits);
}

}  // namespace wallet::form
