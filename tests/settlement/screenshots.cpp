// Renders the settlement dialog's pages and the bank amount dialog into PNG files: settlement_screenshots
// <folder>.
#include "frame/db/Connection.h"
#include "frame/ui/MainWindowLink.h"
#include "settlement/BankterminalOppgjorBelop.h"
#include "settlement/KasseoppgjorWindow.h"
#include "settlement/PrintCopyWindow.h"
#include "SettlementRig.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>

namespace {
// Points at a local of main and is set before the first picture is taken. Being global, it can be
// used in the timer's lambda without a capture.
WindowShots* shots = nullptr;

// The smallest shop the pages can show something for: one settings row, one employee, and two
// orders paid with different tenders, 1250 and 3480.50.
void sampleShop(db::Connection& c)
{
    // Emptied first so that the row inserted below is the only settings row.
    c.exec(QStringLiteral("DELETE FROM INNSTILLINGER"));
    c.exec(QStringLiteral(
        "INSERT INTO INNSTILLINGER (IN_AVDNR, IN_KASSENR, IN_VU_ID) VALUES ('12', '1', 'NOK')"));
    c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('K1', 'Kari Hansen')"));
    c.exec(QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (1, 0), (2, 0)"));
    c.exec(QStringLiteral(
        "INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) VALUES "
        "(1, 1, 1, 1250, 'NOK', 1), (2, 2, 2, 3480.50, 'NOK', 1)"));
}
} // namespace

int main(int argc, char** argv)
{
    // A fixed style keeps the pictures from following the desktop they are made on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before any window is built, so numbers and dates that use the default locale come out in
    // Norwegian form on every machine.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    shots = &folder;
    // Stands in as the program's main window and is registered before the settlement windows are
    // created, so its font and size are already there for code that looks it up.
    QWidget mainWindow;
    QFont font = QApplication::font();
    font.setPointSize(12);
    mainWindow.setFont(font);
    mainWindow.resize(1024, 768);
    MainWindowLink::setWindow(&mainWindow);

    TestDatabase database;
    // The schema has to be in place before sampleShop, which inserts into its tables.
    upgradeToProgramSchema(database);
    sampleShop(database.connection());
    SettlementRig rig;
    TfrmKasseoppgjor& rules = rig.make(database.connection(), database.folder());
    rules.Open(QStringLiteral("K1"), QStringLiteral("Kari Hansen"), false);
    // Gives the pages figures to show: five of 100 make 500 in change money, and six of 200 make
    // 1200 counted.
    for (SettlementDenomination& d : rules.denominations()) {
        if (d.Pe_Verdi == Money::fromUnits(100))
            d.OPL_VEKSLEPENGER = 5;
        if (d.Pe_Verdi == Money::fromUnits(200))
            d.OPL_OPPTALT = 6;
    }
    TfrmKasseoppgjorWindow window(rules, rig.prompter);
    window.resize(1024, 768);
    window.Prepare();
    window.meAntKunder->setText(QStringLiteral("1520"));
    window.meNattsafeInnkastnummer->setText(QStringLiteral("12345678"));
    window.meNattsafeInnkastnummer2->setText(QStringLiteral("12345678"));
    // The first page is the one showing after Prepare; the two others are reached by clicking
    // their buttons, as a user would, with a picture after each click.
    shots->save(&window, QStringLiteral("TfrmKasseoppgjor_vekslepenger"));
    window.btnOpptalt->click();
    shots->save(&window, QStringLiteral("TfrmKasseoppgjor_opptalt"));
    window.btnOppgjor->click();
    shots->save(&window, QStringLiteral("TfrmKasseoppgjor_oppgjor"));
    window.hide();

    // With a tender in euro the grids group their rows by currency.
    database.connection().exec(
        QStringLiteral("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID, BF_AKTIV, BF_PAAVIRKERSALG) "
                       "VALUES (50, 'EURO', 'EUR', 1, 1)"));
    database.connection().exec(
        QStringLiteral("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) "
                       "VALUES (3, 2, 50, 120, 'EUR', 10)"));
    // A new rig and a new settlement are opened after the euro rows are in the database; the first
    // settlement was opened before they existed.
    SettlementRig currencyRig;
    TfrmKasseoppgjor& currencyRules = currencyRig.make(database.connection(), database.folder());
    currencyRules.Open(QStringLiteral("K1"), QStringLiteral("Kari Hansen"), false);
    TfrmKasseoppgjorWindow currencyWindow(currencyRules, currencyRig.prompter);
    currencyWindow.resize(1024, 768);
    currencyWindow.Prepare();
    shots->save(&currencyWindow, QStringLiteral("TfrmKasseoppgjor_valuta_vekslepenger"));
    currencyWindow.btnOpptalt->click();
    shots->save(&currencyWindow, QStringLiteral("TfrmKasseoppgjor_valuta_opptalt"));
    currencyWindow.btnOppgjor->click();
    shots->save(&currencyWindow, QStringLiteral("TfrmKasseoppgjor_valuta_oppgjor"));
    currencyWindow.hide();

    TfrmBankterminalOppgjorBelop amount(nullptr, rig.prompter);
    // The timer is started before Execute because Execute does not return while the dialog is
    // open. After 200 ms the lambda runs inside the dialog's own event loop, takes the picture and
    // rejects the dialog, which lets main go on; without it the program would wait for a user.
    QTimer::singleShot(200, &amount, [&amount] {
        shots->save(&amount, QStringLiteral("TfrmBankterminalOppgjorBelop"));
        amount.reject();
    });
    amount.Execute(QStringLiteral("Les av totalbeløpet på utskriften og tast beløpet i feltet nedenfor"),
                   QString());

    // The copy window over two receipts of the last hour, the first with its print file.
    database.connection().exec(QStringLiteral("UPDATE ORDRE SET OR_KU_ID = 1, OR_TIDSPUNKT = ?"),
                               {QDateTime::currentDateTime().addSecs(-3600)});
    // Opening a file for writing does not create missing folders, so the path is made first. Only
    // order 2 gets a print file; order 1 has none.
    QDir(database.folder()).mkpath(QStringLiteral("Receipt/0"));
    QFile receipt(QDir(database.folder()).filePath(QStringLiteral("Receipt/0/2.txt")));
    // The text is written as UTF-8 behind a byte order mark, with CRLF line ends. The sum agrees
    // with the lines: 59.90 + 199.00 = 258.90. If the file cannot be opened, the picture is still
    // taken, only without this receipt.
    if (receipt.open(QIODevice::WriteOnly))
        receipt.write(QByteArray("\xef\xbb\xbf") +
                      QStringLiteral("Demobutikken\r\nStorgata 1\r\n\r\nKaffe 500 g           59,90\r\n"
                                     "Paraply              199,00\r\n\r\nTOTALT               258,90\r\n")
                          .toUtf8());
    receipt.close();
    IniDocument copyIni;
    TfrmPrintCopy copies({database.connection(),
                          copyIni,
                          {},
                          nullptr,
                          database.folder(),
                          QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                          {}},
                         rig.prompter);
    // The window is filled before it is shown, after the order times and the receipt file above
    // are in place.
    copies.Prepare(ptReceipt);
    copies.show();
    shots->save(&copies, QStringLiteral("TfrmPrintCopy"));
    // The exit status comes from the object that took all the pictures, so a script running this
    // program gets its verdict.
    return folder.exitCode();
}
