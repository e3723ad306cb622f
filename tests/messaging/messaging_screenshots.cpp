// Renders the mailbox "Post" and the pop-up list "Nye meldinger" on a small shop into PNG files:
// messaging_screenshots <folder>.
#include "MailboxRig.h"
#include "messaging/MailMain.h"
#include "messaging/NyeMeldinger.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    // A fixed style keeps the pictures independent of the desktop's own theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    MailboxRig rig;
    // The rig's clock stands at 10:15, so this is 08:15. The sample messages are dated relative to
    // it, which keeps their times the same from run to run.
    const QDateTime morning = rig.clock.now().addSecs(-2 * 3600);
    const qint64 prices =
        rig.message(0, QStringLiteral("butikk@lumora.test"),
                    QStringLiteral("Nye priser på kaffe fra mandag.\nSe vedlagt prisliste."), false, morning);
    // The content is only a PDF header; the windows are rendered with the attachments' names and
    // nothing here opens the files.
    rig.attachment(prices, QStringLiteral("Prisliste uke 19.pdf"), "%PDF-1.4");
    rig.attachment(prices, QStringLiteral("Hylleforkant.pdf"), "%PDF-1.4");
    rig.message(0, QStringLiteral("butikk@lumora.test"),
                QStringLiteral("Husk varetelling fredag etter stengetid."), true, morning.addDays(-1));
    rig.message(0, QStringLiteral("butikk@lumora.test; lager@lumora.test"),
                QStringLiteral("Blåbær og jordbær kommer med bilen i morgen."), true, morning.addDays(-3));
    {
        // The inner block destroys the mailbox before the type 3 messages are inserted, so its
        // picture is taken without them.
        TfrmMailMain mailbox(rig.services());
        mailbox.resize(1024, 700);
        shots.save(&mailbox, QStringLiteral("TfrmMailMain"));
    }
    // Two unread messages and one read, at 08:15, 08:25 and 08:35, give the list both states.
    rig.message(3, QStringLiteral("Alle butikker"), QStringLiteral("Kassesystemet oppdateres i natt kl. 02."),
                false, morning);
    rig.message(3, QStringLiteral("Alle butikker"), QStringLiteral("Ny kampanje på paraply fra 1. juni."),
                false, morning.addSecs(600));
    rig.message(3, QStringLiteral("Butikk 1"), QStringLiteral("Takk for innsatsen i helgen!"), true,
                morning.addSecs(1200));
    TfrmNyeMeldinger list(rig.services());
    list.resize(900, 600);
    shots.save(&list, QStringLiteral("TfrmNyeMeldinger"));
    // The shots object supplies the exit code, which tells a calling script how the run went.
    return shots.exitCode();
}
