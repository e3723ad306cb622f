// Renders the return windows against the stand-in back office into PNG files: returns_screenshots <folder>.
// The method dialog, the return from a receipt with two lines partly returned before, and the receipt
// finder with the purchases of one phone number.
#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "returns/FinnBongDlg.h"
#include "returns/ReturFraKvitteringDlg.h"
#include "returns/ReturMetodeDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTimer>

namespace {

// Takes the first order of the fixture as a template and overwrites what identifies the sale, so
// the windows get a full order while a caller names only what differs. An entry of lines needs
// just the keys that change; the rest come from the fixture's first order line. An unreadable
// fixture gives an empty object.
QJsonObject shotSale(int id, int day, const QJsonArray& lines)
{
    QFile file(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/ShopOrder/Query.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject sale =
        QJsonDocument::fromJson(file.readAll()).object().value("shopOrders").toArray().first().toObject();
    sale.insert("id", id);
    sale.insert("departmentId", 5012);
    sale.insert("cashPointId", "3");
    sale.insert("phone", "99887766");
    // The id is padded to seven digits before it is appended: 1234 ends the code as 0001234. The
    // receipt window is later given this same value, read back from the sale.
    sale.insert("barCode", QStringLiteral("2000000000000%1").arg(id, 7, 10, QLatin1Char('0')));
    sale.insert("receiptId", QStringLiteral("12-3-%1").arg(id));
    sale.insert("orderDate", QStringLiteral("2026-02-%1T10:00:00.000").arg(day, 2, 10, QLatin1Char('0')));
    QJsonArray withLines;
    // Read before the collection is replaced below, since afterwards the fixture's own line would
    // be gone.
    const QJsonObject model = sale.value("shopOrderLineCollection").toArray().first().toObject();
    for (const QJsonValue& value : lines) {
        QJsonObject line = model;
        const QJsonObject given = value.toObject();
        for (auto it = given.begin(); it != given.end(); ++it)
            line.insert(it.key(), it.value());
        withLines.append(line);
    }
    sale.insert("shopOrderLineCollection", withLines);
    return sale;
}

// Keeps the event loop turning until the condition holds, ten seconds at most.
void waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    // Gives up silently after ten seconds; the caller goes on, and a picture is then taken of
    // whatever the window shows.
    while (!condition() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Set before any window is built, because a new default only reaches QLocale objects
    // constructed after it.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));

    TestDatabase database;
    upgradeToProgramSchema(database);
    BackOfficePeer backOffice;
    // The peer's user name and password match the 12, 3 and password handed to the wrapper below.
    if (!backOffice.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")))
        return 1;
    const QJsonObject bought = shotSale(1234, 20,
                                        {QJsonObject{{"id", 1},
                                                     {"itemId", "1001"},
                                                     {"itemName", "Genser"},
                                                     {"orderCount", 2},
                                                     {"currencyPriceIncVat", 499},
                                                     {"discountPercent", 10}},
                                         QJsonObject{{"id", 2},
                                                     {"itemId", "1002"},
                                                     {"itemName", "Lue"},
                                                     {"orderCount", 1},
                                                     {"currencyPriceIncVat", 149.9},
                                                     {"discountPercent", 0}}});
    // Order 1300 takes back one of the two Genser bought in order 1234.
    QJsonObject returned =
        shotSale(1300, 22, {QJsonObject{{"id", 1}, {"itemId", "1001"}, {"orderCount", -1}}});
    // This link to order 1234 is what makes 1300 a return of that purchase; the negative count
    // alone names no original.
    returned.insert("shopOrderReturnCollection",
                    QJsonArray{QJsonObject{{"originalOrderId", 1234}, {"originalCashPointId", "3"}}});
    QJsonArray kept{bought, returned};
    // Six more purchases, 1240 to 1245, on days 1, 4, 7, 10, 13 and 16. They share the phone
    // number set in shotSale, so they fill the finder's grid.
    for (int i = 0; i < 6; ++i)
        kept.append(shotSale(1240 + i, 1 + 3 * i,
                             {QJsonObject{{"id", 1}, {"itemId", "1003"}, {"itemName", "Skjerf"}}}));
    backOffice.keepOrders(kept);
    TapiWrapper api(TapiWrapperSettings{backOffice.baseUrl(), "12", "3", "hemmelig", {}});
    waitFor([&] { return api.Available(); });

    const IniDocument ini = IniDocument::fromBytes({});
    ScriptedPrompter prompter;
    const ReturnDialogServices services{&api, database.connection(), ini, prompter, QStringLiteral("9990")};

    TfrmReturMetodeDlg method;
    shots.saveModal(QStringLiteral("TfrmReturMetodeDlg"), [&] { method.Execute(); });

    TfrmReturFraKvitteringDlg receipt(services);
    // Armed before Execute, which blocks until the dialog closes; the timer fires inside the
    // dialog's own event loop.
    QTimer::singleShot(300, [&] {
        receipt.meKvitteringsnr->setText(bought.value("barCode").toString());
        // The enabled button is taken as the sign that the receipt has been fetched; a picture
        // taken sooner could show an empty window.
        waitFor([&] { return receipt.OKBtn->isEnabled(); });
        shots.save(&receipt, QStringLiteral("TfrmReturFraKvitteringDlg"));
        // Ends Execute without carrying out a return, so the order data are the same for the
        // finder.
        receipt.reject();
    });
    receipt.Execute();

    TfrmFinnBongDlg finder(services);
    QTimer::singleShot(300, [&] {
        finder.meSearchString->setText(QStringLiteral("99887766"));
        finder.btnSearch->click();
        // The search answers later, through the event loop, so the picture waits for the first
        // row.
        waitFor([&] { return finder.grdShopOrder->rowCount() > 0; });
        shots.save(&finder, QStringLiteral("TfrmFinnBongDlg"));
        finder.reject();
    });
    finder.Execute();
    return shots.exitCode();
}
