/*
 * Holds the building blocks of the wallet's password forms, together with the helpers that turn
 * service values into text. The signed-in user in core::Session is the shared state:
 * hasPayPassword reads its flag, markPayPasswordSet writes it, and checkPayPassword asks the
 * service and calls markPayPasswordSet when the password is accepted. Widgets made here become
 * children of the screen passed in, so the pointers handed back are not for the caller to delete.
 */
#include "wallet/WalletForm.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/Device.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/Theme.h"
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

namespace {

QLabel* greyLabel(QWidget* screen, const QString& name, const QString& text, int y) {
    auto* label = new QLabel(text, screen);
    label->setObjectName(name);
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kSecondaryText)));
    label->setGeometry(20, y, platform::Device::screenSize().width() - 40, 22);
    return label;
}

}  // namespace

// The four heights are given separately, so each form decides its own spacing; nothing here checks
// that they leave room for one another.
NewPassword newPasswordFields(QWidget* screen, int labelY, int fieldY, int confirmLabelY,
                              int confirmY, platform::KeyboardAccessoryBar* bar) {
    NewPassword pair;
    pair.label = greyLabel(screen, QStringLiteral("newLabel"),
                           QStringLiteral("设置六位数字支付密码"), labelY);
    pair.field = passwordField(screen, QStringLiteral("textFiled"), fieldY, bar);
    pair.field->setAccessibleName(QStringLiteral("新支付密码"));
    pair.confirmLabel = greyLabel(screen, QStringLiteral("confirmLabel"),
                                  QStringLiteral("再次输入支付密码"), confirmLabelY);
    pair.confirm = passwordField(screen, QStringLiteral("comfirtextFiled"), confirmY, bar);
    pair.confirm->setAccessibleName(QStringLiteral("确认支付密码"));
    return pair;
}

void PasswordChecks::setFields(const QList<QLineEdit*>& fields) {
    // A second call replaces the fields of the first, so wipe reaches just the latest ones.
    m_fields.clear();
    for (QLineEdit* field : fields) {
        m_fields << field;
    }
}

bool PasswordChecks::passes(const QString& message) {
    if (message.isEmpty()) {
        return true;
    }
    // ok marks the success alert for the screen that answers both kinds, so it is cleared before
    // the failure alert goes up.
    ok = false;
    ui::form::alert(message, m_screen);
    return false;
}

void PasswordChecks::wipe() {
    for (const QPointer<QLineEdit>& field : m_fields) {
        // The QPointer turns null when its field is destroyed, which lets wipe run while the
        // screen is being torn down.
        if (field) {
            field->clear();
        }
    }
}

platform::TextField* phoneField(QWidget* screen, int y) {
    const QString phone =
        core::Session::shared().userInfo.value(QStringLiteral("phone")).toString();
    auto* field = ui::form::field(screen, QStringLiteral("phoneNum"), QString(), 0, nullptr);
    // The field receives the masked text, so the full number cannot be read back from it.
    field->setText(ui::form::maskedMobile(phone));
    field->setAccessibleName(QStringLiteral("手机号"));
    field->setEnabled(false);
    field->setGeometry(20, y, platform::Device::screenSize().width() - 40, 45);
    return field;
}

void markPayPasswordSet() {
    // The user is copied, changed and put back, then stored, so the session and the stored record
    // carry the same flag.
    QJsonObject user = core::Session::shared().userInfo;
    user.insert(QStringLiteral("paypassword"), QStringLiteral("1"));
    core::Session::shared().userInfo = user;
    core::SessionDefaults::setUserInfo(user);
}

bool hasPayPassword() {
    // Just the text "1" counts: a missing flag or a JSON number reads as an empty text and answers
    // false.
    return core::Session::shared().userInfo.value(QStringLiteral("paypassword")).toString() ==
           QLatin1String("1");
}

void checkPayPassword(QObject* receiver, const QString& digits,
                      std::function<void(PayPasswordCheck)> done) {
    // Taken when the question is asked, to be compared with whoever is signed in when the answer
    // comes.
    const QString userId = core::Session::shared().userId();
    // The callbacks share this one value. It starts as Unchecked, so any ending that is neither a
    // success nor a refusal reports that.
    auto said = std::make_shared<PayPasswordCheck>(PayPasswordCheck::Unchecked);
    // The profile's record need not carry the flag; the check answers for the password itself.
    core::Global::submit(
        QStringLiteral("/wallet/checkpaypasswd"), {{QStringLiteral("passwd"), hashed(digits)}},
        receiver,
        [said, userId](const QJsonValue&) {
            const core::Session& session = core::Session::shared();
            if (!session.isLogin || session.userId() != userId) {
                return;  // signed out (or another signed in) meanwhile
            }
            *said = PayPasswordCheck::Set;
            markPayPasswordSet();
        },
        [said](const core::RequestFailure& failure) {
            // A refusal is an answer about the digits; other failures say nothing about them and
            // leave Unchecked.
            if (failure.kind == core::RequestFailure::Kind::Refused) {
                *said = PayPasswordCheck::NotSet;
            }
        })
        .whenEnded(receiver, [said, done = std::move(done)] { done(*said); });
}

QString idText(const QJsonValue& id) {
    // 42 gives "42", while 4.5, null or a missing value gives "0", since toInteger falls back to 0
    // for anything but a whole number.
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
    // Qt parses texts such as "inf" and "nan" successfully, so ok alone does not keep them out.
    if (!std::isfinite(value)) {
        value = 0;
    }
    // Fen become yuan here: 123456 / 100 is formatted as "1234.56", then grouped to "1,234.56".
    return core::Global::countNumAndChangeformat(QString::asprintf("%.2f", value / 100));
}

QString hashed(const QString& digits) {
    return core::md5Encrypt(digits);
}

}  // namespace wallet::form
