/*
 * Tests how a menu loaded from the service's category array becomes a picker list, and how a
 * picked "category##sub-type" text turns back into keys and ids. Both tests pass the types()
 * fixture through load() before they ask for anything. The text given to the constructor sets the
 * mode: a non-empty one becomes an extra "all" entry, an empty one leaves that entry out. lists()
 * compares the whole picker structure, while choices() runs choose() once per row of
 * choices_data().
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "core/ProductTypeMenu.h"
#include "support/TestEnvironment.h"

using core::ProductTypeMenu;

namespace {

// Two categories with sub-types, one without, one without a name and a stray entry.
QJsonArray types() {
    // The typeid comes as text in one category and as the number 4 in another, so reading it must
    // cope with both. The sub-type under "ghost" has a name of its own, yet it must disappear
    // together with its nameless parent.
    return QJsonArray{
        QJsonObject{{"k", "fangdi"},
                    {"name", "房贷"},
                    {"typeid", "1"},
                    {"subdata",
                     QJsonArray{QJsonObject{{"k", "fd_ez"}, {"name", "二抵"}, {"typeid", "2"}},
                                QJsonObject{{"k", "fd_yz"}, {"name", "一抵"}, {"typeid", "3"}}}}},
        QJsonObject{{"k", "xinyong"}, {"name", "信用贷"}, {"typeid", 4}, {"subdata", QJsonArray{}}},
        QJsonObject{{"k", "ghost"},
                    {"subdata", QJsonArray{QJsonObject{{"k", "g1"}, {"name", "无名"}}}}},
        QJsonValue("not a type"),
    };
}

}  // namespace

class ProductTypeMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The picker's list: "all" first where there is one, a category's own name where it has no
    // sub-types, nothing for a category without a name.
    void lists() {
        ProductTypeMenu market(QStringLiteral("全部业务"));
        market.load(types());
        QCOMPARE(market.productType(),
                 (QJsonArray{QJsonObject{{"全部业务", QJsonArray{"全部业务"}}},
                             QJsonObject{{"房贷", QJsonArray{"全部业务", "二抵", "一抵"}}},
                             QJsonObject{{"信用贷", QJsonArray{"信用贷"}}}}));
        // Braces are needed here: with round brackets the line would declare a function instead of
        // a menu.
        ProductTypeMenu form{QString()};
        form.load(types());
        QCOMPARE(form.productType(), (QJsonArray{QJsonObject{{"房贷", QJsonArray{"二抵", "一抵"}}},
                                                 QJsonObject{{"信用贷", QJsonArray{"信用贷"}}}}));
        // The number 4 of the fixture has to come out as the text "4".
        QCOMPARE(form.nameForLei().value("信用贷"), QString("4"));
        // A second load() replaces what the first one left, so an empty array empties the menu.
        form.load(QJsonArray{});
        QVERIFY(form.isEmpty());
    }

    // The first two columns are the input, the rest the expected fields of the Choice. Their names
    // must match the strings given to QTEST in choices().
    void choices_data() {
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("catbigk");
        QTest::addColumn<QString>("catsmallk");
        QTest::addColumn<QString>("typeId");
        const QString all = QStringLiteral("全部业务");
        QTest::newRow("all / all") << all << "全部业务##全部业务" << true << all << ""
                                   << ""
                                   << "";
        // Picking "all" inside a category keeps the category's key and label but leaves the
        // sub-type key and id empty.
        QTest::newRow("category / all") << all << "房贷##全部业务" << true << "房贷"
                                        << "fangdi"
                                        << ""
                                        << "";
        QTest::newRow("sub-type") << all << "房贷##一抵" << true << "一抵"
                                  << "fangdi"
                                  << "fd_yz"
                                  << "3";
        // The sub-type does not belong to this category, so the choice falls back to the
        // category's "all" entry: the result equals that of the row above the last one.
        QTest::newRow("sub-type of another category") << all << "房贷##信用贷" << true << "房贷"
                                                      << "fangdi"
                                                      << ""
                                                      << "";
        // With no "all" entry to fall back to, the category's first sub-type is taken: 二抵, with
        // key fd_ez and id 2.
        QTest::newRow("form: left-over sub-type") << ""
                                                  << "房贷##信用贷" << true << "二抵"
                                                  << "fangdi"
                                                  << "fd_ez"
                                                  << "2";
        // The fixture gives this category typeid 4, yet typeId stays empty: without a sub-type
        // only catbigk is filled.
        QTest::newRow("form: no sub-types") << ""
                                            << "信用贷##信用贷" << true << "信用贷"
                                            << "xinyong"
                                            << ""
                                            << "";
        // An unknown category still returns its text as the label; only known tells the caller
        // that no key was found.
        QTest::newRow("form: unknown category") << ""
                                                << "车贷##车贷" << false << "车贷"
                                                << ""
                                                << ""
                                                << "";
        QTest::newRow("form: empty picker") << ""
                                            << "" << false << ""
                                            << ""
                                            << ""
                                            << "";
    }

    void choices() {
        QFETCH(QString, all);
        QFETCH(QString, result);
        ProductTypeMenu menu(all);
        menu.load(types());
        const ProductTypeMenu::Choice choice = menu.choose(result);
        QTEST(choice.known, "known");
        QTEST(choice.label, "label");
        QTEST(choice.catbigk, "catbigk");
        QTEST(choice.catsmallk, "catsmallk");
        QTEST(choice.typeId, "typeId");
    }
};

BROKER_TEST_MAIN(ProductTypeMenuTest)
#include "tst_producttypemenu.moc"
