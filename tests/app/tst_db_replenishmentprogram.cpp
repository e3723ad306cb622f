/*
 * Runs goods receipt of replenishment orders through the real dialogs, with a peer standing in for
 * the back office. A test tells the peer which fixture to answer on a route, waits until the till
 * finds the API available, registers handlers for the inner dialogs and then goes through
 * inTheList, which blocks until the list is closed. What was achieved is read from the request
 * bodies the peer kept, from the slip or from the prompter. The peer is shared by the tests, so
 * init resets it before each of them.
 */
#include "BackOfficeStockTill.h"
#include "stock/replenishment/TfrmPaafyllingsordre.h"
#include "stock/replenishment/TfrmPaafyllingsOrdreKolliMottakDlg.h"
#include "stock/replenishment/TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg.h"
#include "stock/replenishment/TfrmPaafyllingsordreListe.h"
#include "stock/replenishment/TfrmPaafyllingsordreMottattDlg.h"
#include "stock/replenishment/TfrmPaafyllingsordreMottattUtenAntallDlg.h"
#include "stock/replenishment/TfrmPaafyllingsOrdreUtskriftDlg.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QJsonArray>
#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeView>

namespace {

// The list opened from the method chooser; the step runs inside it, then it is closed with "Lukk".
void inTheList(BackOfficeStockTill& till, const std::function<void(TfrmPaafyllingsordreListe*)>& step)
{
    // The handler is registered before chooseMethod opens the list. Closing the list lets
    // chooseMethod return, so what the step stored in the caller's locals is complete when
    // inTheList returns.
    whenModal<TfrmPaafyllingsordreListe>([step](TfrmPaafyllingsordreListe* list) {
        step(list);
        list->btnClose->click();
    });
    till.chooseMethod(QStringLiteral("btnVaremottakPaafyllingsordre"));
}

QString columnText(const TfrmPaafyllingsordreListe* list, int row, int column)
{
    // Reads the display text from the view's model, thus what the clerk sees and not the order
    // behind it. An index outside the model gives an empty string.
    return list->viewOrdre->model()->index(row, column).data().toString();
}

// The completion dialog of the order whose number its label names.
template <class Dialog> bool namesOrder(Dialog* dialog, QLabel* label, int orderId)
{
    Q_UNUSED(dialog);
    // The spaces on both sides make the number match as a whole: " 7001 " is not found in a label
    // with 17001 or 70010. A number at the very start or end of the label would not match either.
    return label->text().contains(QStringLiteral(" %1 ").arg(orderId));
}

} // namespace

// "Varemottak av påfyllingsordre" of the method chooser: the replenishment orders of the back office, taken
// in order by order or parcel by parcel, and the incoming parcels printed.
class TestDbReplenishmentProgram : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer api_;

    // A failing QVERIFY leaves this helper but not the test that called it; the failure is
    // recorded and the test runs on.
    void tell(const QString& route, const QString& fixture) { QVERIFY(tellReply(api_, route, fixture)); }
    // Gives the status of each order list request in the order sent. A body without a numeric
    // status yields -1, so it cannot be mistaken for the real status 0.
    QList<int> statusesSent()
    {
        QList<int> statuses;
        for (const QJsonObject& body : bodiesOf(api_, QStringLiteral("Replenishment/GetReplenishmentOrders")))
            statuses.append(body.value(QStringLiteral("status")).toInt(-1));
        return statuses;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(api_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    void init() { QVERIFY(api_.reset()); }

    void theFiltersAskTheirStatesAndTheStatesAreNamed()
    {
        tell(QStringLiteral("Replenishment/GetReplenishmentOrders"),
             QStringLiteral("goodsreceipt/Replenishment/GetReplenishmentOrders-States"));
        BackOfficeStockTill till(api_);
        // The till finds the API in the background after its start. The list is opened once that
        // is done, since its orders come from there.
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        QStringList states;
        inTheList(till, [&states](TfrmPaafyllingsordreListe* list) {
            // The names are read before a filter is clicked, from the reply to the request that
            // the list sends on opening.
            for (int row = 0; row < list->Orders().size(); ++row)
                states << columnText(list, row, 2);
            list->rbNotReceived->click();
            list->rbReceived->click();
            list->rbInTransit->click();
            list->rbOrderNumber->click();
            QTest::keyClicks(list->edOrderNumber, QStringLiteral("7001"));
            list->btnSearch->click();
        });
        QCOMPARE(states, QStringList({"Registrert", "Plukkes", "Under transport", "Mottatt", "Ukjent"}));
        // The first 2 is the list's own request on opening; 0, 1 and 2 follow from the three
        // filters, and the last 0 from btnSearch. Choosing rbOrderNumber sends nothing by itself,
        // or there would be six entries.
        QCOMPARE(statusesSent(), QList<int>({2, 0, 1, 2, 0}));
        // The search by number was the last request. Besides the typed 7001 it must carry customer
        // 5012.
        const QJsonObject byNumber =
            bodiesOf(api_, QStringLiteral("Replenishment/GetReplenishmentOrders")).last();
        QCOMPARE(byNumber.value(QStringLiteral("productOrderId")).toInt(), 7001);
        QCOMPARE(byNumber.value(QStringLiteral("internalCustomerId")).toInt(), 5012);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aCancelledOrderAsksBeforeTheRestAreReceived()
    {
        tell(QStringLiteral("Replenishment/GetReplenishmentOrders"),
             QStringLiteral("goodsreceipt/Replenishment/GetReplenishmentOrders-InTransit"));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        using Dialog = TfrmPaafyllingsordreMottattUtenAntallDlg;
        // Three handlers wait at once and each takes the dialog whose label names its order. The
        // order number is captured by value because the handlers run after this loop has ended.
        // Cancelling 7001 in the middle leaves one order on either side of it to be checked.
        for (int order : {7003, 7001, 7002})
            whenModalWhere<Dialog>(
                [order](Dialog* dialog) { return namesOrder(dialog, dialog->lblReceiveOrder, order); },
                [order](Dialog* dialog) {
                    if (order == 7001)
                        dialog->btnCancel->click();
                    else
                        dialog->btnComplete->click();
                });
        // Answering no means that the remaining orders are still offered: 7002 comes after the
        // cancelled 7001 and is completed. The answer must be in place before the list is opened.
        till.prompter.expectQuestion(
            QStringLiteral("Vil du også avbryte mottak for resten av ordrene du har valgt?"), false);
        bool enabled = false;
        inTheList(till, [&enabled](TfrmPaafyllingsordreListe* list) {
            for (int row = 0; row < 3; ++row)
                list->SetChecked(row, true);
            // Read with the three rows checked and before the click, as the run that follows loads
            // the list again.
            enabled = list->btnRegisterSelected->isEnabled();
            list->btnRegisterSelected->click();
        });
        QVERIFY(enabled);
        const QList<QJsonObject> completed =
            bodiesOf(api_, QStringLiteral("Replenishment/UpdateOrderReceived"));
        // Three orders were checked, but the cancelled 7001 sends no completion. The bodies keep
        // the order of the run, 7003 before 7002.
        QCOMPARE(completed.size(), 2);
        QCOMPARE(completed.at(0).value(QStringLiteral("productOrderId")).toInt(), 7003);
        QCOMPARE(completed.at(1).value(QStringLiteral("productOrderId")).toInt(), 7002);
        for (const QJsonObject& body : completed) {
            // Compared as a JSON value, since toBool would also give false for a missing field.
            // The -1 on the next line does the same for the user id: a missing one would read as
            // -1, not 0.
            QCOMPARE(body.value(QStringLiteral("correctionOrder")), QJsonValue(false));
            QCOMPARE(body.value(QStringLiteral("authenticatedUserId")).toInt(-1), 0);
        }
        QCOMPARE(statusesSent().size(), 2); // the list again after the run
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void countedLinesCompleteAsACorrectionOrder()
    {
        tell(QStringLiteral("Replenishment/GetReplenishmentOrders"),
             QStringLiteral("goodsreceipt/Replenishment/GetReplenishmentOrders-InTransit"));
        // This reply is what sets the test apart from the one before: with counted lines the till
        // shows TfrmPaafyllingsordreMottattDlg in place of the dialog without quantities.
        tell(QStringLiteral("Replenishment/GetOrderDiscrepancies"),
             QStringLiteral("goodsreceipt/Replenishment/GetOrderDiscrepancies-Counted"));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        QString label;
        whenModal<TfrmPaafyllingsordreMottattDlg>([&label](TfrmPaafyllingsordreMottattDlg* dialog) {
            // The text is fetched before btnComplete closes the dialog.
            label = dialog->lblUserInfo->text();
            dialog->btnComplete->click();
        });
        inTheList(till, [](TfrmPaafyllingsordreListe* list) {
            // Row 0 of this fixture is order 7003, the number expected in the label below.
            list->SetChecked(0, true);
            list->btnRegisterSelected->click();
        });
        QCOMPARE(
            label,
            QString("Registrer varemottak på ordre 7003 som fullført, og registrer 1 varelinjer med avvik. "
                    "Ytterligere varemottak vil ikke være mulig på denne ordren"));
        const QList<QJsonObject> completed =
            bodiesOf(api_, QStringLiteral("Replenishment/UpdateOrderReceived"));
        QCOMPARE(completed.size(), 1);
        // The counted discrepancy turns the completion into a correction order; without such lines
        // the same request carries false.
        QCOMPARE(completed.first().value(QStringLiteral("correctionOrder")), QJsonValue(true));
        QCOMPARE(completed.first().value(QStringLiteral("authenticatedUserId")).toInt(-1), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void anOrderHasAParcelReceivedWithItsQuantityCorrected()
    {
        tell(QStringLiteral("Replenishment/GetReplenishmentOrders"),
             QStringLiteral("goodsreceipt/Replenishment/GetReplenishmentOrders-InTransit"));
        tell(QStringLiteral("Replenishment/GetReplenishmentOrderDetail"),
             QStringLiteral("goodsreceipt/Replenishment/GetReplenishmentOrderDetail-InTransit"));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        QStringList warnings;
        // Four modal windows are stacked here: list, order, parcel and quantity. The handlers of
        // the two innermost are registered first, from the inside out, and wait until the clicks
        // further down open their dialogs.
        whenModal<TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg>(
            [&warnings](TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg* dialog) {
                // The two values lie on either side of the warning limit: 31 shows the warning and
                // 30 hides it again. An empty string is stored for the hidden label, so the list
                // holds one entry per typed value.
                for (const QString& typed : {QStringLiteral("31"), QStringLiteral("30")}) {
                    dialog->meConfirmedQty->setText(typed);
                    warnings << (dialog->lblQtyWarning->isVisible() ? dialog->lblQtyWarning->text()
                                                                    : QString());
                }
                // One past a million in either direction is refused. The dialog stays open after
                // each refusal, which is why the next value can be typed into it, and the two
                // refusals use up the two messages expected further down.
                for (const QString& typed : {QStringLiteral("1000001"), QStringLiteral("-1000001")}) {
                    dialog->meConfirmedQty->setText(typed);
                    dialog->btnComplete->click();
                }
                dialog->meConfirmedQty->setText(QStringLiteral("9"));
                dialog->btnComplete->click();
            });
        QString corrected;
        whenModal<TfrmPaafyllingsOrdreKolliMottakDlg>(
            [&corrected](TfrmPaafyllingsOrdreKolliMottakDlg* dialog) {
                // btnEditQty works on the current line, so one has to be selected first.
                dialog->grdKolliLinje->setCurrentCell(0, 1);
                dialog->btnEditQty->click();
                // The click returns when the quantity dialog has closed, so the cell already shows
                // the accepted 9.
                corrected = dialog->grdKolliLinje->item(0, 4)->text();
                dialog->btnComplete->click();
            });
        for (int refused = 0; refused < 2; ++refused)
            till.prompter.expectMessage(QStringLiteral("Du må oppgi et gyldig bekreftet antall"));
        QList<int> waitingLines;
        bool completable = false;
        inTheList(till, [&](TfrmPaafyllingsordreListe* list) {
            // Row 1 is order 7001; btnViewOrder opens the current row, not the checked ones.
            list->viewOrdre->setCurrentIndex(list->viewOrdre->model()->index(1, 0));
            whenModal<TfrmPaafyllingsordre>([&](TfrmPaafyllingsordre* order) {
                // Lines and button are read before the parcel is received, because the receipt
                // loads the order anew and may change both.
                waitingLines = order->ShownOrderLines();
                completable = order->btnEndGoodsReceival->isEnabled();
                order->SetParcelChecked(0, true);
                order->btnReceiveSelectedParcels->click();
                order->btnClose->click();
            });
            list->btnViewOrder->click();
        });
        QCOMPARE(waitingLines, QList<int>({0}));
        QVERIFY(completable);
        QCOMPARE(warnings,
                 QStringList({"Det er stor forskjell på plukket antall og bekreftet antall. Sjekk at det "
                              "stemmer",
                              QString()}));
        QCOMPARE(corrected, QString("9"));
        const QList<QJsonObject> received =
            bodiesOf(api_, QStringLiteral("Replenishment/UpdateOrderReceivedParcel"));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().value(QStringLiteral("productOrderId")).toInt(), 7001);
        const QJsonArray parcels = received.first().value(QStringLiteral("parcels")).toArray();
        QCOMPARE(parcels.size(), 1);
        QCOMPARE(parcels.at(0).toObject().value(QStringLiteral("wmsParcelId")).toInt(), 71);
        // The corrected 9 has to reach the back office, not just the grid of the parcel dialog.
        QCOMPARE(parcels.at(0).toObject().value(QStringLiteral("quantity")).toDouble(), 9.0);
        // The order is loaded again after its parcel was received.
        QCOMPARE(bodiesOf(api_, QStringLiteral("Replenishment/GetReplenishmentOrderDetail")).size(), 3);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aRefusedParcelReceiptKeepsTheDialogOpen()
    {
        tell(QStringLiteral("Replenishment/GetReplenishmentOrders"),
             QStringLiteral("goodsreceipt/Replenishment/GetReplenishmentOrders-InTransit"));
        tell(QStringLiteral("Replenishment/GetReplenishmentOrderDetail"),
             QStringLiteral("goodsreceipt/Replenishment/GetReplenishmentOrderDetail-InTransit"));
        // The refusal comes from the back office, so the till sends a proper request and has to
        // deal with the answer.
        tell(QStringLiteral("Replenishment/UpdateOrderReceivedParcel"),
             QStringLiteral("goodsreceipt/Replenishment/UpdateOrderReceivedParcel-Refused"));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        bool stayedOpen = false;
        whenModal<TfrmPaafyllingsOrdreKolliMottakDlg>(
            [&stayedOpen](TfrmPaafyllingsOrdreKolliMottakDlg* dialog) {
                dialog->btnComplete->click();
                // The click returns after the refusal and its message have been handled. The
                // dialog must then still be visible, so that the clerk can try again or give up.
                stayedOpen = dialog->isVisible();
                // The dialog is modal and would hold up the order window behind it if it were not
                // closed here.
                dialog->btnCancel->click();
            });
        till.prompter.expectMessage(
            QStringLiteral("En feil oppstod når ordren skulle registreres som mottatt"));
        inTheList(till, [&](TfrmPaafyllingsordreListe* list) {
            list->viewOrdre->setCurrentIndex(list->viewOrdre->model()->index(1, 0));
            whenModal<TfrmPaafyllingsordre>([&](TfrmPaafyllingsordre* order) {
                order->SetParcelChecked(0, true);
                order->btnReceiveSelectedParcels->click();
                order->btnClose->click();
            });
            list->btnViewOrder->click();
        });
        QVERIFY(stayedOpen);
        // One request fewer than after an accepted receipt: a refused parcel does not make the
        // order load again.
        QCOMPARE(bodiesOf(api_, QStringLiteral("Replenishment/GetReplenishmentOrderDetail")).size(), 2);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theIncomingParcelsArePrintedOldestOrderFirst()
    {
        tell(QStringLiteral("Replenishment/GetReplenishmentOrders"),
             QStringLiteral("goodsreceipt/Replenishment/GetReplenishmentOrders-InTransit"));
        BackOfficeStockTill till(api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        inTheList(till, [](TfrmPaafyllingsordreListe* list) {
            // Switches the list to another filter before printing, to show that the slip does not
            // depend on what the list displays.
            list->rbReceived->click();
            whenModal<TfrmPaafyllingsOrdreUtskriftDlg>(
                [](TfrmPaafyllingsOrdreUtskriftDlg* dialog) { dialog->btnPrintIncomingParcels->click(); });
            list->btnPrintIncomingParcels->click();
        });
        const QString slip = QString::fromLatin1(till.printed());
        // The fragments include the gaps between the columns, so a shifted column fails the search
        // too. Parcels 71 and 72 belong to the same order, and the date stands on the first of
        // them.
        const qsizetype first = slip.indexOf(QStringLiteral("370000071                  7001   02.03.26"));
        const qsizetype second = slip.indexOf(QStringLiteral("370000072                  7001"));
        const qsizetype third = slip.indexOf(QStringLiteral("370000073                  7003   04.03.26"));
        // indexOf gives -1 for missing text. With first at 0 or more, each later position must be
        // greater, so the one condition proves both presence and order. Order 7001 of 02.03 comes
        // before 7003 of 04.03, although 7003 is the upper row in the list.
        QVERIFY2(first >= 0 && second > first && third > second, qPrintable(slip));
        // Padding after the second 7001 would mean that something, such as a repeated date, had
        // been laid out there.
        QVERIFY(!slip.contains(QStringLiteral("370000072                  7001   ")));
        QVERIFY(slip.contains(QStringLiteral("Totalt 3 kolli")));
        // Opening asks for 2, the filter for 1, and the print asks for 2 again by itself.
        QCOMPARE(statusesSent(), QList<int>({2, 1, 2}));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbReplenishmentProgram)
#include "tst_db_replenishmentprogram.moc"
