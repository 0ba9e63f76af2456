#pragma once

#include <QString>

#include "core/BaseModel.h"

namespace core {

// A transfer order the consultant saved on the device (ZHUANTABLE). Every field is text, as
// the transfer detail gave it; formatting for display belongs to the screen.
class saveDetailModel : public BaseModel {
    Q_GADGET
    Q_PROPERTY(QString saveOrderId MEMBER saveOrderId)
    Q_PROPERTY(QString userName MEMBER userName)
    Q_PROPERTY(QString titleStr MEMBER titleStr)
    Q_PROPERTY(QString moneyStr MEMBER moneyStr)
    Q_PROPERTY(QString proStr MEMBER proStr)
    Q_PROPERTY(QString cityStr MEMBER cityStr)
    Q_PROPERTY(QString statusStr MEMBER statusStr)
    Q_PROPERTY(QString timeStr MEMBER timeStr)
    Q_PROPERTY(QString imgStr MEMBER imgStr)
public:
    QString saveOrderId;  // zhuanid, the key
    QString userName;
    QString titleStr;
    QString moneyStr;
    QString proStr;
    QString cityStr;
    QString statusStr;
    QString timeStr;
    QString imgStr;

    bool operator==(const saveDetailModel& other) const;

protected:
    const QMetaObject* modelMetaObject() const override { return &staticMetaObject; }
    void* modelGadget() override { return this; }
};

}  // namespace core
