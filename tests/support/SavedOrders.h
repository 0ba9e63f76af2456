#pragma once

// Saved transfer orders for the database tests and the database benchmark (header only: the
// benchmark does not link the test support library).
#include <QString>

#include "core/saveDetailModel.h"

namespace testsupport {

// The saved orders' table as the application creates it.
inline constexpr char kZhuanTableCreate[] =
    "CREATE TABLE ZHUANTABLE (id integer PRIMARY KEY autoincrement, zhuanid text, userName "
    "text, titleStr text, moneyStr text, proStr text, cityStr text, statusStr text, timeStr "
    "text, imgStr text)";

// An order with id and title; every other field holds the same demo value.
inline core::saveDetailModel savedOrder(const QString& id,
                                        const QString& title = QStringLiteral("车贷")) {
    core::saveDetailModel m;
    m.saveOrderId = id;
    m.userName = QStringLiteral("张先生");
    m.titleStr = title;
    m.moneyStr = QStringLiteral("150000");
    m.proStr = QStringLiteral("抵押贷");
    m.cityStr = QStringLiteral("上海");
    m.statusStr = QStringLiteral("待接单");
    m.timeStr = QStringLiteral("1469080000000");
    m.imgStr = QStringLiteral("https://img.example.cn/a.png");
    return m;
}

}  // namespace testsupport
