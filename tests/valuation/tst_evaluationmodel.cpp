/*
 * Checks how JSON becomes valuation records and city lists, without a screen or a server. row()
 * supplies one complete row, and the mapping cases each change a single thing in a copy of it, so
 * a failing case points at one key. fromRow() answers with an optional that is empty for a row it
 * refuses, and fromRows() is checked to drop such rows. The status test sets the field directly,
 * and the city test reads a list, writes it back to JSON and reads it again.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "valuation/evaluationModel.h"
#include "valuation/provinceModel.h"

using valuation::evaluationModel;

class EvaluationModelTest : public QObject {
    Q_OBJECT

    static QJsonObject row() {
        // Holds each key the mapping asks for; a newly required key must be added here or the
        // valid cases fail. Some texts are empty on purpose: present but empty still maps.
        return {{"acode", "PG1"},
                {"status", "6"},
                {"statusname", "已评估"},
                {"ctime", "2026-12-01 10:00"},
                {"address", "北京市朝阳区"},
                {"imgs", QJsonArray{"https://a/1.jpg", "https://a/2.jpg"}},
                {"valuation", "320"},
                {"creditvalue", "210"},
                {"faildremarks", ""},
                {"orderid", ""},
                {"kfurl", "https://kf"},
                {"kefu",
                 QJsonObject{{"dataurl", ""}, {"citycode", "110000"}, {"kf_team_code", "kf_1"}}},
                {"atype", "2"},
                {"cursor", "9"}};
    }

private Q_SLOTS:
    // Every key and every key of "kefu" must be there and not null; numbers become their text.
    void mapping_data() {
        // "status" is the expected text and counts only when "maps" is true; refused rows carry ""
        // as a filler.
        QTest::addColumn<QJsonObject>("input");
        QTest::addColumn<bool>("maps");
        QTest::addColumn<QString>("status");
        QTest::newRow("whole row") << row() << true << "6";
        // Reset to a full row before each case, so changes do not pile up. The test table stores a
        // copy, and later edits leave earlier cases alone.
        QJsonObject r = row();
        r["status"] = 6;
        QTest::newRow("status as number 6") << r << true << "6";
        r = row();
        r["valuation"] = 320.5;
        QTest::newRow("valuation as number") << r << true << "6";
        r = row();
        r.remove("orderid");
        QTest::newRow("no orderid key") << r << false << "";
        r = row();
        // The key is present this time, yet null is refused just as a missing key is.
        r["orderid"] = QJsonValue::Null;
        QTest::newRow("null orderid") << r << false << "";
        r = row();
        // An empty list is a valid value; the two cases after it show that a bare text, or a list
        // of anything but texts, is not.
        r["imgs"] = QJsonArray();
        QTest::newRow("empty imgs") << r << true << "6";
        r = row();
        r["imgs"] = "https://a/1.jpg";
        QTest::newRow("imgs as text") << r << false << "";
        r = row();
        r["imgs"] = QJsonArray{QJsonObject{}};
        QTest::newRow("imgs of objects") << r << false << "";
        r = row();
        // toObject() gives a copy, so the shortened object has to be written back into the row.
        QJsonObject kefu = r["kefu"].toObject();
        kefu.remove("dataurl");
        r["kefu"] = kefu;
        QTest::newRow("kefu without dataurl") << r << false << "";
        r = row();
        r["kefu"] = QJsonValue::Null;
        QTest::newRow("kefu null") << r << false << "";
        r = row();
        // Numbers are turned into text, but a list is not, even with a single text inside.
        r["address"] = QJsonArray{"x"};
        QTest::newRow("address as list") << r << false << "";
        r = row();
        r.remove("cursor");
        QTest::newRow("no cursor") << r << false << "";
    }
    void mapping() {
        QFETCH(QJsonObject, input);
        QFETCH(bool, maps);
        QFETCH(QString, status);
        const std::optional<evaluationModel> model = evaluationModel::fromRow(input);
        QCOMPARE(model.has_value(), maps);
        // Refused rows end here, as there is no model to look into.
        if (!maps) {
            return;
        }
        QCOMPARE(model->status, status);
        QCOMPARE(model->isFinished(), status == "6");
        QCOMPARE(model->kefu.kf_team_code, QStringLiteral("kf_1"));
        // Compares 2 addresses for the whole row and 0 for the one with empty "imgs".
        QCOMPARE(model->imgs.size(), input["imgs"].toArray().size());
        // Only the "valuation as number" case gets here: 320.5 must become "320.5", neither
        // rounded nor padded.
        if (input["valuation"].isDouble()) {
            QCOMPARE(model->valuation, QStringLiteral("320.5"));
        }
    }

    // Rows that do not map are left out, never kept as empty records.
    void rowsSkipTheUnmapped() {
        QJsonObject bad = row();
        bad.remove("kfurl");
        QJsonObject second = row();
        second["acode"] = "PG2";
        // Four elements go in: a good row, one without "kfurl", a plain text and a second good
        // row. Two come out, in their original order.
        const QList<evaluationModel> models =
            evaluationModel::fromRows(QJsonArray{row(), bad, "text", second});
        QCOMPARE(models.size(), 2);
        QCOMPARE(models[0].acode, QStringLiteral("PG1"));
        QCOMPARE(models[1].acode, QStringLiteral("PG2"));
    }

    // "3" and "5" are failures; "6" is finished; the rest run.
    void statusKinds_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("finished");
        QTest::newRow("1") << "1" << false << false;
        QTest::newRow("3") << "3" << true << false;
        QTest::newRow("5") << "5" << true << false;
        QTest::newRow("6") << "6" << false << true;
        QTest::newRow("7") << "7" << false << false;
        // The status is compared as text: "06" equals 6 as a number but does not count as
        // finished.
        QTest::newRow("06") << "06" << false << false;
    }
    void statusKinds() {
        QFETCH(QString, status);
        QFETCH(bool, failed);
        QFETCH(bool, finished);
        // Nothing but the status is set, so both answers must come from it.
        evaluationModel model;
        model.status = status;
        QCOMPARE(model.isFailed(), failed);
        QCOMPARE(model.isFinished(), finished);
    }

    // The city list round-trips through its JSON; elements without their keys are left out.
    void cityListJson() {
        // The first city has a number for its code and one district without a code; the second has
        // no "citylist" and is dropped; the third has an empty one and is kept.
        const QJsonArray list{
            QJsonObject{
                {"citycode", 110000},
                {"cityname", "北京市"},
                {"citylist", QJsonArray{QJsonObject{{"citycode", "110101"}, {"cityname", "东城区"}},
                                        QJsonObject{{"cityname", "无代码"}}}}},
            QJsonObject{{"citycode", "2"}, {"cityname", "乙"}},
            QJsonObject{{"citycode", "3"}, {"cityname", "丙"}, {"citylist", QJsonArray()}}};
        const QList<valuation::provinceModel> cities = valuation::provinceModel::listFromJson(list);
        QCOMPARE(cities.size(), 2);
        QCOMPARE(cities[0].citycode, QStringLiteral("110000"));
        // The rule holds inside a city too: the district without a code goes, while its city and
        // the other district stay.
        QCOMPARE(cities[0].citylist.size(), 1);
        QCOMPARE(cities[0].citylist[0].cityname, QStringLiteral("东城区"));
        // Reading needs the "citylist" key, so writing must put it out even when empty; otherwise
        // 丙 would be lost here and the size would be 1.
        const QList<valuation::provinceModel> back =
            valuation::provinceModel::listFromJson(valuation::provinceModel::listToJson(cities));
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[1].cityname, QStringLiteral("丙"));
    }
};

QTEST_MAIN(EvaluationModelTest)
#include "tst_evaluationmodel.moc"
