// Renders the complaint window and its reason dialog on a small shop into PNG files:
// returns_complaints_screenshots <folder>.
#include "ComplaintRig.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before the rig creates widgets, since a widget takes the default locale when it is made.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    ComplaintRig rig;
    // The repair choice used below goes with the value 2, so it is written before the window
    // opens.
    rig.ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableComplaints"), QStringLiteral("2"));
    TfrmReklamasjon& window = rig.open();
    window.resize(1280, 900);
    // One reply serves one dialog, so it is lined up anew before the second scan.
    rig.answerReason(QStringLiteral("rbRepareres"), QStringLiteral("4711"));
    rig.scan(QStringLiteral("1001"));
    rig.answerReason(QStringLiteral("rbKastes"), QStringLiteral("4712"));
    rig.scan(QStringLiteral("1001"));
    shots.save(&window, QStringLiteral("TfrmReklamasjon"));
    {
        // The block ends the dialog's life before that of its parent window and of the rig whose
        // database it reads.
        ShopReasons reasons(rig.shop.connection());
        TfrmReklamasjonAarsak dialog(reasons, rig.ini, rig.prompter, QStringLiteral("Butikken"), &window);
        // Execute blocks until the dialog closes, so the call is handed over for the picture to be
        // taken meanwhile.
        shots.saveModal(QStringLiteral("TfrmReklamasjonAarsak"), [&dialog] { dialog.Execute(-1); });
    }
    return shots.exitCode();
}
