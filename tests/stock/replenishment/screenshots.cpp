// Renders the replenishment windows against the stand-in back office into PNG files:
// lumora_stock_replenishment_screenshots <folder>.
#include "backoffice/client/ApiWrapper.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "stock/replenishment/TfrmPaafyllingsordre.h"
#include "stock/replenishment/TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg.h"
#include "stock/replenishment/TfrmPaafyllingsordreListe.h"
#include "support/HangGuard.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QStyleFactory>
#include <QTest>

namespace {

// Makes the peer answer the route with the text of a fixture file. The result is false when the
// file cannot be opened, in which case the peer is not told anything, or when the peer does not
// take the reply.
bool tell(BackOfficePeer& peer, const QString& route, const QString& fixture)
{
    QFile file(QStringLiteral(LUMORA_GOODSRECEIPT_FIXTURES_DIR "/") + fixture + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) &&
           peer.setReply(QJsonObject{{"route", route}, {"body", QString::fromUtf8(file.readAll())}});
}

} // namespace

// The back office peer and its replies have to be ready before the client is made, and the client
// before the windows. A failure on the way ends the program with 1; after that the exit code is
// the one from the shots.
int main(int argc, char** argv)
{
    // Set before the application object exists, so that the windows are drawn in Qt's own
    // platform-independent style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Has to come before the windows are made; the plain QLocale() given to the last dialog is
    // this one.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    BackOfficePeer peer;
    if (!peer.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")) ||
        !tell(peer, QStringLiteral("Replenishment/GetReplenishmentOrders"),
              QStringLiteral("Replenishment/GetReplenishmentOrders-InTransit")) ||
        !tell(peer, QStringLiteral("Replenishment/GetReplenishmentOrderDetail"),
              QStringLiteral("Replenishment/GetReplenishmentOrderDetail-InTransit")))
        return 1;
    // The 12 and 3 are the two halves of the 12_3 that the peer was started with.
    TapiWrapper api(TapiWrapperSettings{peer.baseUrl(), "12", "3", "hemmelig", {}});
    // The customer id arrives some time after the client is made, so the event loop runs until it
    // is there or HangGuardMs has passed.
    if (!QTest::qWaitFor([&api] { return api.PosInternalCustomerId().HasValue(); }, HangGuardMs))
        return 1;
    ScriptedPrompter prompter;
    ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    // Makes a new set of services for each window over the same client, prompter and clock. The
    // clock stands still, so the pictures do not depend on the day they are taken, and the last
    // callback answers with a fixed person without asking anyone.
    auto services = [&] {
        return ReplenishmentServices{api,
                                     prompter,
                                     clock,
                                     [](const QString&) { return QString(); },
                                     {},
                                     [](int, const QString&, QWidget*) {
                                         return std::optional<QPair<QString, QString>>({"12", "Per Leder"});
                                     }};
    };
    {
        // Each window has a block of its own, so it is gone before the next one is made.
        TfrmPaafyllingsordreListe list(services());
        shots.saveModal(QStringLiteral("TfrmPaafyllingsordreListe"), [&list] { list.Execute(QString()); });
    }
    {
        TfrmPaafyllingsordre order(services());
        shots.saveModal(QStringLiteral("TfrmPaafyllingsordre"), [&order] { order.Execute(7001); });
    }
    {
        TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg correction(prompter, QLocale());
        shots.saveModal(QStringLiteral("TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg"), [&correction] {
            correction.Execute(QStringLiteral("370000071"), QStringLiteral("1001"), QStringLiteral("Melk"),
                               Quantity::fromUnits(10), Quantity::fromUnits(31));
        });
    }
    return shots.exitCode();
}
