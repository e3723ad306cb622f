/*
 * Tests how a new customer gets a number and where the row is stored: in the shop with just a
 * name, or in the back office through its procedure or, without that, a batch of statements. The
 * rig runs the modal window with a scripted clerk and returns either the number or the text of the
 * exception, so both outcomes are compared as strings. Settings and the back office's answers are
 * prepared before the window is made or run. Numbering in the shop is also tested directly, from
 * two threads at once.
 */
#include "BonusBackOffice.h"
#include "customers/CustomerLoyalty.h"
#include "customers/EniroSearchResult.h"
#include "customers/NyKunde.h"
#include "customers/ShopCustomerCreation.h"
#include "DirectoryStandIn.h"
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "frame/ui/TastaturFull.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

// The new-customer window over a shop database and the stand-in back office of department 12, for Kari.
struct NyKundeRig
{
    NyKundeRig()
    {
        upgradeToProgramSchema(shop);
        // The one postcode with a known place; OK in the back office form depends on finding it.
        backOffice.connection().exec(
            "INSERT INTO poststed (po_id, po_la_id, po_navn) VALUES ('0150', 'NO', 'OSLO')");
        udl = backOffice.writeDataLinkFile();
    }

    // Call this after the settings and udl are as the test wants them, since the services are put
    // together here. The window uses the rig's members, so the rig has to outlive it.
    std::unique_ptr<TfrmNyKunde> window(INewCustomerApi* api = nullptr)
    {
        return std::make_unique<TfrmNyKunde>(
            NyKundeServices{shop.connection(), ini, prompter, api, udl, "12", "3", "NO",
                            [](int, const QString&) {
                                // Answers with the same seller whatever is asked, so no test
                                // depends on a seller lookup.
                                return std::optional(QPair<QString, QString>{"7", "Kari"});
                            },
                            [this](const QString& line) { textLog.append(line); }, loyalty});
    }

    // Runs the window with the fields typed as given and OK pressed; the answer, or the text it raised.
    QString execute(TfrmNyKunde& w, const QMap<QString, QString>& typed)
    {
        return run(w, [typed](TfrmNyKunde* shown) {
            // The keys are the object names of the line edits; a key without such a field would
            // give a null pointer here.
            for (auto it = typed.cbegin(); it != typed.cend(); ++it)
                shown->findChild<QLineEdit*>(it.key())->setText(it.value());
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
    }
    // Runs the window with what the clerk does in it.
    QString run(TfrmNyKunde& w, std::function<void(TfrmNyKunde*)> clerk)
    {
        // Must be registered before Execute, which blocks until the modal window closes.
        whenModal<TfrmNyKunde>(std::move(clerk));
        try {
            // A test can expect "5001" for a number, "-1" for no customer, or the refusal text
            // from the same call.
            return QString::number(w.Execute("7"));
        } catch (const Exception& e) {
            return e.message();
        }
    }

    TestDatabase shop;
    BonusBackOffice backOffice;
    QString udl;
    IniDocument ini;
    ScriptedPrompter prompter;
    QStringList textLog;
    NoCustomerLoyalty loyalty;
};

const QMap<QString, QString> olaTyped{{"meCustomerName", " Ola Nordmann "},
                                      {"meKu_Adresse1", "Storgata 1"},
                                      {"meKu_Po_Id", "0150"},
                                      {"meEmail", "Ola@X.no"},
                                      {"meMobile", "91234567"}};

} // namespace

// "Registrere ny kunde" on the shop database and on the back office's database.
class TestDbNyKunde : public QObject
{
    Q_OBJECT

    SeededKeyboardLayouts layouts_;

private Q_SLOTS:
    // Static services, set once for the whole run.
    void initTestCase() { TfraTastaturFull::setDefaultServices(nullptr, &layouts_); }
    // Takes back the pointer to layouts_ before that member is destroyed.
    void cleanupTestCase() { TfraTastaturFull::setDefaultServices(nullptr, nullptr); }
    // Even in an empty table the first number is 2, which leaves 1 to the cash customer.
    void theShopNumbersFromTwo()
    {
        NyKundeRig rig;
        db::Connection& c = rig.shop.connection();
        c.exec("DELETE FROM KUNDE");
        QCOMPARE(ShopCustomerCreation::Create(c, "  Første  "), 2);
        // A second connection gets 3, so the first customer must be committed and visible outside
        // the connection that made it.
        const std::unique_ptr<db::Connection> other = rig.shop.connect();
        QCOMPARE(ShopCustomerCreation::Create(*other, "Andre"), 3);
        QCOMPARE(c.query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 2").first("KU_NAVN").toString(),
                 QString("Første"));
    }

    // Two tills at once: no number is given twice, and a creation that fails stores nothing.
    void twoTillsAtOnceNeverShareANumber()
    {
        NyKundeRig rig;
        rig.shop.connection().exec("DELETE FROM KUNDE");
        // Fifteen creations per till make it likely that the two overlap.
        constexpr int each = 15;
        QList<int> numbers[2];
        int failures[2] = {0, 0};
        std::unique_ptr<QThread> tills[2];
        for (int till = 0; till < 2; ++till) {
            tills[till].reset(QThread::create([&rig, &numbers, &failures, till] {
                // A database connection must not be shared between threads, so each till opens its
                // own inside its thread.
                const std::unique_ptr<db::Connection> own = rig.shop.connect();
                for (int i = 0; i < each; ++i) {
                    try {
                        // Each thread writes only to its own slot of numbers and failures, so no
                        // lock is needed; the test reads them after both threads have ended.
                        numbers[till].append(
                            ShopCustomerCreation::Create(*own, QStringLiteral("Kasse %1").arg(till)));
                    } catch (const Exception&) {
                        // A creation may lose the race and fail; it is counted, so that it can be
                        // told from one that vanished.
                        ++failures[till];
                    }
                }
            }));
            tills[till]->start();
        }
        // Both threads must have ended before their results are read, and before the rig they use
        // goes out of scope.
        for (auto& till : tills)
            QVERIFY(till->wait(60000));
        QList<int> all = numbers[0] + numbers[1];
        std::sort(all.begin(), all.end());
        // In a sorted list equal numbers stand side by side, so one pass finds a duplicate.
        QVERIFY(std::adjacent_find(all.begin(), all.end()) == all.end());
        // Every attempt is accounted for: successes and failures together make 2 * 15 = 30.
        QCOMPARE(all.size() + failures[0] + failures[1], 2 * each);
        // The table holds as many rows as there were successes, so a failed creation left nothing
        // behind.
        QCOMPARE(rig.shop.connection().query("SELECT COUNT(*) AS N FROM KUNDE").first("N").toInt(),
                 int(all.size()));
    }

    void withoutBackOfficeCreationTheShopGetsNameOnly()
    {
        NyKundeRig rig;
        rig.shop.connection().exec("DELETE FROM KUNDE");
        auto window = rig.window();
        // The window has not been shown yet, so isHidden is asked: isVisible would be false for
        // the panel in either mode.
        QVERIFY(window->pnlLumora->isHidden());
        // The table was emptied, so the number is 2; the name is stored without its blanks.
        QCOMPARE(rig.execute(*window, {{"meCustomerName", " Kari Kunde "}}), QString("2"));
        QCOMPARE(rig.shop.connection()
                     .query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 2")
                     .first("KU_NAVN")
                     .toString(),
                 QString("Kari Kunde"));
        QVERIFY(rig.backOffice.calls().isEmpty());
    }

    void aMandatoryEmailIsAskedFor()
    {
        NyKundeRig rig;
        // The demand for an address applies in the shop's name-only mode too, as back office
        // creation is not enabled here.
        rig.ini.WriteString("Customer", "EmailIsMandatory", "1");
        rig.prompter.expectMessage("Du må oppgi e-postadresse for å registrere ny kunde");
        auto window = rig.window();
        // With the address missing no customer is made and Execute answers -1.
        QCOMPARE(rig.execute(*window, {{"meCustomerName", "Kari Kunde"}}), QString("-1"));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void theBackOfficeProcedureGetsTheFields()
    {
        NyKundeRig rig;
        rig.ini.WriteString("General", "EnableLumoraCustomerCreation", "1");
        // Code 0 means success, and the number that comes with it is what Execute returns.
        rig.backOffice.setCreationAnswer(0, "", 5001);
        auto window = rig.window();
        QVERIFY(!window->pnlLumora->isHidden());
        QCOMPARE(rig.execute(*window, olaTyped), QString("5001"));
        // The place was not typed: it was looked up from postcode 0150.
        QCOMPARE(window->meKu_Po_Navn->text(), QString("OSLO"));
        // The recorded call shows what the window makes of the fields: the name is trimmed, the
        // unused second address line goes as an empty argument, the mobile number fills two
        // arguments, and the mail address is in lower case.
        QCOMPARE(rig.backOffice.calls(),
                 QStringList{"LumoraPOSKundeOpprett: 12|Ola Nordmann|Storgata 1||0150|OSLO|91234567|91234567|"
                             "ola@x.no|Opprettet i LumoraPOS av avdeling 12"});
    }

    void theBackOfficesRefusalIsRaised()
    {
        NyKundeRig rig;
        rig.ini.WriteString("General", "EnableLumoraCustomerCreation", "1");
        // Any text sent with a code other than 0 is meant for the clerk; here it appears in
        // brackets in the raised message.
        rig.backOffice.setCreationAnswer(1, "Kunden finnes fra før", 0);
        auto window = rig.window();
        QCOMPARE(rig.execute(*window, olaTyped),
                 QString("Klarte ikke å opprette kunde (Kunden finnes fra før)"));
    }

    void withoutTheProcedureTheBatchNumbersTheCustomer()
    {
        NyKundeRig rig;
        rig.ini.WriteString("General", "EnableLumoraCustomerCreation", "1");
        // Without the procedure the window writes the rows itself, after fetching a number from
        // the back office's own series, here 20001.
        rig.backOffice.dropCreationProcedure();
        rig.backOffice.setNextCustomerNumber(20001);
        auto window = rig.window();
        QCOMPARE(rig.execute(*window, olaTyped), QString("20001"));
        // Looks for this call among the recorded ones instead of comparing the whole list, so
        // further calls do not disturb the test.
        QVERIFY(rig.backOffice.calls().contains("GetspId: KU_ID_TYPE_1"));
        db::Connection& c = rig.backOffice.connection();
        const db::Rows customer = c.query("SELECT ku_navn, ku_bb_id, ku_pi_id, ku_la_id, ku_an_id, "
                                          "ku_divinfo, ku_epost, ku_mobil, ku_po_id "
                                          "FROM kunde WHERE ku_id = 20001");
        QCOMPARE(customer.size(), 1);
        QCOMPARE(customer.first("ku_navn").toString(), QString("Ola Nordmann"));
        QCOMPARE(customer.first("ku_bb_id").toString(), QString("30"));
        // The 3 and the NO below are the values the rig passes in its services, not something
        // typed in the window.
        QCOMPARE(customer.first("ku_pi_id").toInt(), 3);
        QCOMPARE(customer.first("ku_la_id").toString(), QString("NO"));
        QCOMPARE(customer.first("ku_an_id").toString(), QString("POS"));
        QCOMPARE(customer.first("ku_divinfo").toString(), QString("Opprettet i LumoraPOS av avdeling 12"));
        QCOMPARE(customer.first("ku_epost").toString(), QString("ola@x.no"));
        QCOMPARE(customer.first("ku_mobil").toString(), QString("91234567"));
        // The customer also gets a firmakunde row, with a credit limit of 0.
        QCOMPARE(c.query("SELECT fk_kredittgrense FROM firmakunde WHERE fk_ku_id = 20001")
                     .first("fk_kredittgrense")
                     .toInt(),
                 0);
        // The batch links the new customer to an owner as well; the test expects 900012 for the
        // rig's department 12.
        QCOMPARE(c.query("SELECT Krl_Til_Ku_Id FROM vKundeEier WHERE Krl_Fra_Ku_Id = 20001")
                     .first("Krl_Til_Ku_Id")
                     .toInt(),
                 900012);
    }

    // A name alone is not enough in back office mode. An unknown postcode such as 9999 leaves the
    // place empty and OK disabled, while 0150 finds OSLO and enables it.
    void okWaitsForThePlaceOfThePostcode()
    {
        NyKundeRig rig;
        rig.ini.WriteString("General", "EnableLumoraCustomerCreation", "1");
        auto window = rig.window();
        window->meCustomerName->setText("Ola");
        QVERIFY(!window->OKBtn->isEnabled());
        window->meKu_Po_Id->setText("9999");
        QVERIFY(!window->OKBtn->isEnabled());
        window->meKu_Po_Id->setText("0150");
        QVERIFY(window->OKBtn->isEnabled());
        // A blank postcode must also clear the place found before, or OK would stay enabled on the
        // old one.
        window->meKu_Po_Id->setText(" ");
        QCOMPARE(window->meKu_Po_Navn->text(), QString());
        QVERIFY(!window->OKBtn->isEnabled());
    }

    void aDirectoryHitFillsTheFields_data()
    {
        QTest::addColumn<bool>("backOfficeCreation");
        QTest::addColumn<int>("placesStored");
        QTest::newRow("in the shop: the hit's place as it is") << false << 0;
        // Postcode 0151 is not in poststed beforehand, so a count of 1 can only come from the
        // window storing the hit's place.
        QTest::newRow("in the back office: the place is stored") << true << 1;
    }
    void aDirectoryHitFillsTheFields()
    {
        QFETCH(bool, backOfficeCreation);
        NyKundeRig rig;
        DirectoryStandIn directory;
        // The card gives the family name first, and the window must turn it round to "Kari
        // Nordmann". Street, place and postcode come from the ADR parts, and the CELL number goes
        // to the mobile field.
        directory.setReply("BEGIN:VCARD\r\nN:Nordmann;Kari\r\nADR:;;Storgata 9;Oslo;;0151;\r\n"
                           "TEL;TYPE=CELL:91234567\r\nEND:VCARD\r\n");
        rig.ini.WriteString("InTouch", "Enabled", "1");
        // With the automatic search off, the request comes from the button click below and not
        // from typing the name.
        rig.ini.WriteString("InTouch", "AutoFind", "0");
        rig.ini.WriteString("InTouch", "URL", directory.url());
        rig.ini.WriteString("InTouch", "UserName", "kari");
        rig.ini.WriteString("InTouch", "Password", "hemmelig");
        rig.ini.WriteString("General", "EnableLumoraCustomerCreation", backOfficeCreation ? "1" : "0");
        rig.backOffice.setCreationAnswer(0, "", 5002);
        auto window = rig.window();
        QString place;
        const QString created = rig.run(*window, [&place](TfrmNyKunde* shown) {
            shown->meCustomerName->setText("Nordmann");
            // A second modal window opens inside the first, so its handler is registered here,
            // just before the click that opens it.
            whenModal<TfrmEniroSearchResult>(
                [](TfrmEniroSearchResult* hits) { QTest::mouseClick(hits->OKBtn, Qt::LeftButton); });
            QTest::mouseClick(shown->btnFindByName, Qt::LeftButton);
            // Kept for after the run, because the field is read while the window is still open.
            place = shown->meKu_Po_Navn->text();
            QCOMPARE(shown->meCustomerName->text(), QString("Kari Nordmann"));
            QCOMPARE(shown->meKu_Adresse1->text(), QString("Storgata 9"));
            QCOMPARE(shown->meKu_Po_Id->text(), QString("0151"));
            QCOMPARE(shown->meMobile->text(), QString("91234567"));
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        QCOMPARE(place, QString("Oslo"));
        QVERIFY(directory.targets().value(0).startsWith("/search?qry=Nordmann&format=bigvcard&"));
        QTEST(rig.backOffice.connection()
                  .query("SELECT COUNT(*) AS N FROM poststed WHERE po_id = '0151' AND po_la_id = 'NO'")
                  .first("N")
                  .toInt(),
              "placesStored");
        // The number is fixed by the prepared answer only in the back office; in the shop it
        // depends on the rows already there.
        if (backOfficeCreation)
            QCOMPARE(created, QString("5002"));
    }

    void withoutLumoraUdlBackOfficeCreationIsRefused()
    {
        NyKundeRig rig;
        rig.ini.WriteString("General", "EnableLumoraCustomerCreation", "1");
        // The setting asks for back office creation but the path is empty; clearing it must come
        // before window(), which passes it on.
        rig.udl.clear();
        rig.prompter.expectMessage("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes");
        auto window = rig.window();
        // The missing file overrules the setting: the clerk is told once, and the window reports
        // the function as off.
        QVERIFY(!window->EnableLumoraCustomerCreation());
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbNyKunde)
#include "tst_db_nykunde.moc"
