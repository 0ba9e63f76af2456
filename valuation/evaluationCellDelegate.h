#pragma once

#include <QString>

namespace valuation {

class evaluationModel;

// What a valuation record row reports to its list.
class evaluationCellDelegate {
public:
    virtual ~evaluationCellDelegate() = default;
    // The trash button: ask, then delete the record.
    virtual void deleteCellAction(const QString& acode) = 0;
    // "查看订单": the loan order made from the valuation.
    virtual void lookMyOrderInfo(const QString& orderid) = 0;
    // "立即预约": the support chat about the record.
    virtual void contactService(const evaluationModel& model) = 0;
    // "编辑评估": the edit form of a failed record (with photos or by address).
    virtual void pushToViewController(bool hasPhotos, const QString& acode) = 0;
};

}  // namespace valuation
