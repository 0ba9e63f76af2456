#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The order record of the demo service as "/order2/detail" answers it, and the photos of the
// demo orders.
namespace sandbox::demoorders {

inline constexpr int kDemoPhotoCount = 8;

// A value as text (numbers in their shortest decimal form).
QString orderText(const QJsonObject& o, const char* key);
// An amount in 1/100 yuan as the records keep it ("%.0f").
QString centsText(double cents);
// A new order of product: state "待处理", first step, editable and cancellable.
QJsonObject orderRecord(const QJsonObject& product, const QString& orderid);
// Sets the order's commission ("money") to the product calculation's and each line of its
// breakdown ("show" "moneydetail") to the calculation's line of that title, adding the missing
// ones.
void setCommission(QJsonObject& order, const QJsonObject& commission);
// The served path and the bytes (a small BMP picture of its own colour) of demo photo index.
QString demoPhotoPath(int index);
QByteArray demoPhoto(int index);

}  // namespace sandbox::demoorders
