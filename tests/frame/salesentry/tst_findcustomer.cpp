/*
 * Drives the find-customer action from search to finished sale with fakes in place of windows,
 * prompts and waiting. The scripted search and the other fakes write to one shared event list, so
 * a test compares the whole order of steps at once. A chosen customer and a yes lead to a new sale
 * whose receipt head is filled; a cancelled search, a disabled sale action or a no stops before
 * that. The table at the end calls the static head builder directly and needs no fixture.
 */
#include "frame/salesentry/CustomerSearch.h"
#include "frame/salesentry/FindCustomerAction.h"
#include "SalesEntryFakes.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QTest>
#include <QVariant>

namespace {

// Answers at once with whatever the test has put in result, and records that it was asked. The
// event is written even when there is no customer to return.
class ScriptedCustomerSearch final : public ICustomerSearch
{
public:
    explicit ScriptedCustomerSearch(Events& events)
        : events_(events)
    {}
    std::optional<CustomerSearchResult> Execute() override
    {
        events_ << QStringLiteral("customer search");
        return result;
    }
    // Empty until a test fills it, and an empty result is what the action gets from a cancelled
    // search.
    std::optional<CustomerSearchResult> result;

private:
    Events& events_;
};

// The balance is spelled KU_SALDO here and ku_saldo in the receipt head table.
CustomerSearchResult creditCustomer()
{
    CustomerSearchResult customer;
    customer.FSelectedCustomerID = 1042;
    customer.memKunde = {{QStringLiteral("KU_SALDO"), 1250.5},
                         {QStringLiteral("TilgjengeligKreditt"), 4749.5}};
    return customer;
}

// Shared by the tests that script an answer, so a changed wording in the action has to be followed
// here only.
const QString question = QStringLiteral("Vil du starte en ny bong med valgt kredittkunde ?");

} // namespace

class TestFindCustomer : public QObject
{
    Q_OBJECT

    struct Fixture : SalesFixture
    {
        ScriptedCustomerSearch search{events};
        QList<int> pauses;
        // Members are built in declaration order, so search and pauses must stand above the action
        // that uses them. The lambda replaces the real wait: it notes the length and returns at
        // once, so the tests do not spend the time.
        FindCustomerAction action{sales, window, search, prompter, [this](int ms) {
                                      events << QStringLiteral("pause");
                                      pauses << ms;
                                  }};
        Fixture()
        {
            // Running actiEkspedere on the fake window only reports a name, so this hook opens the
            // order that the action then expects to find. It can stay unset to play a sale action
            // that opens nothing.
            window.onRun = [this](const QString& name) {
                if (name == QLatin1String("actiEkspedere"))
                    sales.NewOrder(QString(), QString(), false, false, false);
            };
        }
    };

private Q_SLOTS:
    void yesOpensASaleForTheChosenCustomer()
    {
        Fixture f;
        f.search.result = creditCustomer();
        // The answer has to be scripted before the action runs, because the question comes up
        // inside the call.
        f.prompter.expectQuestion(question, true);
        f.action.actiFindCustomerExecute();
        QCOMPARE(f.prompter.problems(), QString());
        // The order matters as much as the content: the sale is run only after the search, and the
        // pause comes only once the new sale exists.
        QCOMPARE(f.events, (Events{QStringLiteral("hide groups"), QStringLiteral("customer search"),
                                   QStringLiteral("hide groups"), QStringLiteral("run actiEkspedere"),
                                   QStringLiteral("hide groups"), QStringLiteral("new sale"),
                                   QStringLiteral("pause")}));
        // One entry means one pause, here of 500 ms; a second wait would make the list longer and
        // fail.
        QCOMPARE(f.pauses, QList<int>{500});
        // The expected head comes from the same function as the real one, so this checks only that
        // the values reach the newest screen. The values themselves are checked by the receiptHead
        // rows.
        QCOMPARE(f.host.Last()->receiptHead, FindCustomerAction::ReceiptHeadFor(creditCustomer()));
    }

    void noNewSaleWithoutAChoiceOrConsent_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("saleEnabled");
        QTest::addColumn<bool>("asked");
        QTest::newRow("search cancelled") << false << true << false;
        // A customer is chosen here, yet no question may come, since a yes could not be carried
        // out while actiEkspedere is disabled.
        QTest::newRow("sales switched off") << true << false << false;
        QTest::newRow("answered no") << true << true << true;
    }
    void noNewSaleWithoutAChoiceOrConsent()
    {
        QFETCH(bool, chosen);
        QFETCH(bool, saleEnabled);
        QFETCH(bool, asked);
        Fixture f;
        if (chosen)
            f.search.result = creditCustomer();
        if (!saleEnabled)
            f.window.disabled.insert(QStringLiteral("actiEkspedere"));
        // Only the last row scripts a question.
        if (asked)
            f.prompter.expectQuestion(question, false);
        f.action.actiFindCustomerExecute();
        QCOMPARE(f.prompter.problems(), QString());
        // All three rows end with the same two events: no sale action is run and no pause is made.
        QCOMPARE(f.events, (Events{QStringLiteral("hide groups"), QStringLiteral("customer search")}));
    }

    void noSaleOpenedLeavesNoHeadToFill()
    {
        Fixture f;
        // With no screen opened the action must get through its last step without a receipt head
        // to write to.
        f.window.onRun = nullptr; // the sale action opened nothing
        f.search.result = creditCustomer();
        f.prompter.expectQuestion(question, true);
        f.action.actiFindCustomerExecute();
        QVERIFY(f.host.screens.empty());
    }

    void receiptHead_data()
    {
        QTest::addColumn<int>("customerId");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QVariantMap>("resultRow");
        QTest::addColumn<ReceiptHeadValues>("head");
        // An invalid QVariant marks a field that must be written as null, which is not the same as
        // a field left out of the head.
        const QVariant null;
        // The lower-case ku_saldo must still be found and end up as Or_Ku_Saldo.
        QTest::newRow("credit customer")
            << 1042 << QString()
            << QVariantMap{{QStringLiteral("ku_saldo"), 1250.5},
                           {QStringLiteral("TilgjengeligKreditt"), 4749.5}}
            << ReceiptHeadValues{{QStringLiteral("Or_Ku_Saldo"), 1250.5},
                                 {QStringLiteral("Or_TilgjengeligKreditt"), 4749.5},
                                 {QStringLiteral("Or_Ku_Id"), 1042},
                                 {QStringLiteral("Ku_Navn_Overstyrt"), false}};
        // Missing balances are written as null rather than skipped, so the head keeps its four
        // entries.
        QTest::newRow("result without balance fields")
            << 1042 << QString() << QVariantMap{{QStringLiteral("ku_navn"), QStringLiteral("Berg AS")}}
            << ReceiptHeadValues{{QStringLiteral("Or_Ku_Saldo"), null},
                                 {QStringLiteral("Or_TilgjengeligKreditt"), null},
                                 {QStringLiteral("Or_Ku_Id"), 1042},
                                 {QStringLiteral("Ku_Navn_Overstyrt"), false}};
        // For customer 1042 the typed name is dropped: there is no Or_Ku_Navn entry and the
        // override flag stays false.
        QTest::newRow("name typed for another customer is not used")
            << 1042 << QStringLiteral("Ola Hansen") << QVariantMap()
            << ReceiptHeadValues{{QStringLiteral("Or_Ku_Saldo"), null},
                                 {QStringLiteral("Or_TilgjengeligKreditt"), null},
                                 {QStringLiteral("Or_Ku_Id"), 1042},
                                 {QStringLiteral("Ku_Navn_Overstyrt"), false}};
        // Customer 1 is the cash customer. The typed name adds Or_Ku_Navn and sets the override
        // flag, and Or_Rekvisisjonsnummer is written as null, which makes six entries instead of
        // four.
        QTest::newRow("cash customer with a typed name")
            << 1 << QStringLiteral("Ola Hansen") << QVariantMap()
            << ReceiptHeadValues{{QStringLiteral("Or_Ku_Saldo"), null},
                                 {QStringLiteral("Or_TilgjengeligKreditt"), null},
                                 {QStringLiteral("Or_Ku_Id"), 1},
                                 {QStringLiteral("Or_Ku_Navn"), QStringLiteral("Ola Hansen")},
                                 {QStringLiteral("Ku_Navn_Overstyrt"), true},
                                 {QStringLiteral("Or_Rekvisisjonsnummer"), null}};
        // Two spaces count as no name, so Or_Ku_Navn is left out and five entries remain.
        QTest::newRow("cash customer without a name")
            << 1 << QStringLiteral("  ") << QVariantMap()
            << ReceiptHeadValues{{QStringLiteral("Or_Ku_Saldo"), null},
                                 {QStringLiteral("Or_TilgjengeligKreditt"), null},
                                 {QStringLiteral("Or_Ku_Id"), 1},
                                 {QStringLiteral("Ku_Navn_Overstyrt"), false},
                                 {QStringLiteral("Or_Rekvisisjonsnummer"), null}};
    }
    void receiptHead()
    {
        QFETCH(int, customerId);
        QFETCH(QString, typedName);
        QFETCH(QVariantMap, resultRow);
        QFETCH(ReceiptHeadValues, head);
        CustomerSearchResult customer;
        customer.FSelectedCustomerID = customerId;
        customer.fManuallyCustomerName = typedName;
        customer.memKunde = resultRow;
        const ReceiptHeadValues written = FindCustomerAction::ReceiptHeadFor(customer);
        // Compared first because a failed QCOMPARE leaves the function, which keeps the at(i)
        // calls below within range.
        QCOMPARE(written.size(), head.size());
        // Entries are compared by position, so the order in which the fields are written is part
        // of the result.
        for (qsizetype i = 0; i < head.size(); ++i) {
            QCOMPARE(written.at(i).first, head.at(i).first);
            // Nulls are compared by isNull() because a null that carries a type need not equal an
            // untyped one.
            QCOMPARE(written.at(i).second.isNull(), head.at(i).second.isNull());
            if (!head.at(i).second.isNull())
                QCOMPARE(written.at(i).second, head.at(i).second);
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestFindCustomer)
#include "tst_findcustomer.moc"
