#pragma once

#include <QString>

#include "core/BaseModel.h"

namespace valuation {

// The customer-service part ("kefu") of a valuation record.
class evaluationKefu : public core::BaseModel {
    Q_GADGET
    Q_PROPERTY(QString dataurl MEMBER dataurl)
    Q_PROPERTY(QString citycode MEMBER citycode)
    Q_PROPERTY(QString kf_team_code MEMBER kf_team_code)
public:
    const QMetaObject* modelMetaObject() const override { return &staticMetaObject; }
    void* modelGadget() override { return this; }

    QString dataurl;
    QString citycode;
    // Empty when the record's city has no group of its own.
    QString kf_team_code;
};

}  // namespace valuation
