/*
 * Tests the rules for handing out an extra card, without a window or a database. The registration
 * object gets its settings from an ini document, asks a login double who confirms, and writes
 * through a store double that keeps each insert as one string. A scripted prompter holds the
 * refusal message that is expected, and its list of problems has to be empty at the end.
 */
#include "frame/actions/ExtraCardRegistration.h"
#include "frame/config/IniDocument.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QStringList>
#include <QTest>

namespace {

class ConfirmingLogin final : public IConfirmingLogin
{
public:
    std::optional<RegistrationEmployee> Login() override { return employee; }
    // Left empty, it plays a login that was cancelled.
    std::optional<RegistrationEmployee> employee;
};

class RegistrationStore final : public IExtraCardStore
{
public:
    bool Insert(const QString& eaoAnId, const QString& navn, const QString& utlevAvAnId,
                const QString& koblettilAnId) override
    {
        // The row is kept before the result is given, so a failing insert can still be inspected.
        // The order is card, name, confirming employee, linked employee.
        rows << QStringList{eaoAnId, navn, utlevAvAnId, koblettilAnId}.join(QLatin1Char('|'));
        return !fails;
    }
    QStringList rows;
    bool fails = false;
};

} // namespace

class TestExtraCardRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmation_data()
    {
        QTest::addColumn<QString>("confirmingName"); // empty: the login was cancelled
        QTest::addColumn<QString>("refusal");
        QTest::newRow("regular employee") << "Per Hansen"
                                          << "";
        // The login below always uses the employee number 10, so what tells this row from the
        // accepted one is the name.
        QTest::newRow("extra card confirms")
            << "Ekstra 2"
            << "Ekstrakort kan ikke brukes til å bekrefte utlevering av ekstrakort";
        QTest::newRow("nobody") << ""
                                << "Du må velge en ansatt som kan bekrefte utlevering av ekstrakort";
    }
    void confirmation()
    {
        QFETCH(QString, confirmingName);
        QFETCH(QString, refusal);
        IniDocument ini;
        // Turns on the confirmation step. In the other test it is off, and the confirming field of
        // the row stays empty.
        ini.WriteBool(QStringLiteral("General"), QStringLiteral("VerifyTempCardByEmployee"), true);
        ConfirmingLogin login;
        if (!confirmingName.isEmpty())
            login.employee = RegistrationEmployee{QStringLiteral("10"), confirmingName};
        RegistrationStore store;
        ScriptedPrompter prompter;
        if (!refusal.isEmpty())
            prompter.expectMessage(refusal);
        ExtraCardRegistration registration(ini, login, store, prompter, QStringLiteral("20"));
        // Ok answers true exactly when no refusal is expected. The blanks around the name are
        // removed, giving "20|Lise|10|" with an empty last field because no employee was linked.
        QCOMPARE(registration.Ok(QStringLiteral(" Lise ")), refusal.isEmpty());
        QCOMPARE(store.rows, refusal.isEmpty() ? QStringList{QStringLiteral("20|Lise|10|")} : QStringList());
        QCOMPARE(prompter.problems(), QString());
    }

    void chosenEmployeeLinksTheClerk()
    {
        IniDocument ini;
        ConfirmingLogin login;
        RegistrationStore store;
        ScriptedPrompter prompter;
        ExtraCardRegistration registration(ini, login, store, prompter, QStringLiteral("20"));
        // Number and name are both trimmed: " Ola " comes back as the text to show, and " 11 " is
        // kept as the linked number 11.
        QCOMPARE(registration.EmployeeChosen(
                     RegistrationEmployee{QStringLiteral(" 11 "), QStringLiteral(" Ola ")}),
                 QStringLiteral("Ola"));
        QCOMPARE(registration.EAO_KOBLETTIL_AN_ID(), QStringLiteral("11"));
        store.fails = true;
        // Ok still answers true when the store reports failure, so its result says that the input
        // was accepted and not that a row was written.
        QVERIFY(registration.Ok(QStringLiteral("Ola")));
        QCOMPARE(store.rows, QStringList{QStringLiteral("20|Ola||11")});
        // Cancelling the choice clears the earlier link, so number 11 cannot stay behind from the
        // previous pick.
        QCOMPARE(registration.EmployeeChosen(std::nullopt), QString());
        QCOMPARE(registration.EAO_KOBLETTIL_AN_ID(), QString());
        // A name of blanks alone counts as empty.
        QVERIFY(!ExtraCardRegistration::OkEnabled(QStringLiteral("  ")));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestExtraCardRegistration)
#include "tst_extracardregistration.moc"
