#include "frame/actionhandlers/ComplaintWindows.h"
#include "frame/actionhandlers/CustomerActions.h"
#include "frame/actionhandlers/CustomerWindows.h"
#include "frame/actionhandlers/OrderWindows.h"
#include "frame/actionhandlers/PaymentWindows.h"
#include "frame/actionhandlers/ReturnsWindows.h"
#include "frame/actionhandlers/SalesWindows.h"
#include "frame/actions/FakeMainWindow.h"
#include "frame/config/IniDocument.h"
#include "RecordingNeighbours.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FakeComplaintWindow final : public QObject, public IComplaintWindow
{
public:
    FakeComplaintWindow(ISalesScreen* connected, Journal& journal, QObject* owner)
        : QObject(owner)
        , connected_(connected)
        , journal_(journal)
    {}

    QObject& Lifetime() override { return *this; }
    ISalesScreen* frmOrdreConnected() const override { return connected_; }
    void Execute(const QString& An_Id) override
    {
        journal_ << "Reklamasjon.Execute(" + An_Id + ")";
        if (!failWith.isEmpty())
            throw Exception(failWith);
    }
    void ExecuteAsRepairOnly(const QString& An_Id) override
    {
        journal_ << "Reklamasjon.ExecuteAsRepairOnly(" + An_Id + ")";
    }

    QString failWith;

private:
    ISalesScreen* connected_;
    Journal& journal_;
};

class FakeOrdersAPIWindow final : public QObject, public ILumoraOrdreAPIWindow
{
public:
    FakeOrdersAPIWindow(Journal& journal, QObject* owner)
        : QObject(owner)
        , journal_(journal)
    {}

    QObject& Lifetime() override { return *this; }
    void Execute(const QString& An_Id, ISalesScreen* AfrmOrdre) override
    {
        journal_ << QStringLiteral("LumoraOrdreAPI.Execute(%1, %2)").arg(An_Id, AfrmOrdre ? "sale" : "none");
    }

private:
    Journal& journal_;
};

class FakeLoyalCustomers final : public ILoyalCustomersDialog
{
public:
    explicit FakeLoyalCustomers(Journal& journal)
        : journal_(journal)
    {}

    void SetAvdNr(const QString& fAvdNr) override { journal_ << "AvdNr(" + fAvdNr + ")"; }
    bool Execute() override
    {
        journal_ << "LojaleKunder.Execute";
        return ok;
    }
    QString OculosKundenr() const override { return member; }
    bool OculosCoupons(const QString& memberNumber) override
    {
        journal_ << "OculosCoupons(" + memberNumber + ")";
        return true;
    }

    bool ok = true;
    QString member;

private:
    Journal& journal_;
};

// Every neighbour of the customer actions in one recording fake.
class Neighbours final : public ISalesWindows,
                         public IReturnsWindows,
                         public IOrderWindows,
                         public ICustomerWindows,
                         public IPaymentWindows
{
public:
    explicit Neighbours(Journal& journal)
        : journal_(journal)
    {}

    void ExecuteVareSok() override {}
    void ExecuteVareSokAPI(bool) override {}
    void ExecuteMersalgVare() override {}
    void ExecuteTilbud() override { journal_ << "Tilbud.Execute"; }

    IEmployeeWindow* CreateInternettRetur() override
    {
        return new FakeEmployeeWindow("TfrmInternettRetur", journal_, &owner);
    }
    IComplaintWindow* CreateReklamasjon(ISalesScreen* AfrmOrdre) override
    {
        ++complaintsMade;
        auto* window = new FakeComplaintWindow(AfrmOrdre, journal_, &owner);
        window->failWith = failNewComplaintWith;
        return window;
    }

    IEmployeeWindow* CreateLumoraOrdre() override
    {
        return new FakeEmployeeWindow("TfrmLumoraOrdre", journal_, &owner);
    }
    ILumoraOrdreAPIWindow* CreateLumoraOrdreAPI() override
    {
        return new FakeOrdersAPIWindow(journal_, &owner);
    }

    std::unique_ptr<ILoyalCustomersDialog> CreateLojaleKunderDlg() override
    {
        auto dialog = std::make_unique<FakeLoyalCustomers>(journal_);
        dialog->ok = loyalOk;
        dialog->member = loyalMember;
        return dialog;
    }

    void ExecuteStoppUtbetaling(const QString& Default_An_Id) override
    {
        journal_ << "StoppUtbetaling(" + Default_An_Id + ")";
    }

    QObject owner;
    int complaintsMade = 0;
    QString failNewComplaintWith;
    bool loyalOk = true;
    QString loyalMember;

private:
    Journal& journal_;
};

struct Fixture
{
    Fixture()
    {
        settings.values["IN_AVDNR"] = QStringLiteral(" 12  ");
        QFile udl(folder.filePath("Lumora.UDL"));
        udl.open(QIODevice::WriteOnly);
    }

    Journal journal;
    FakeMainWindow window;
    FakeWindowState windowState{journal};
    Neighbours neighbours{journal};
    FakeBackOffice backOffice;
    ReusedWindows windows;
    ComplaintWindows complaints{windows, neighbours};
    IniDocument ini;
    MapSettingsRow settings;
    QTemporaryDir folder;
    bool quotesAllowed = true;
    CustomerActions actions{window,
                            windowState,
                            neighbours,
                            neighbours,
                            neighbours,
                            neighbours,
                            neighbours,
                            backOffice,
                            windows,
                            complaints,
                            ini,
                            settings,
                            [] { return QStringLiteral("3"); },
                            [this] { return quotesAllowed; },
                            folder.path()};
};

} // namespace

class TestCustomerActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quoteRefusals_data()
    {
        QTest::addColumn<bool>("quotesAllowed");
        QTest::addColumn<bool>("dataLinkFile");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("allowed") << true << true << QString();
        QTest::newRow("rules forbid quotes") << false << true << "Tilbudsmodulen er ikke tilgjengelig";
        QTest::newRow("rules first") << false << false << "Tilbudsmodulen er ikke tilgjengelig";
        QTest::newRow("no Lumora.UDL")
            << true << false << "Denne funksjonen kan ikke benyttes, fordi filen Lumora.UDL ikke finnes";
    }
    void quoteRefusals()
    {
        QFETCH(bool, quotesAllowed);
        QFETCH(bool, dataLinkFile);
        QFETCH(QString, refusal);
        Fixture f;
        f.quotesAllowed = quotesAllowed;
        if (!dataLinkFile)
            QVERIFY(QFile::remove(f.folder.filePath("Lumora.UDL")));
        try {
            f.actions.actiTilbudExecute();
            QVERIFY(refusal.isEmpty());
            QCOMPARE(f.journal, QStringList{"Tilbud.Execute"});
        } catch (const Exception& e) {
            QCOMPARE(e.message(), refusal);
            QVERIFY(f.journal.isEmpty());
        }
        QCOMPARE(f.window.groupsHidden, 1);
    }

    void complaintWindowPerSalesScreen()
    {
        Fixture f;
        FakeSalesScreen first{NewSalesScreen{}};
        FakeSalesScreen second{NewSalesScreen{}};
        QCOMPARE(f.complaints.GetReklamasjon(&first, false), nullptr);
        IComplaintWindow* ofFirst = f.complaints.GetReklamasjon(&first, true);
        QVERIFY(ofFirst);
        QCOMPARE(ofFirst->frmOrdreConnected(), &first);
        QCOMPARE(f.complaints.GetReklamasjon(&first, true), ofFirst);
        QCOMPARE(f.complaints.GetReklamasjon(&second, false), nullptr);
        IComplaintWindow* ofNone = f.complaints.GetReklamasjon(nullptr, true);
        QVERIFY(ofNone && ofNone != ofFirst);
        QCOMPARE(ofNone->frmOrdreConnected(), nullptr);
        QCOMPARE(f.neighbours.complaintsMade, 2);

        delete &ofFirst->Lifetime();
        QCOMPARE(f.complaints.GetReklamasjon(&first, false), nullptr);
    }

    void complaintActionsUseTheWindowOfNoSale()
    {
        Fixture f;
        FakeSalesScreen sale{NewSalesScreen{}};
        f.complaints.GetReklamasjon(&sale, true);
        f.actions.actiReklamasjonExecute();
        f.actions.actiReparasjonExecute();
        QCOMPARE(f.neighbours.complaintsMade, 2);
        QCOMPARE(f.journal,
                 (QStringList{"main disabled", "Reklamasjon.Execute(3)", "main enabled", "main disabled",
                              "Reklamasjon.ExecuteAsRepairOnly()", "main enabled"}));
        QCOMPARE(f.window.groupsHidden, 2);
    }

    void failedNewComplaintWindowIsFreedAndMainWindowEnabled()
    {
        Fixture f;
        f.neighbours.failNewComplaintWith = "Reklamasjonen feilet";
        QVERIFY_THROWS_EXCEPTION(Exception, f.actions.actiReklamasjonExecute());
        QVERIFY(f.neighbours.owner.children().isEmpty());
        QCOMPARE(f.journal.last(), QString("main enabled"));
    }

    void ordersThroughTheBackOffice_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QStringList>("journal");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("answering") << true << true << QStringList{"LumoraOrdreAPI.Execute(3, none)"}
                                   << QString();
        QTest::newRow("silent") << true << false << QStringList{}
                                << "Funksjonen \"Ordrer\" er ikke tilgjengelig for øyeblikket";
        QTest::newRow("not installed")
            << false << false << QStringList{"TfrmLumoraOrdre.Execute()"} << QString();
    }
    void ordersThroughTheBackOffice()
    {
        QFETCH(bool, installed);
        QFETCH(bool, answers);
        QFETCH(QStringList, journal);
        QFETCH(QString, refusal);
        Fixture f;
        f.backOffice.configured = installed;
        f.backOffice.answers = {answers};
        try {
            f.actions.actiLumoraOrdreExecute();
            f.actions.actiLumoraOrdreExecute();
            QVERIFY(refusal.isEmpty());
            QCOMPARE(f.neighbours.owner.children().size(), 1);
            journal << journal;
        } catch (const Exception& e) {
            QCOMPARE(e.message(), refusal);
        }
        QCOMPARE(f.journal, journal);
    }

    void webReturnNeedsAnsweringBackOffice()
    {
        Fixture f;
        f.backOffice.answers = {false};
        try {
            f.actions.actiInternettReturExecute();
            QFAIL("not refused");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QString("Lumora API er ikke tilgjengelig. Funksjonen kan ikke brukes."));
        }
        f.backOffice.answers = {true};
        f.actions.actiInternettReturExecute();
        QCOMPARE(f.journal, QStringList{"TfrmInternettRetur.Execute(3)"});
    }

    void loyaltyClub_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("parseMethod");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("journal");
        const QStringList dialog{"main disabled", "AvdNr(12)", "LojaleKunder.Execute"};
        QTest::newRow("off") << false << true << 2 << "55" << QStringList{};
        QTest::newRow("coupons fetched")
            << true << true << 2 << "55" << (dialog + QStringList{"OculosCoupons(55)", "main enabled"});
        QTest::newRow("other parse method")
            << true << true << 1 << "55" << (dialog + QStringList{"main enabled"});
        QTest::newRow("no member") << true << true << 2 << "  " << (dialog + QStringList{"main enabled"});
        QTest::newRow("cancelled") << true << false << 2 << "55" << (dialog + QStringList{"main enabled"});
    }
    void loyaltyClub()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, ok);
        QFETCH(int, parseMethod);
        QFETCH(QString, member);
        QFETCH(QStringList, journal);
        Fixture f;
        f.ini.WriteInteger("Oculos", "Enabled", enabled ? 1 : 0);
        f.ini.WriteInteger("Oculos", "ParseMethod", parseMethod);
        f.neighbours.loyalOk = ok;
        f.neighbours.loyalMember = member;
        f.actions.actiKundeklubbExecute();
        QCOMPARE(f.journal, journal);
        QCOMPARE(f.window.groupsHidden, 1);
    }

    void stoppedPayoutsForTheEmployee()
    {
        Fixture f;
        f.actions.actiStoppUtbetalingExecute();
        QCOMPARE(f.journal, QStringList{"StoppUtbetaling(3)"});
        QCOMPARE(f.window.groupsHidden, 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCustomerActions)
#include "tst_customeractions.moc"
