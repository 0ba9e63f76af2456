#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace core {

// Base of the records filled from the service's dictionaries by property name. A subclass is a
// Q_GADGET whose Q_PROPERTYs are the fields, and overrides modelMetaObject() / modelGadget()
// so the base can reach them:
//
//   class offerModel : public BaseModel {
//       Q_GADGET
//       Q_PROPERTY(QString title MEMBER title)
//   public:
//       const QMetaObject* modelMetaObject() const override { return &staticMetaObject; }
//       void* modelGadget() override { return this; }
//       QString title;
//   };
class BaseModel {
    Q_GADGET
public:
    BaseModel() = default;
    virtual ~BaseModel() = default;
    BaseModel(const BaseModel&) = default;
    BaseModel& operator=(const BaseModel&) = default;

    // initWithDic: every entry goes to the property of exactly that name. A key without a
    // property goes to setValueForUndefinedKey; a null value makes the property absent; a
    // number given for a text property is stored as its decimal text. A value that cannot
    // become the property's type leaves the property as it was.
    void initWithDic(const QVariantMap& dic);
    void initWithDic(const QJsonObject& dic);
    // The strict mode of the same mapping, for records that are only usable whole: every
    // property's key must be present and not null, and every value must become the property's
    // type (a number for a text property still becomes its decimal text). Returns false, and
    // leaves the record as it was, when one of them does not.
    bool initWithDicStrictly(const QJsonObject& dic);

    // setValue:forKey: and valueForKey: by property name.
    void setValue(const QVariant& value, const QString& key);
    QVariant valueForKey(const QString& key) const;
    // Does nothing: unknown keys of a reply are ignored.
    virtual void setValueForUndefinedKey(const QVariant& value, const QString& key);

    // A new record of the class T filled from dic.
    template <class T>
    static T baseModelWithDic(const QVariantMap& dic) {
        T model;
        model.initWithDic(dic);
        return model;
    }
    template <class T>
    static T baseModelWithDic(const QJsonObject& dic) {
        return baseModelWithDic<T>(dic.toVariantMap());
    }

    // One new record of class T per dictionary, in order; an entry that is not a dictionary
    // gives an empty record, so indexes still line up with the input.
    template <class T>
    static QList<T> baseModelByArr(const QVariantList& arr) {
        QList<T> models;
        models.reserve(arr.size());
        for (const QVariant& entry : arr) {
            models.append(baseModelWithDic<T>(entry.toMap()));
        }
        return models;
    }
    template <class T>
    static QList<T> baseModelByArr(const QJsonArray& arr) {
        return baseModelByArr<T>(arr.toVariantList());
    }

protected:
    virtual const QMetaObject* modelMetaObject() const { return &staticMetaObject; }
    virtual void* modelGadget() { return this; }
    const void* modelGadget() const { return const_cast<BaseModel*>(this)->modelGadget(); }
};

}  // namespace core
