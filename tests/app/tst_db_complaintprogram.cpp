#include "app/ProgramBinding.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "returns/complaints/TfrmReklamasjon.h"
#include "returns/complaints/TfrmReklamasjonAarsak.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The till program with every subsystem bound in as the program binds it, complaints with repairs on, its
// receipt printer on a pseudo-terminal and the back office's database named by Lumora.UDL in the program
// folder.
struct ComplaintTill : ProgramMainWindowRig
{
    GoodsReceiptBackOffice backOffice;
    PtyDevice printer;

    ComplaintTill()
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableComplaints"), QStringLiteral("2"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        MainWindowParts p = parts();
        p.power = std::make_unique<DisabledPowerControl>();
        BindProgram(p, {iniFileName(), prompter, logger, clock});
        open(std::move(p));
    }
    ~ComplaintTill()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmReklamasjon*>(top))
                delete top;
        close();
    }
    static TfrmReklamasjon* openComplaint()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* complaint = qobject_cast<TfrmReklamasjon*>(top); complaint && complaint->isVisible())
                return complaint;
        return nullptr;
    }
    qint64 firstReason()
    {
        return database.connection()
            .query("SELECT MIN(GR_ID) AS ID FROM GRUNN WHERE GR_GT_ID = 12")
            .first("ID")
            .toLongLong();
    }
};

void complaintClerkLogsIn()
{
    whenModal<TfrmLogin>([](TfrmLogin* login) {
        auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
        number->clear();
        QTest::keyClicks(number, QStringLiteral("12"));
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
}

} // namespace

// The main window's "Reparasjon": the complaint window through the login, its repair line approved, stored,
// booked in the back office's database and printed twice on the receipt printer.
class TestDbComplaintProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRepairIsStoredBookedAndPrintedForShopAndCustomer()
    {
        ComplaintTill till;
        complaintClerkLogsIn();
        till.window->findChild<QAction*>(QStringLiteral("actiReparasjon"))->trigger();
        TfrmReklamasjon* complaint = ComplaintTill::openComplaint();
        QVERIFY(complaint);
        const qint64 reason = till.firstReason();
        bool repairOnly = false;
        whenModal<TfrmReklamasjonAarsak>([reason, &repairOnly](TfrmReklamasjonAarsak* dialog) {
            repairOnly = dialog->rbRepareres->isChecked() && dialog->gbModus->isHidden();
            dialog->findChild<QRadioButton*>(QStringLiteral("rbGrunn%1").arg(reason))->click();
            dialog->meBestNr->setText(QStringLiteral("4711"));
            dialog->OKBtn->click();
        });
        complaint->edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(complaint->edVa_Id, Qt::Key_Return);
        QVERIFY(repairOnly);
        till.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere Reklamasjonen (kan ikke omgjøres) ?"), true);
        till.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over Reklamasjonen?"),
                                     true);
        complaint->btnAccept->click();
        QTRY_VERIFY(!ComplaintTill::openComplaint());
        QCOMPARE(till.database.connection()
                     .query("SELECT REK_STATUS FROM REKLAMASJON")
                     .first("REK_STATUS")
                     .toInt(),
                 2);
        QCOMPARE(till.backOffice.bookedComplaintLines().value(0, "REKL_TYPE").toInt(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().count("R E K L A M A S J O N") == 2, 20000);
        QVERIFY(till.printer.Received().contains("VARER SOM SKAL REPARERES:"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbComplaintProgram)
#include "tst_db_complaintprogram.moc"
