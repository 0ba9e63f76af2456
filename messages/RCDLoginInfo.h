#pragma once

#include <QString>

#include "core/BaseModel.h"

namespace messages {

// The reply of an e-mail sign-in to the group and friend service, as a model filled by key
// (core::BaseModel). One instance for the process; nothing fills or reads it yet.
class RCDLoginInfo : public core::BaseModel {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString token MEMBER token)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString userName MEMBER userName)
    Q_PROPERTY(QString portrait MEMBER portrait)
public:
    static RCDLoginInfo& shareLoginInfo();

    QString code;
    QString token;
    QString userId;
    QString userName;
    QString portrait;

protected:
    const QMetaObject* modelMetaObject() const override { return &staticMetaObject; }
    void* modelGadget() override { return this; }
};

}  // namespace messages
