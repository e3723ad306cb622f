// Renders each dialog of the sales screen into a PNG file so a person can look at it: screenshots <folder>.
#include "customers/VelgKundegruppeDlg.h"
#include "frame/db/Connection.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/ReasonSource.h"
#include "frame/ui/TastaturFull.h"
#include "sales/dialogs/AvbrytBongDlg.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/dialogs/FlereVareSammeNr.h"
#include "sales/dialogs/InfoVedSalg.h"
#include "sales/dialogs/NyPris.h"
#include "sales/dialogs/NyVaretekst.h"
#include "sales/dialogs/OppgiVekt.h"
#include "sales/dialogs/OrdreTilleggsinfo.h"
#include "sales/dialogs/Rabatt.h"
#include "sales/dialogs/SubTotalRabatt.h"
#include "sales/dialogs/VareIkkeFunnetListe.h"
#include "sales/ReceiptTables.h"
#include "support/ManualClock.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/UpgradedDatabase.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QStyleFactory>

namespace {
// Points to a local object of main, so it is valid only from its assignment there until main
// returns.
WindowShots* shots = nullptr;

// Fills in just the id and the name. The texts are read as UTF-8, so Norwegian letters in the
// source come out right.
ProductRecord product(const char* id, const char* name)
{
    ProductRecord record;
    record.set(QStringLiteral("Va_Id"), QString::fromUtf8(id));
    record.set(QStringLiteral("Va_Navn"), QString::fromUtf8(name));
    return record;
}
} // namespace

int main(int argc, char** argv)
{
    // Qt draws Fusion itself instead of using the platform's own look, which keeps pictures from
    // different machines comparable.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before any dialog is built, because widgets take up the default locale when they are
    // created; a later change would leave them with the old number format.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // Without an argument the pictures go to a folder named screenshots, relative to the working
    // directory.
    WindowShots folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    shots = &folder;

    QWidget mainWindow;
    QFont font = QApplication::font();
    font.setPointSize(14);
    mainWindow.setFont(font);
    mainWindow.resize(1024, 768);
    // Hands out a pointer to a local object, so mainWindow must live until the last dialog is
    // done. Its font and size are set first, ready for whoever asks the link for the window.
    MainWindowLink::setWindow(&mainWindow);
    SeededKeyboardLayouts layouts;
    // The layouts are passed by address too and must outlive each keyboard that uses them.
    TfraTastaturFull::setDefaultServices(nullptr, &layouts);

    // saveModal is given a function that builds and runs the dialog, whereas the list of products
    // not found further down is shown first and then passed to save as a window.
    shots->saveModal(QStringLiteral("TfrmRabatt"), [] {
        DiscountDialogSettings settings;
        settings.AllowDiscountOnAllItems = true;
        TfrmRabatt window(settings, nullptr);
        // 19920 with two decimals is 199.20, which is 249 less 20 percent.
        window.Execute(Money::fromUnits(249), Percent::fromWhole(10), Money::fromDecimal(19920, 2),
                       Percent::fromWhole(15));
    });
    shots->saveModal(QStringLiteral("TfrmRabatt_amount"), [] {
        TfrmRabatt window(DiscountDialogSettings{}, nullptr);
        window.ExecuteWithAmount(Money::fromUnits(640));
    });
    shots->saveModal(QStringLiteral("TfrmSubTotalRabatt"), [] {
        TfrmSubTotalRabatt window;
        window.Execute(Money::fromUnits(400), Money::fromUnits(380), Money::fromUnits(1249));
    });
    shots->saveModal(QStringLiteral("TfrmEndreAntall"), [] {
        TfrmEndreAntall window;
        window.Execute(Quantity::fromUnits(2));
    });
    shots->saveModal(QStringLiteral("TfrmOppgiVekt"), [] {
        TfrmOppgiVekt window(nullptr);
        window.Execute(Quantity::fromUnits(2));
    });
    shots->saveModal(QStringLiteral("TfrmNyVaretekst"), [] {
        QStringList extra{QStringLiteral("Gaveinnpakning")};
        // This helper is called instead of the dialog class, so no window object appears here.
        Functions::NyVaretekst(QStringLiteral("Ullgenser str. M"), extra, true, 40, QString());
    });
    shots->saveModal(QStringLiteral("TfrmNyPris"), [] {
        TfrmNyPris window(false, nullptr);
        window.ShowRemovePrice(true);
        window.Execute(Percent::fromWhole(25), Money::fromUnits(299));
    });
    shots->saveModal(QStringLiteral("TfrmFlereVareSammeNr"), [] {
        TfrmFlereVareSammeNr window;
        // The products share one number and differ only in name, which is the case this dialog has
        // to sort out.
        window.Execute({product("7038010009457", "Melk 1 l"), product("7038010009457", "Melk lett 1 l"),
                        product("7038010009457", "Melk ekstra lett 1 l")});
    });
    shots->saveModal(QStringLiteral("TfrmOrdreTilleggsinfo"), [] {
        ReceiptTables tables;
        tables.memOrdre.append();
        tables.memOrdre.setValue(QStringLiteral("Or_Postnr"), QStringLiteral("0150"));
        // Posted before ofReceipt reads the table, so the dialog starts from a finished row with
        // just the postal code filled in.
        tables.memOrdre.post();
        TfrmOrdreTilleggsinfo window;
        window.Execute(TfrmOrdreTilleggsinfo::ofReceipt(tables.memOrdre));
    });
    shots->saveModal(QStringLiteral("TfrmAvbrytBongDlg"), [] {
        TfrmAvbrytBongDlg window;
        window.Execute();
    });
    {
        ManualClock clock;
        // The print callback does nothing, so no printer is needed.
        TfrmVareIkkeFunnetListe window(clock, [](const PrintJob&) {});
        for (const char* code : {"7040001", "123456", "9988"}) {
            window.AddItem(QString::fromLatin1(code));
            // Moves the clock by hand between items, so the three are added at 0, 42 and 84
            // seconds without any waiting.
            clock.advanceSecs(42);
        }
        window.Show(80, 600);
        shots->save(&window, QStringLiteral("TfrmVareIkkeFunnetListe"));
    }
    {
        // Lives for the whole block because both functions below capture it by reference and their
        // dialogs read from its connection.
        UpgradedDatabase database;
        // The product has to exist before the dialog is run with its number, 7040.
        database.connection().exec(QStringLiteral(
            "INSERT INTO vare (va_id, va_navn, va_infointern, va_infoekstern, va_inforegel) "
            "VALUES ('7040', 'Kaffe hele bønner 500 g', 'Kampanjevare uke 10: maks 4 per kunde.', "
            "'Oppbevares tørt og mørkt. Best før: se pakningen.', 1)"));
        shots->saveModal(QStringLiteral("TfrmInfoVedSalg"), [&database] {
            TfrmInfoVedSalg window(database.connection());
            window.SetPrintBoxVisible(true);
            window.Execute(QStringLiteral("7040"));
        });
        // Added to the same database before the customer group dialog opens, so it has three
        // groups to offer.
        database.connection().exec(QStringLiteral("INSERT INTO KUNDEGRUPPE (KG_ID, KG_NAVN) VALUES (1, "
                                                  "'Bedrifter'), (2, 'Skoler'), (3, 'Idrettslag')"));
        shots->saveModal(QStringLiteral("TfrmVelgKundegruppeDlg"), [&database] {
            TfrmVelgKundegruppeDlg window(database.connection());
            window.Execute(1, 2);
        });
    }
    // The result comes from the object that saved the pictures instead of a fixed 0, so a calling
    // script gets its verdict.
    return folder.exitCode();
}
