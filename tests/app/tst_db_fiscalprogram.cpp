#include "app/FiscalBinding.h"
#include "fiscal/SAFTdlg.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "payment/BetalingWindow.h"
#include "ProgramMainWindowRig.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenModal.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The till program's main window over a shop with one product and Kari logged in, its sales windows and
// fiscal windows bound as the program binds them, without devices. The receipt-signing key is what the
// test puts in the program folder.
struct FiscalTill : ProgramMainWindowRig
{
    FiscalTill()
    {
        db::Connection& c = database.connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('8501', 'Veske', 100, 100, 25)");
        c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?, IN_KASSENR = ?, IN_ORGNR = ?"),
               {QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("987654321")});
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES (?, ?, 1, ?)"),
               {QStringLiteral("7"), QStringLiteral("Kari"), QStringLiteral("12")});
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                        QStringLiteral("600000"));
    }
    ~FiscalTill()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(widget))
                delete widget;
        close();
    }

    static QString keyFile() { return ProgramFolder::filePath(SigningKey::DefaultFileName); }

    void start()
    {
        MainWindowParts parts = this->parts();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("7");
        kari.An_Navn = QStringLiteral("Kari");
        kari.Partial_An_Id = kari.An_Id;
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        parts.salesWindows = [](std::function<SalesScreenContext()> context) {
            return std::make_unique<SalesWindowHost>(std::move(context), [] { return nullptr; });
        };
        BindFiscalWindows(parts, prompter, clock);
        open(std::move(parts));
    }

    // A sale with one bag, as "Ekspedere" opens it.
    TfrmOrdre* saleWithABag()
    {
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(widget)) {
                auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
                QTest::keyClicks(field, QStringLiteral("8501"));
                QTest::keyClick(field, Qt::Key_Return);
                return sale;
            }
        return nullptr;
    }
};

// Whether a payment screen came up while it lived; one that does is left at once.
class PaymentScreenWatch
{
public:
    PaymentScreenWatch()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* screen = qobject_cast<TfrmBetalingWindow*>(QApplication::activeModalWidget())) {
                seen = true;
                screen->reject();
            }
        });
        poll_.start(10);
    }
    bool seen = false;

private:
    QTimer poll_;
};

} // namespace

// The main window's fiscal functions as the program binds them: the SAF-T export writes its file, and a
// till whose receipt-signing key cannot be used says so at start and takes no payment.
class TestDbFiscalProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSaftActionWritesTheExportFile()
    {
        FiscalTill till;
        SigningKey::GenerateKeyFile(FiscalTill::keyFile());
        till.start();
        bool exported = false;
        whenModal<TfrmSAFTdlg>([&exported](TfrmSAFTdlg* dialog) {
            auto* period = dialog->findChild<QComboBox*>(QStringLiteral("cbTidspunkt"));
            period->setCurrentIndex(period->findText(QStringLiteral("I DAG")));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
            exported = !dialog->isVisible();
        });
        till.window->findChild<QAction*>(QStringLiteral("actiSAFT"))->trigger();

        QVERIFY(exported);
        QFile file(QDir(ProgramFolder::filePath(QStringLiteral("SAF-T")))
                       .filePath(QStringLiteral("SAF-T Cash Register_987654321_20260305100000_1_1.xml")));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray xml = file.readAll();
        QVERIFY(xml.contains("urn:StandardAuditFile-Taxation-CashRegister:NO"));
        QVERIFY(xml.contains("registerID>12_3</"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aKeyThatCannotBeUsedIsToldAtStartAndRefusesPayment_data()
    {
        QTest::addColumn<QByteArray>("keyText");
        QTest::addColumn<QString>("message");
        QTest::newRow("no key file") << QByteArray()
                                     << QStringLiteral("Finner ikke nøkkelfilen for signering av "
                                                       "kvitteringer (%1)");
        QTest::newRow("not a key") << QByteArray(
                                          "-----BEGIN PRIVATE KEY-----\nbroken\n-----END PRIVATE KEY-----\n")
                                   << QStringLiteral("Error reading private key, ");
    }
    void aKeyThatCannotBeUsedIsToldAtStartAndRefusesPayment()
    {
        QFETCH(QByteArray, keyText);
        QFETCH(QString, message);
        FiscalTill till;
        if (!keyText.isEmpty()) {
            QFile key(FiscalTill::keyFile());
            QVERIFY(key.open(QIODevice::WriteOnly) && key.write(keyText) == keyText.size());
        }
        const auto expectRefusal = [&] {
            if (keyText.isEmpty())
                till.prompter.expectMessage(message.arg(FiscalTill::keyFile()));
            else
                till.prompter.expectMessageStartingWith(message);
        };
        expectRefusal();
        till.start();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));

        TfrmOrdre* sale = till.saleWithABag();
        QVERIFY(sale);
        expectRefusal();
        PaymentScreenWatch payment;
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCoreApplication::processEvents();

        QVERIFY(!payment.seen);
        QCOMPARE(till.database.connection().query("SELECT BT_ID FROM BETALING").size(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbFiscalProgram)
#include "tst_db_fiscalprogram.moc"
