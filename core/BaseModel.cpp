/*
 * Fills records from dictionaries through Qt's property system, reaching the subclass's fields by
 * way of modelMetaObject() and modelGadget(). The lenient path goes entry by entry through
 * setValue() and skips what does not fit, while the strict path goes property by property and
 * writes only when everything fits.
 */
#include "core/BaseModel.h"

#include <QJsonValue>
#include <QList>
#include <QMetaProperty>
#include <QPair>

namespace core {

void BaseModel::initWithDic(const QVariantMap& dic) {
    // Driven by the dictionary's keys, so a property without an entry keeps its present value.
    for (auto it = dic.cbegin(); it != dic.cend(); ++it) {
        setValue(it.value(), it.key());
    }
}

void BaseModel::initWithDic(const QJsonObject& dic) {
    initWithDic(dic.toVariantMap());
}

bool BaseModel::initWithDicStrictly(const QJsonObject& dic) {
    const QMetaObject* meta = modelMetaObject();
    // Converted values are collected here and written only after the last property has passed, so
    // a failure halfway leaves the record untouched. Keys without a property are not looked at.
    QList<QPair<QMetaProperty, QVariant>> values;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QJsonValue value = dic.value(QString::fromLatin1(property.name()));
        if (value.isUndefined() || value.isNull()) {
            return false;
        }
        QVariant converted = value.toVariant();
        // A text property takes numbers and texts only: a list or an object is no text.
        if (property.metaType().id() == QMetaType::QString && !value.isString() &&
            !value.isDouble()) {
            return false;
        }
        // The number 12 becomes "12" for a text property, while the text "abc" for an integer
        // property fails the whole record.
        if (!converted.convert(property.metaType())) {
            return false;
        }
        values.append({property, converted});
    }
    for (const auto& [property, value] : values) {
        property.writeOnGadget(modelGadget(), value);
    }
    return true;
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
    // There is no check of the source type as in the strict mode, so true given for a text
    // property is stored as "true".
    if (!converted.convert(property.metaType())) {
        return;
    }
    property.writeOnGadget(modelGadget(), converted);
}

QVariant BaseModel::valueForKey(const QString& key) const {
    const QMetaObject* meta = modelMetaObject();
    const int index = meta->indexOfProperty(key.toUtf8().constData());
    // An unknown name gives an invalid variant, which differs from the valid but empty value of an
    // unset text property.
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
