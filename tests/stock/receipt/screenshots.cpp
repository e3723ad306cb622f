// Renders the goods receipt's windows on a small shop with its back office standing in beside it (its
// database, and its API for the receipt of a known delivery) into PNG files: stock_receipt_screenshots
// <folder>.
#include "backoffice/client/ApiWrapper.h"
#include "GoodsReceiptRig.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "stock/receipt/GoodsReceiptStore.h"
#include "stock/receipt/TfrmOrdreSokFraLumora.h"
#include "stock/receipt/TfrmVaremottakAPI.h"
#include "stock/receipt/TfrmVaremottakAPIStart.h"
#include "stock/receipt/TfrmVaremottakAvvik.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "stock/receipt/TfrmVaremottakMetodeVelger.h"
#include "stock/receipt/TfrmVaremottakSok.h"
#include "support/HangGuard.h"
#include "support/WhenModal.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTest>
#include <QTreeView>

namespace {

// Has the peer answer the route with the text of a JSON fixture. False when the file does not
// open, in which case no reply is set, or when the peer does not accept the reply.
bool tell(BackOfficePeer& peer, const QString& route, const QString& fixture)
{
    QFile file(QStringLiteral(LUMORA_GOODSRECEIPT_FIXTURES_DIR "/") + fixture + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) &&
           peer.setReply(QJsonObject{{"route", route}, {"body", QString::fromUtf8(file.readAll())}});
}

// The receipt through the back office's API: its start dialog on a supplier's order list, then the window
// with the delivery of a packing slip.
bool apiReceiptShots(GoodsReceiptRig& rig, WindowShots& shots)
{
    BackOfficePeer peer;
    // The replies for the suppliers and their orders are set before the client and the window
    // exist, so that they are there when the start dialog asks.
    if (!peer.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")) ||
        !tell(peer, QStringLiteral("Supplier/Query"), QStringLiteral("Supplier/Query-Candidates")) ||
        !tell(peer, QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"),
              QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates-PurchaseOrders")))
        return false;
    TapiWrapper api(TapiWrapperSettings{peer.baseUrl(), "12", "3", "hemmelig", {}});
    // The client gets the customer id asynchronously. The event loop has to run until it has
    // arrived, and the run is given up when the guard time is over.
    if (!QTest::qWaitFor([&api] { return api.PosInternalCustomerId().HasValue(); }, HangGuardMs))
        return false;
    ApiGoodsReceiptServices services{api,
                                     rig.shop.connection(),
                                     rig.prompter,
                                     rig.clock,
                                     [](const QString&) { return QString(); },
                                     {},
                                     rig.folder.path(),
                                     [&rig](int, const QString&, QWidget*) {
                                         return std::optional<QPair<QString, QString>>(rig.employee);
                                     }};
    auto* window = new TfrmVaremottakAPI(std::move(services));
    window->resize(1280, 900);
    // Registered before Execute, because the start dialog is modal and comes up inside that call.
    // The handler takes the picture and leaves the dialog again.
    whenModal<TfrmVaremottakAPIStart>([&shots](TfrmVaremottakAPIStart* start) {
        start->lcLeverandor->setCurrentIndex(0);
        // Qt emits activated on a user's choice but not on setCurrentIndex, so the signal is sent
        // by hand to make the dialog react to the supplier.
        Q_EMIT start->lcLeverandor->activated(0);
        start->grdBestilling->expandAll();
        shots.save(start, QStringLiteral("TfrmVaremottakAPIStart"));
        // Ends the modal dialog without choosing an order, which lets Execute return.
        start->reject();
    });
    window->Execute(rig.employee.first);
    // Replaces the reply for the same route: the dialog opened next finds despatch advices where
    // the first one found purchase orders.
    if (!tell(peer, QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates"),
              QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates-DespatchAdvice")))
        return false;
    // Handles the second start dialog, the one opened by btnReference below. It picks the
    // supplier, enters the packing slip and accepts, so the window shows a delivery when its
    // picture is taken.
    whenModal<TfrmVaremottakAPIStart>([](TfrmVaremottakAPIStart* start) {
        Q_EMIT start->lcLeverandor->activated(0);
        start->mePakkseddelNr->setText(QStringLiteral("PS-2001"));
        start->btnOK->click();
    });
    window->btnReference->click();
    shots.save(window, QStringLiteral("TfrmVaremottakAPI"));
    window->close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt draws Fusion itself, so the pictures do not take on the native style of the platform they
    // are made on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before the first window is built, so that what is formatted with the default locale
    // comes out with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // Without an argument the pictures go to a folder named screenshots.
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    GoodsReceiptRig rig;
    // The last number of a line is the quantity on the packing slip. Melk has 4 there and is
    // scanned as 5 below, Kaffe has 2 and is scanned as 2, so the receipt has one line that
    // deviates by 1 and one that matches.
    rig.backOffice.addOrder(7001, 8, 1,
                            {{QStringLiteral("1001"), QStringLiteral("Melk"), 6, 4},
                             {QStringLiteral("123456789"), QStringLiteral("Kaffe"), 2, 2}});
    TfrmVaremottak& window = rig.open();
    window.resize(1280, 900);
    rig.scan(QStringLiteral("1001"), 5);
    rig.scan(QStringLiteral("123456789"), 2);
    // The search dialog is opened twice: here for its picture, and below to accept the order,
    // which gives the receipt its packing slip quantities.
    shots.saveModal(QStringLiteral("TfrmOrdreSokFraLumora"), [&window] { window.btnReference->click(); });
    whenModal<TfrmOrdreSokFraLumora>([](TfrmOrdreSokFraLumora* search) { search->OKBtn->click(); });
    window.btnReference->click();
    shots.save(&window, QStringLiteral("TfrmVaremottak"));
    window.findChild<QPushButton*>(QStringLiteral("bbtnNesteMeny"))->click();
    shots.save(&window, QStringLiteral("TfrmVaremottak_nestemeny"));
    {
        // Works on the open receipt's tables, so it comes after the order has been chosen and
        // there is something to compare.
        TfrmVaremottakAvvik deviations(
            rig.prompter, [] {}, &window);
        shots.saveModal(QStringLiteral("TfrmVaremottakAvvik"),
                        [&] { deviations.Execute(window.Receipt().Tables()); });
    }
    {
        TfrmVaremottakLukk closing(rig.prompter, &window);
        shots.saveModal(QStringLiteral("TfrmVaremottakLukk"),
                        [&] { closing.Execute(window.Receipt().Tables()); });
    }
    // The list below reads the shop database through a store of its own, so the receipt has to be
    // stored before the list can show it.
    window.Receipt().SaveLocally();
    {
        GoodsReceiptStore store(rig.shop.connection());
        TfrmVaremottakSok list(store, rig.prompter, &window);
        shots.saveModal(QStringLiteral("TfrmVaremottakSok"), [&list] { list.Execute(); });
    }
    {
        TfrmVaremottakMetodeVelger chooser;
        shots.saveModal(QStringLiteral("TfrmVaremottakMetodeVelger"), [&chooser] { chooser.Execute(); });
    }
    // A peer, fixture or client that fails ends the run with 1; otherwise the exit code is that of
    // the pictures.
    if (!apiReceiptShots(rig, shots))
        return 1;
    return shots.exitCode();
}
