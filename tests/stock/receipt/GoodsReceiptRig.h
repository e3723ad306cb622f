/*
 * Builds a goods-receipt window whose surroundings all belong to the test, so that a test can
 * scan, click and then read what was stored, booked or printed. The constructor seeds the shop
 * database and makes the folders, open() builds the window from services() and executes it, and
 * scan() drives its product field. The callbacks handed to the window read the rig's fields when
 * they are called, so a test steers a later step by changing employee, chosenProduct or
 * printerTakes in between. scan(), tables() and lineText() need a window, so open() comes first.
 */
#pragma once

#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/sidewindows/ActiveSync.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "GoodsReceiptBackOffice.h"
#include "stock/receipt/TfrmVaremottak.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// A shop of department 12 with Kari (7) and Ola (8), the products 123456789 "Kaffe" and 1001 "Melk" (EAN
// 7038010000010), the back office's database beside it, a folder playing the handheld, and the goods-receipt
// window over them; the slips it prints are kept.
struct GoodsReceiptRig
{
    TestDatabase shop;
    GoodsReceiptBackOffice backOffice;
    QTemporaryDir folder;
    ScriptedPrompter prompter;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    IniDocument ini;
    // Takes its path from folder, which must stay declared above it because members are
    // initialised in the order of their declaration.
    FolderHandheldConnections handheld{folder.filePath(QStringLiteral("terminal"))};
    TfrmActiveSync link;
    QList<PrintJob> printed;
    // False: the receipt printer takes no slip.
    bool printerTakes = true;
    QPair<QString, QString> employee{QStringLiteral("7"), QStringLiteral("Kari")};
    // Empty makes the product callback in services() return nothing, as when no product is chosen.
    QString chosenProduct;
    // The customer orders the back office's API gives; none: the shop has no API.
    std::function<QList<WaitingCustomerOrder>(const QMap<QString, Quantity>&)> waitingCustomerOrders;
    // What the window last passed to waitingCustomerOrders: the received quantity by product
    // number.
    QMap<QString, Quantity> askedForWaiting;
    // Turns null when the window is destroyed. The tests wait for that after a close, and open()
    // then builds a new window.
    QPointer<TfrmVaremottak> window;
    SeededKeyboardLayouts layouts;

    GoodsReceiptRig()
    {
        // Hands out a pointer to a member, so the destructor has to take it back before the rig is
        // gone.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        upgradeToProgramSchema(shop);
        db::Connection& c = shop.connection();
        c.exec("UPDATE INNSTILLINGER SET IN_NAVN = 'Butikken', IN_ADR1 = 'Storgata 12', IN_AVDNR = '12', "
               "IN_KASSENR = '3', IN_ORGNR = '987654321', IN_TELEFON = '22334455'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES ('7', 'Kari', 1, '12'), "
               "('8', 'Ola', 1, '12')");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('123456789', 'Kaffe', 59.9), ('1001', "
               "'Melk', 21.5)");
        // Makes a scan of the EAN land on product 1001.
        c.exec("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID) VALUES ('1001', '7038010000010')");
        QDir().mkpath(folder.filePath(QStringLiteral("terminal/My Documents")));
        QDir().mkpath(folder.filePath(QStringLiteral("program")));
    }
    ~GoodsReceiptRig()
    {
        // The window holds callbacks that capture this rig, so it has to go before the members do.
        // If it has already closed, data() is null and the delete does nothing.
        delete window.data();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    QString programFolder() const { return folder.filePath(QStringLiteral("program")); }
    QString onDevice(const QString& name) const
    {
        return folder.filePath(QStringLiteral("terminal/My Documents/") + name);
    }

    // With withBackOffice false the connection factory is empty, which the window reports as a
    // missing Lumora.UDL when a receipt is to be booked.
    VaremottakWindowServices services(bool withBackOffice = true)
    {
        GoodsReceiptServices receipt{
            shop.connection(),
            ini,
            prompter,
            clock,
            [this](const QString& column) {
                // A column name cannot be bound as a parameter, so it is put into the SQL text
                // itself.
                return shop.connection()
                    .query(QStringLiteral("SELECT %1 AS V FROM INNSTILLINGER").arg(column))
                    .first(QStringLiteral("V"))
                    .toString()
                    .trimmed();
            },
            withBackOffice ? backOffice.connections() : BackOfficeDatabase::ConnectionFactory(),
            handheld,
            [this](const PrintJob& job) {
                if (printerTakes)
                    printed.append(job);
                return printerTakes;
            },
            programFolder()};
        // Decided while the window is being built: a function set for the first time after open()
        // is not seen by that window.
        if (waitingCustomerOrders)
            receipt.waitingCustomerOrders = [this](const QMap<QString, Quantity>& received) {
                askedForWaiting = received;
                return waitingCustomerOrders(received);
            };
        return {std::move(receipt),
                [this](int, const QString&, QWidget*) -> std::optional<QPair<QString, QString>> {
                    return employee;
                },
                [this](QWidget*) -> std::optional<QString> {
                    if (chosenProduct.isEmpty())
                        return std::nullopt;
                    return chosenProduct;
                },
                [](Quantity, QWidget*) -> std::optional<Quantity> { return Quantity::fromUnits(9); }, &link};
    }
    // The window is reused while it lives, so withBackOffice counts just in the call that builds
    // it. Execute runs each time, with the employee set at that moment.
    TfrmVaremottak& open(bool withBackOffice = true)
    {
        if (!window)
            window = new TfrmVaremottak(services(withBackOffice));
        window->Execute(employee.first);
        return *window;
    }
    // Scans the number with the keypad's quantity set first.
    void scan(const QString& number, int quantity)
    {
        window->fraTastatur->SetQty(quantity);
        window->edVa_Id->setText(number);
        // Return is what hands the number in, so the quantity and the text must be in place before
        // it.
        QTest::keyClick(window->edVa_Id, Qt::Key_Return);
    }
    GoodsReceiptTables& tables() { return window->Receipt().Tables(); }
    // The lines in table order as number, name and received/packing slip, joined by semicolons.
    // Five received of a product that is on no packing slip reads "1001 Melk 5/0".
    QString lineText()
    {
        QStringList lines;
        for (int row = 0; row < tables().LineCount(); ++row)
            lines << QStringLiteral("%1 %2 %3/%4")
                         .arg(tables().Va_IdAt(row), tables().NameAt(row),
                              tables().ReceivedAt(row).toPlainString(),
                              tables().PackingSlipAt(row).toPlainString());
        return lines.join(QStringLiteral("; "));
    }
    // Counts the lines of all receipts stored in the shop, not just those of the open one.
    int storedLines()
    {
        return shop.connection().query("SELECT COUNT(*) AS N FROM VAREMOTTAKLINJE").first("N").toInt();
    }
};
