// The records of the local database and the service's replies: filling by property name and
// the group record's keyed archive.

#include <QDataStream>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "core/BaseModel.h"
#include "core/RCDGroupInfo.h"
#include "core/saveDetailModel.h"
#include "kits/im/RCGroup.h"
#include "support/TestEnvironment.h"

using core::RCDGroupInfo;
using core::saveDetailModel;

// Checks that records fill from JSON by property name and that a group record survives its keyed
// archive. The filling test is driven by rows, where a row gives a dictionary, a key and the
// expected text, and a null QString stands for an absent value. The archive test writes a group
// into a QVariantMap, sends the map through bytes and builds two kinds of record from the result.
// The tests share no state, so they can run in any order.
class TestBaseModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void baseModelFilling_data();
    void baseModelFilling();
    void baseModelByArr();
    void groupInfoArchiveRoundTrip();
};

void TestBaseModel::baseModelFilling_data() {
    QTest::addColumn<QJsonObject>("dic");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");  // null QString: absent

    // The dictionary also carries "orderid", which baseModelFilling uses to show that a key
    // without a matching property is dropped.
    const QJsonObject fields{{"saveOrderId", "8812"}, {"cityStr", "上海"}, {"orderid", "1"}};
    QTest::newRow("named key is set") << fields << "saveOrderId"
                                      << "8812";
    QTest::newRow("second named key is set") << fields << "cityStr"
                                             << "上海";
    QTest::newRow("key not given stays absent") << fields << "titleStr" << QString();
    QTest::newRow("null makes it absent")
        << QJsonObject{{"titleStr", QJsonValue::Null}} << "titleStr" << QString();
    QTest::newRow("number becomes its decimal text")
        << QJsonObject{{"moneyStr", 150000}} << "moneyStr"
        << "150000";
    // The expected word "preset" also steers baseModelFilling: it makes the test set that value
    // first and then require that the object leaves it alone.
    QTest::newRow("object is not text")
        << QJsonObject{{"proStr", QJsonObject{{"a", 1}}}} << "proStr"
        << "preset";
    QTest::newRow("names are case-sensitive")
        << QJsonObject{{"SaveOrderId", "1"}} << "saveOrderId" << QString();
}

void TestBaseModel::baseModelFilling() {
    QFETCH(QJsonObject, dic);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    saveDetailModel model = core::BaseModel::baseModelWithDic<saveDetailModel>(dic);
    if (expected == "preset") {
        // A value that cannot become text leaves what was there.
        model = saveDetailModel();
        model.setValue("preset", key);
        model.initWithDic(dic);
    } else if (dic.value(key).isNull() && dic.contains(key)) {
        // A null replaces a value that was set.
        model.setValue("old", key);
        // Filling a record a second time merges into it: the null clears "old", so the row expects
        // an absent value instead of the earlier text.
        model.initWithDic(dic);
    }
    const QString value = model.valueForKey(key).toString();
    QCOMPARE(value, expected);
    // QString treats null and empty as equal, so the comparison above would accept "" for an
    // absent value. Comparing isNull on both sides tells them apart.
    QCOMPARE(value.isNull(), expected.isNull());
    QVERIFY(!model.valueForKey("orderid").isValid());
}

void TestBaseModel::baseModelByArr() {
    QVERIFY(core::BaseModel::baseModelByArr<saveDetailModel>(QJsonArray()).isEmpty());
    const QJsonArray arr{QJsonObject{{"saveOrderId", "1"}}, "not a dictionary",
                         QJsonObject{{"saveOrderId", "3"}, {"imgStr", "x"}}};
    const QList<saveDetailModel> models = core::BaseModel::baseModelByArr<saveDetailModel>(arr);
    // The plain string in the middle is not dropped but becomes an empty record. Positions
    // therefore match the input: three elements give three records, and "3" stays at index 2.
    QCOMPARE(models.size(), 3);
    QCOMPARE(models.at(0).saveOrderId, QString("1"));
    QVERIFY(models.at(1).saveOrderId.isNull());
    QCOMPARE(models.at(2).saveOrderId, QString("3"));
    QCOMPARE(models.at(2).imgStr, QString("x"));
}

void TestBaseModel::groupInfoArchiveRoundTrip() {
    RCDGroupInfo group;
    group.groupId = "9";
    group.groupName = "上海顾问群";
    group.portraitUri = "https://img.example.cn/g9.png";
    group.number = "12";
    group.maxNumber = "500";
    group.introduce = "交流";
    group.creatorId = "1024";
    group.creatorTime = "2016-07-21";
    group.isJoin = true;

    QVariantMap coder;
    group.encodeWithCoder(coder);
    // QVariantMap sorts its keys, hence the alphabetical list. Of the nine fields set above, four
    // are archived.
    QCOMPARE(coder.keys(), (QStringList{"groupId", "groupName", "number", "portraitUri"}));

    // Through bytes, as an archive on disk would be.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << coder;
    }
    QVariantMap decodedCoder;
    QDataStream in(bytes);
    in >> decodedCoder;

    const RCDGroupInfo back(decodedCoder);
    QCOMPARE(back.groupId, group.groupId);
    QCOMPARE(back.groupName, group.groupName);
    QCOMPARE(back.portraitUri, group.portraitUri);
    QCOMPARE(back.number, group.number);
    // The remaining fields are not in the archive, so they come back as a new record has them: the
    // texts null, and isJoin false although it was true when encoded.
    QVERIFY(back.maxNumber.isNull());
    QVERIFY(back.introduce.isNull());
    QVERIFY(back.creatorId.isNull());
    QVERIFY(back.creatorTime.isNull());
    QVERIFY(!back.isJoin);

    // The kit's own record reads the base part of the same archive.
    const kits::im::RCGroup base(decodedCoder);
    QCOMPARE(base.groupName, group.groupName);
}

BROKER_TEST_MAIN(TestBaseModel)
#include "tst_basemodel.moc"
