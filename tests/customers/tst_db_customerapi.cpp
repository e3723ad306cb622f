#include "backoffice/client/ApiWrapper.h"
#include "customers/CustomerLoyalty.h"
#include "customers/CustomerSearchApi.h"
#include "customers/KundeSok.h"
#include "customers/NewCustomerApi.h"
#include "customers/NyKunde.h"
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "frame/ui/TastaturFull.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <memory>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Builds a customer as the API would send it; only the id, name and blocked flag differ between
// tests, the rest is fixed filler.
QJsonObject apiCustomer(int id, const QString& name, bool blocked)
{
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"blocked", blocked},
                       {"typeId", 1},
                       {"priceId", 1},
                       {"birthDate", "1899-12-30T00:00:00.000"},
                       {"dtoVersion", 2},
                       {"invoiceEmailFormatId", 0},
                       {"phoneNumber", "22334455"}};
}

} // namespace

// The customer windows through the back-office API: the stand-in back office answers.
class TestDbCustomerApi : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> shop_;
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;
    IniDocument ini_;
    ScriptedPrompter prompter_;
    NoCustomerLoyalty loyalty_;
    SeededKeyboardLayouts layouts_;

    // The window gets references to the fixture's members and the address of api, so the caller
    // must declare api before the window; locals are destroyed in reverse order, and the window
    // then goes first.
    std::unique_ptr<TfrmKundeSok> searchWindow(ICustomerSearchApi& api)
    {
        auto window = std::make_unique<TfrmKundeSok>(
            KundeSokServices{shop_->connection(), ini_, prompter_, &api, QString(), nullptr, {}, loyalty_});
        window->show();
        return window;
    }
    // As with searchWindow(), api must outlive the window. "12" and "3" are the same values the
    // API wrapper is set up with in initTestCase().
    std::unique_ptr<TfrmNyKunde> newCustomerWindow(INewCustomerApi& api)
    {
        return std::make_unique<TfrmNyKunde>(
            NyKundeServices{shop_->connection(),
                            ini_,
                            prompter_,
                            &api,
                            QString(),
                            "12",
                            "3",
                            "NO",
                            [](int, const QString&) {
                                // Answers the employee lookup at once with a fixed pair, whatever
                                // it is asked, so no further dialog is needed.
                                return std::optional(QPair<QString, QString>{"7", "Kari"});
                            },
                            {},
                            loyalty_});
    }
    // Walks the requests from the newest back and parses the body of the first whose path ends
    // with the given text, so the server's base path does not matter. With no match, or a body
    // that is not a JSON object, the result is an empty object, whose values compare as missing.
    QJsonObject lastBody(const QString& path)
    {
        const QJsonArray requests = peer_.requests();
        for (qsizetype i = requests.size() - 1; i >= 0; --i)
            if (requests.at(i).toObject().value("path").toString().endsWith(path))
                return QJsonDocument::fromJson(requests.at(i).toObject().value("body").toString().toUtf8())
                    .object();
        return {};
    }
    // Counts by the same path ending as lastBody(). The tests that expect 0 need the requests of
    // earlier tests to be gone, which they leave to the reset in init().
    int requestsTo(const QString& path)
    {
        int count = 0;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString().endsWith(path))
                ++count;
        return count;
    }

private Q_SLOTS:
    // Starts the peer before the wrapper, which needs its baseUrl(). The peer's "12_3" and
    // password have to agree with the "12", "3" and password in the wrapper's settings.
    void initTestCase()
    {
        // The on-screen keyboard takes its layouts from here, so this is set before any window is
        // made.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        QVERIFY(peer_.start("12_3", "hemmelig"));
        shop_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*shop_);
        api_ = std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
    }
    void init()
    {
        QVERIFY(peer_.reset());
        // Assigns to the same object instead of making a new one, so its address stays the same;
        // expectations left by the test before are dropped.
        prompter_ = ScriptedPrompter();
        api_->StartCheckAvailable();
        // The check runs in the background. Waiting for RunningChecks() to reach 0 as well keeps a
        // late result from changing Available() in the middle of a test.
        QTRY_VERIFY_WITH_TIMEOUT(api_->Available() && api_->RunningChecks() == 0, HangGuardMs);
    }
    // Runs after each test, also a failed one, so a prompter problem fails the test even if its
    // own checks passed.
    void cleanup() { QCOMPARE(prompter_.problems(), QString()); }
    // Takes things down in the reverse order of use: the wrapper goes while its server is still
    // there. The keyboard's default is cleared last because it points at layouts_, a member that
    // dies with this object.
    void cleanupTestCase()
    {
        api_.reset();
        peer_.stop();
        shop_.reset();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    // Each row names the typed text, the radio button it should select, and the key and value
    // expected in the request. The customer number goes as a list of integers, the others as plain
    // text.
    void theTextChoosesWhatIsAskedFor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("e-mail") << "ola@x.no"
                                << "rbFindByEmail"
                                << "emailContains" << QJsonValue("ola@x.no");
        QTest::newRow("mobile") << "91234567"
                                << "rbFindByMobileNo"
                                << "mobilePhone" << QJsonValue("91234567");
        QTest::newRow("customer number") << "1234"
                                         << "rbFindByCustomerNo"
                                         << "customerIds" << QJsonValue(QJsonArray{1234});
        QTest::newRow("name") << "Hansen"
                              << "rbFindByName"
                              << "nameContains" << QJsonValue("Hansen");
    }
    void theTextChoosesWhatIsAskedFor()
    {
        QFETCH(QString, text);
        QFETCH(QString, radio);
        QFETCH(QString, key);
        WrapperCustomerSearchApi api(*api_);
        auto window = searchWindow(api);
        // Setting the text alone must move the radio button, with no click on it; the check comes
        // before OK so that a wrong choice is not mistaken for a wrong request.
        window->meSearchString->setText(text);
        QVERIFY(window->findChild<QRadioButton*>(radio)->isChecked());
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        // Only the expected key is compared; other fields in the request do not matter here.
        QTEST(lastBody("Customer/Query").value(key), "value");
    }

    // No click on OK takes place: FindByDiscountCardId() itself has to select the radio button and
    // send the query.
    void theDiscountCardOfTheReceiptIsSearchedAtOnce()
    {
        WrapperCustomerSearchApi api(*api_);
        auto window = searchWindow(api);
        window->FindByDiscountCardId("");
        QCOMPARE(requestsTo("Customer/Query"), 0);
        window->FindByDiscountCardId("7001");
        QVERIFY(window->rbFindByDiscountCardId->isChecked());
        QCOMPARE(lastBody("Customer/Query").value("discountCardId").toString(), QString("7001"));
    }

    // 2147483648 is one above the largest 32-bit int. The text is all digits and not eight of
    // them, so it still counts as a customer number, and the refusal has to come before anything
    // is sent.
    void aCustomerNumberOutsideTheIntegersSendsNothing()
    {
        WrapperCustomerSearchApi api(*api_);
        auto window = searchWindow(api);
        // The message must be scripted before the click, as the window asks the prompter while the
        // click is being handled.
        prompter_.expectMessage("'2147483648' er ikke et gyldig kundenummer");
        window->meSearchString->setText("2147483648");
        QVERIFY(window->rbFindByCustomerNo->isChecked());
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        QCOMPARE(requestsTo("Customer/Query"), 0);
    }

    // The limit is just above zero: a credit of 0.01 lets the blocked customer through, 0 does
    // not.
    void aBlockedCustomerWithCreditIsChosen_data()
    {
        QTest::addColumn<QString>("credit");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("credit above 0") << "0.01" << true;
        QTest::newRow("no credit") << "0" << false;
    }
    // OK is clicked twice with different effects: the first click searches and fills the table,
    // the second chooses the row found. That choice is where the credit decides for a blocked
    // customer.
    void aBlockedCustomerWithCreditIsChosen()
    {
        QFETCH(QString, credit);
        QFETCH(bool, chosen);
        // The peer takes the reply body as text, so the customer list is turned into JSON and
        // placed as a string in the outer object.
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", "Customer/Query"},
            {"status", 200},
            {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"customers", QJsonArray{apiCustomer(
                                                                                   42, "Sperret AS", true)}}})
                                           .toJson())}}));
        QVERIFY(peer_.setReply(
            QJsonObject{{"route", "Customer/GetAvailableCredit"}, {"status", 200}, {"body", credit}}));
        if (!chosen)
            prompter_.expectMessage("Denne kunden har status SPERRET, og kan ikke velges");
        WrapperCustomerSearchApi api(*api_);
        auto window = searchWindow(api);
        window->meSearchString->setText("Sperret");
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        // On a failure the prompter's problems are printed, since a message that was not expected
        // often explains the missing row.
        QVERIFY2(window->viewKunde->rowCount() == 1, qPrintable(prompter_.problems()));
        QCOMPARE(window->viewKunde->item(0, 2)->text(), QString("SPERRET"));
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        QCOMPARE(window->result() == QDialog::Accepted, chosen);
        if (chosen) {
            QCOMPARE(window->SelectedCustomerID, 42);
            // The table showed SPERRET after the search; once the credit has let the customer
            // through, the row's status must have become OK.
            QCOMPARE(window->FocusedRow().value("Ku_Status").toString(), QString("OK"));
            // Choosing also has to store the API's customer in the shop's own database, under the
            // same id.
            QCOMPARE(shop_->connection()
                         .query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 42")
                         .first("KU_NAVN")
                         .toString(),
                     QString("Sperret AS"));
        }
    }

    void theApiGetsTheCustomerInUpperCase()
    {
        WrapperNewCustomerApi api(*api_);
        auto window = newCustomerWindow(api);
        // Set up before Execute(), which does not return until the dialog is closed; the lambda
        // fills in the fields and clicks OK while it is open.
        whenModal<TfrmNyKunde>([](TfrmNyKunde* shown) {
            shown->meCustomerName->setText("Ola Nordmann");
            shown->meEmail->setText(" Ola@X.no ");
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        QCOMPARE(window->Execute("7"), 562);
        const QJsonObject sent = lastBody("Customer/CreateFromPos");
        QCOMPARE(sent.value("emailAddress").toString(), QString("OLA@X.NO"));
        QCOMPARE(sent.value("name").toString(), QString("OLA NORDMANN"));
        QCOMPARE(sent.value("typeId").toInt(), 2);
    }

    void anInvalidPeppolIdIsRefused()
    {
        // Set before the window is made, so that it is in place whenever the window reads it.
        ini_.WriteString("Customer", "CreateAsCustomerType", "1");
        // The lookup itself succeeds with status 200 and success true; it is valid being false
        // that must stop the customer from being created.
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", "Peppol/Query"}, {"status", 200}, {"body", R"({"success": true, "valid": false})"}}));
        prompter_.expectMessage("Peppol-ID 0192:123 er ikke gyldig");
        WrapperNewCustomerApi api(*api_);
        auto window = newCustomerWindow(api);
        whenModal<TfrmNyKunde>([](TfrmNyKunde* shown) {
            shown->meCustomerName->setText("Firma AS");
            shown->mePeppolId->setText(" 0192:123 ");
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        // -1 stands for no customer made, and the count below confirms that no create request was
        // sent either.
        QCOMPARE(window->Execute("7"), -1);
        QCOMPARE(requestsTo("Customer/CreateFromPos"), 0);
        // init() does not reset ini_, so the value is changed here for the tests that follow.
        ini_.WriteString("Customer", "CreateAsCustomerType", "2");
    }

    // The error must come from Execute() before any dialog is shown. No whenModal is set up, so a
    // window that did open would have nothing here to close it.
    void anUnreachableApiRefusesAtOnce()
    {
        QVERIFY(peer_.refuse());
        // refuse() alone does not change what the wrapper believes; a new check has to finish
        // before Available() turns false. The init() of a later test resets the peer and checks
        // again.
        api_->StartCheckAvailable();
        QTRY_VERIFY_WITH_TIMEOUT(!api_->Available() && api_->RunningChecks() == 0, HangGuardMs);
        WrapperNewCustomerApi api(*api_);
        auto window = newCustomerWindow(api);
        try {
            window->Execute("7");
            // Reached only if Execute() returned without an error. QFAIL records the failure and
            // returns, so the catch below is not involved.
            QFAIL("the window opened");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QString("Kan ikke opprette ny kunde nå, fordi Lumora.Api er ikke tilgjengelig"));
        }
    }
};

LUMORA_TEST_MAIN(TestDbCustomerApi)
#include "tst_db_customerapi.moc"
