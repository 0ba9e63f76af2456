#include "core/BaseModel.h"

#include <QMetaProperty>

namespace core {

void BaseModel::initWithDic(const QVariantMap& dic) {
    for (auto it = dic.cbegin(); it != dic.cend(); ++it) {
        setValue(it.value(), it.key());
    }
}

void BaseModel::initWithDic(const QJsonObject& dic) {
    initWithDic(dic.toVariantMap());
}

void BaseModel::setValue(const QVariant& value, const QString& key) {
    const QMetaObject* meta = modelMetaObject();
    const int index = meta->indexOfProperty(key.toUtf8().constData());
    if (index < 0) {
        setValueForUndefinedKey(value, key);
        return;
    }
    // JSON null arrives as a std::nullptr_t variant: it means "absent", which an invalid
    // variant writes (the property's default value).
    const bool isNull = !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
    const QMetaProperty property = meta->property(index);
    if (isNull) {
        property.writeOnGadget(modelGadget(), QVariant());
        return;
    }
    QVariant converted = value;
    if (!converted.convert(property.metaType())) {
        return;
    }
    property.writeOnGadget(modelGadget(), converted);
}

QVariant BaseModel::valueForKey(const QString& key) const {
    const QMetaObject* meta = modelMetaObject();
    const int index = meta->indexOfProperty(key.toUtf8().constData());
    if (index < 0) {
        return {};
    }
    return meta->property(index).readOnGadget(modelGadget());
}

void BaseModel::setValueForUndefinedKey(const QVariant& value, const QString& key) {
    Q_UNUSED(value);
    Q_UNUSED(key);
}

}  // namespace core
