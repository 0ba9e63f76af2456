#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/BaseModel.h"
#include "valuation/evaluationKefu.h"

namespace valuation {

// One valuation request as "/assess/list" gives it. A row is usable only whole: each of its
// fourteen keys and the three of "kefu" must be there and not null, or the row gives no record.
class evaluationModel : public core::BaseModel {
    Q_GADGET
    Q_PROPERTY(QString acode MEMBER acode)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString statusname MEMBER statusname)
    Q_PROPERTY(QString ctime MEMBER ctime)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QStringList imgs MEMBER imgs)
    Q_PROPERTY(QString valuation MEMBER valuation)
    Q_PROPERTY(QString creditvalue MEMBER creditvalue)
    Q_PROPERTY(QString faildremarks MEMBER faildremarks)
    Q_PROPERTY(QString orderid MEMBER orderid)
    Q_PROPERTY(QString kfurl MEMBER kfurl)
    Q_PROPERTY(QString atype MEMBER atype)
    Q_PROPERTY(QString cursor MEMBER cursor)
public:
    const QMetaObject* modelMetaObject() const override { return &staticMetaObject; }
    void* modelGadget() override { return this; }

    // The record of a reply row, or nothing when the row lacks a key or holds null in one.
    static std::optional<evaluationModel> fromRow(const QJsonObject& row);
    // The records of a reply's rows in order; rows that give no record are left out.
    static QList<evaluationModel> fromRows(const QJsonArray& rows);

    // "3" and "5": failed; "6": valued; anything else is still running.
    bool isFailed() const;
    bool isFinished() const;

    QString acode;
    QString status;
    QString statusname;
    QString ctime;
    QString address;
    QStringList imgs;
    QString valuation;
    QString creditvalue;
    QString faildremarks;
    QString orderid;
    QString kfurl;
    evaluationKefu kefu;
    QString atype;
    QString cursor;
};

}  // namespace valuation
