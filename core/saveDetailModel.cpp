/*
 * Compares two saved orders field by field as exact text, so moneyStr "100" and "100.0" make two
 * records differ.
 */
#include "core/saveDetailModel.h"

namespace core {

bool saveDetailModel::operator==(const saveDetailModel& other) const {
    return saveOrderId == other.saveOrderId && userName == other.userName &&
           titleStr == other.titleStr && moneyStr == other.moneyStr && proStr == other.proStr &&
           cityStr == other.cityStr && statusStr == other.statusStr && timeStr == other.timeStr &&
           imgStr == other.imgStr;
}

}  // namespace core
