/*
 * Runs the internet order payment action against a scripted chooser, a fake main form and the
 * shared sales fakes. The chooser runs first, with the main form disabled around it; only after a
 * choice are the payment item and then the API checked. A new payment ends in a sales screen in
 * payment mode, the list in the orders action. Since the fakes write to one event list, each test
 * states the exact sequence it expects.
 */
#include "frame/Exception.h"
#include "frame/login/Identity.h"
#include "frame/salesentry/CustomerOrderChooser.h"
#include "frame/salesentry/OrderPaymentAction.h"
#include "SalesEntryFakes.h"
#include "support/main/TestMain.h"

#include <QTest>
#include <QVariant>

namespace {

class ScriptedChooser final : public ICustomerOrderChooser
{
public:
    explicit ScriptedChooser(Events& events)
        : events_(events)
    {}
    TSelectedCustomerOrderOption Execute() override
    {
        // Recorded before the throw, so a failing chooser still shows up in the event list.
        events_ << QStringLiteral("chooser");
        if (!error.isEmpty())
            throw Exception(error);
        return answer;
    }
    TSelectedCustomerOrderOption answer = TSelectedCustomerOrderOption::soptNone;
    // Text set here makes Execute throw it instead of returning the answer.
    QString error;

private:
    Events& events_;
};

class EventMainForm final : public IMainFormEnabling
{
public:
    explicit EventMainForm(Events& events)
        : events_(events)
    {}
    void SetMainFormEnabled(bool enabled) override
    {
        events_ << (enabled ? QStringLiteral("main enabled") : QStringLiteral("main disabled"));
    }

private:
    Events& events_;
};

// Every run starts with these four events, so tests compare against this list alone or with
// further events added to it.
const Events chooserRun{QStringLiteral("hide groups"), QStringLiteral("main disabled"),
                        QStringLiteral("chooser"), QStringLiteral("main enabled")};

} // namespace

class TestOrderPayment : public QObject
{
    Q_OBJECT

    struct Fixture : SalesFixture
    {
        ScriptedChooser chooser{events};
        EventMainForm mainForm{events};
        // The action gets a lambda that reads this flag when called, so a test can still change it
        // after the fixture is built.
        bool apiAvailable = true;
        TIdentityItem employee;
        OrderPaymentAction action{sales,   window,   mainForm,
                                  chooser, settings, [this] { return apiAvailable; }};
        // The defaults let a payment through: a payment item is set, the API is available and the
        // employee has an id. Each test then spoils only what it is about.
        Fixture()
        {
            settings.values.insert(QStringLiteral("IN_BETALING_VA_ID"), QStringLiteral("BETALING"));
            TIdentityItemDetails details;
            details.An_Id = QStringLiteral("17");
            details.An_Navn = QStringLiteral("Kari Nordmann");
            employee.SetIdentityDetails(details);
        }
        // Gives the message of the error, or an empty string when nothing was thrown, so one
        // comparison covers both outcomes.
        QString raised()
        {
            try {
                action.actiLumoraInternetOrderPaymentExecute(&employee);
            } catch (const Exception& error) {
                return error.message();
            }
            return QString();
        }
    };

private Q_SLOTS:
    void noChoiceEndsTheAction()
    {
        Fixture f;
        // Both conditions for a refusal are present, yet no error may come: without a choice they
        // are not looked at.
        f.apiAvailable = false;
        f.settings.values.remove(QStringLiteral("IN_BETALING_VA_ID"));
        QCOMPARE(f.raised(), QString());
        QCOMPARE(f.events, chooserRun);
    }

    void anErrorOfTheChooserEnablesTheMainWindowAgain()
    {
        Fixture f;
        f.chooser.error = QStringLiteral("Lumora API svarte ikke");
        QCOMPARE(f.raised(), QStringLiteral("Lumora API svarte ikke"));
        // The list still ends with "main enabled", so the main form does not stay disabled when
        // the chooser throws.
        QCOMPARE(f.events, chooserRun);
    }

    void refusals_data()
    {
        QTest::addColumn<QVariant>("paymentItem");
        QTest::addColumn<bool>("apiAvailable");
        QTest::addColumn<QString>("message");
        const QString noItem = QStringLiteral(
            "Denne funksjonen kan ikke brukes, fordi det ikke er definert varenummer for betaling");
        QTest::newRow("no payment item") << QVariant() << true << noItem;
        // Three blanks count as no item. The API is away too, and the item message still wins,
        // which fixes the order of the two checks.
        QTest::newRow("blank payment item") << QVariant(QStringLiteral("   ")) << false << noItem;
        QTest::newRow("back office away")
            << QVariant(QStringLiteral("BETALING")) << false
            << QStringLiteral("Lumora API er ikke tilgjengelig. Funksjonen kan ikke brukes.");
    }
    void refusals()
    {
        QFETCH(QVariant, paymentItem);
        QFETCH(bool, apiAvailable);
        QFETCH(QString, message);
        // Both choices go through the same checks. A new fixture for each keeps the events of the
        // first out of the second.
        for (auto option : {TSelectedCustomerOrderOption::soptNew, TSelectedCustomerOrderOption::soptList}) {
            Fixture f;
            f.chooser.answer = option;
            f.settings.values.insert(QStringLiteral("IN_BETALING_VA_ID"), paymentItem);
            f.apiAvailable = apiAvailable;
            QCOMPARE(f.raised(), message);
            // Nothing follows "main enabled", so a refusal neither shows nor opens a sale.
            QCOMPARE(f.events, chooserRun);
        }
    }

    void aNewPaymentTakesTheHiddenSpare()
    {
        Fixture f;
        f.chooser.answer = TSelectedCustomerOrderOption::soptNew;
        // The true makes the screen a hidden one. The action should show it and switch it to
        // payment mode rather than open another.
        EventSalesScreen* spare = f.host.Add(true);
        f.action.actiLumoraInternetOrderPaymentExecute(&f.employee);
        QCOMPARE(f.events, chooserRun + Events{QStringLiteral("show A1")});
        QVERIFY(spare->settings.lumoraInternetOrderPaymentMode);
        // Still one screen, so the spare was reused.
        QCOMPARE(f.host.screens.size(), size_t(1));
    }

    void aNewPaymentOpensASaleInPaymentModeForTheEmployee()
    {
        Fixture f;
        f.chooser.answer = TSelectedCustomerOrderOption::soptNew;
        f.host.Add(); // a visible sale is no spare
        f.action.actiLumoraInternetOrderPaymentExecute(&f.employee);
        // The visible sale A1 is left alone: there is no show event, and a second screen is opened
        // instead.
        QCOMPARE(f.events, chooserRun + (Events{QStringLiteral("hide groups"), QStringLiteral("new sale")}));
        const NewSalesScreen& opened = f.host.Last()->settings;
        QVERIFY(opened.lumoraInternetOrderPaymentMode);
        QCOMPARE(opened.defaultAnId, QStringLiteral("17"));
        // The new screen is a working sale from the start, visible and with an order number
        // assigned, unlike a spare.
        QVERIFY(!opened.hidden);
        QVERIFY(!opened.doNotAssignOrderNo);
    }

    // The orders action must be both enabled and visible to be run. Otherwise the choice ends
    // quietly, without an error.
    void theListRunsTheOrdersActionWhenItIsOffered_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        QTest::newRow("offered") << true << true;
        QTest::newRow("disabled") << false << true;
        QTest::newRow("hidden") << true << false;
    }
    void theListRunsTheOrdersActionWhenItIsOffered()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        Fixture f;
        f.chooser.answer = TSelectedCustomerOrderOption::soptList;
        if (!enabled)
            f.window.disabled.insert(QStringLiteral("actiLumoraOrdre"));
        if (!visible)
            f.window.hidden.insert(QStringLiteral("actiLumoraOrdre"));
        f.action.actiLumoraInternetOrderPaymentExecute(&f.employee);
        const Events ran = enabled && visible ? Events{QStringLiteral("run actiLumoraOrdre")} : Events{};
        QCOMPARE(f.events, chooserRun + ran);
        // The list choice leaves sales screens alone in all three rows.
        QVERIFY(f.host.screens.empty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestOrderPayment)
#include "tst_orderpayment.moc"
