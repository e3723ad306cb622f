#include "customers/LojaleKunderDlg.h"
#include "customers/LoyaltyStandIn.h"
#include "fiscal/SigningKey.h"
#include "sales/window/ProgramLoyalty.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

// The loyalty service after a paid sale: the purchase of a member is recorded, and a service that fails
// leaves the sale complete.
class TestDbWindowLoyalty : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<LoyaltyStandIn> service_;
    ScriptedPrompter prompter_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The member dialog's browser engine refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7101', 'Jakke', 199.90, 199.90, 25)");
        service_ = std::make_unique<LoyaltyStandIn>();
        QVERIFY2(service_->ready(), qPrintable(service_->error()));
    }
    void cleanupTestCase()
    {
        service_.reset();
        database_.reset();
    }

    void thePurchaseOfAMemberIsRecorded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("debugShown");
        QTest::newRow("taken") << 200 << "<response><ok/></response>";
        QTest::newRow("refused by the service") << 500 << "";
    }
    void thePurchaseOfAMemberIsRecorded()
    {
        QFETCH(int, status);
        QFETCH(QString, debugShown);
        service_->setReply("<response><ok/></response>", status);
        IniDocument ini =
            IniDocument::fromBytes("[StickyStreet]\r\nEnabled=1\r\nuser_id=butikk\r\n"
                                   "user_password=pw\r\ncampaign_id=K9\r\nDebugWebBrowser=1\r\n");
        const std::shared_ptr<ProgramLoyalty> loyalty = ProgramLoyalty::FromIni(ini, prompter_);
        QVERIFY(loyalty);
        loyalty->client().api_url = service_->url();
        loyalty->client().trustedRoots = service_->roots();
        SalesScreenLinks links;
        links.loyalty = loyalty.get();
        links.recordLoyaltyPurchase = [loyalty](const QString& code, Money total) {
            loyalty->RecordPurchase(code, total);
        };
        SaleWindowRig till(connection(), database_->folder(), "", links);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7101"));
        till.head().edit();
        till.head().setValue(QStringLiteral("Or_Ss_Code"), QStringLiteral("M-17"));
        till.head().post();
        const qsizetype before = service_->bodies().size();
        const int receipts = connection().query("SELECT OR_ID FROM ORDRE").size();
        till.action("actiPayment")->trigger();
        QCOMPARE(connection().query("SELECT OR_ID FROM ORDRE").size(), receipts + 1);
        QCOMPARE(service_->bodies().size(), before + 1);
        QCOMPARE(
            QUrl::fromPercentEncoding(service_->bodies().last()),
            QStringLiteral("user_id=butikk&user_password=pw&code=M-17&account_id=Vever1&type=record_activity&"
                           "campaign_id=K9&amount=199.90"));
        // The debug window shows the reply from memory; nothing is written beside the program.
        QCOMPARE(loyalty->debugWindow()->Reply(), debugShown);
        QVERIFY(!QFile::exists(QDir(database_->folder()).filePath(QStringLiteral("ss.xml"))));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // "Vis info..." of the customer search: the member's reply for the customer's phone, shown from memory.
    void theMemberInfoShowsTheReplyForThePhone()
    {
        service_->setReply("<response><customer><code>M-17</code></customer><campaigns><campaign><id>K9</id>"
                           "<name>Klubben</name><balance>12.50</balance></campaign></campaigns></response>");
        IniDocument ini = IniDocument::fromBytes("[StickyStreet]\r\nEnabled=1\r\nuser_id=butikk\r\n");
        const std::shared_ptr<ProgramLoyalty> loyalty = ProgramLoyalty::FromIni(ini, prompter_);
        loyalty->client().api_url = service_->url();
        loyalty->client().trustedRoots = service_->roots();
        auto shown = std::make_shared<QString>();
        whenModal<TfrmLojaleKunderDlg>([shown](TfrmLojaleKunderDlg* dialog) {
            // The reply's text, once the page shows it: asked again each time the page has answered. A text
            // asked for while the dialog closes comes back empty when the page is gone, and must not wipe the
            // one already read.
            auto asking = std::make_shared<bool>(false);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (!*asking) {
                        *asking = true;
                        dialog->Browser()->page()->toPlainText([shown, asking](const QString& text) {
                            *asking = false;
                            if (!text.isEmpty())
                                *shown = text;
                        });
                    }
                    return shown->contains(QStringLiteral("M-17"));
                },
                HangGuardMs));
        });
        loyalty->ShowMemberInfo(QStringLiteral("4790"));
        QVERIFY2(shown->contains(QStringLiteral("Klubben")), qPrintable(*shown));
        QVERIFY(QUrl::fromPercentEncoding(service_->bodies().last())
                    .contains(QStringLiteral("card_number=4790")));
        QVERIFY(!QFile::exists(QDir(database_->folder()).filePath(QStringLiteral("ss.xml"))));
    }
};

LUMORA_TEST_MAIN(TestDbWindowLoyalty)
#include "tst_db_windowloyalty.moc"
