#pragma once

#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "stock/purchase/TfrmVarebestilling.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

// A shop of department 12 with Kari (7); the products 1001 "Melk", the set 5000 "Kaffesett" of 2 × 5001
// "Kopp" and 3 × 5002 "Skål", and 6001 "Ramme" and 6002 "Glass", each the other's component; the back
// office's database beside it, and the purchase-order window over them; the slips it prints are kept.
struct PurchaseOrderRig
{
    TestDatabase shop;
    GoodsReceiptBackOffice backOffice;
    ScriptedPrompter prompter;
    // A fixed time, so that whatever the order stamps does not depend on when the test runs.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    IniDocument ini;
    QList<PrintJob> printed;
    QStringList logged;
    QPair<QString, QString> employee{QStringLiteral("7"), QStringLiteral("Kari")};
    // Turns null by itself when the window is deleted, which is how the tests notice that it has
    // closed.
    QPointer<TfrmVarebestilling> window;
    SeededKeyboardLayouts layouts;

    PurchaseOrderRig()
    {
        // The default is shared by the whole process and has to be in place before a window with a
        // keyboard is created; the destructor takes it back because layouts dies with the rig.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        upgradeToProgramSchema(shop);
        db::Connection& c = shop.connection();
        c.exec("UPDATE INNSTILLINGER SET IN_NAVN = 'Butikken', IN_ADR1 = 'Storgata 12', IN_AVDNR = '12', "
               "IN_KASSENR = '3', IN_ORGNR = '987654321', IN_TELEFON = '22334455'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES ('7', 'Kari', 1, '12')");
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Melk', 21.5), ('5000', 'Kaffesett', "
            "300), ('5001', 'Kopp', 50), ('5002', 'Skål', 60), ('6001', 'Ramme', 10), ('6002', 'Glass', 5)");
        // The quantities multiply with the product's: 4 of 5000 bring 4 × 2 = 8 of 5001 and 4 × 3
        // = 12 of 5002. The pair 6001 and 6002 forms a cycle on purpose.
        c.exec(
            "INSERT INTO DELVARE (DV_HOVED_VA_ID, DV_DELVARE_VA_ID, DV_ANTALL) VALUES ('5000', '5001', 2), "
            "('5000', '5002', 3), ('6001', '6002', 1), ('6002', '6001', 1)");
        // With "1" an approved order is passed on to the back office; a test that wants it to stay
        // in the shop writes "0" before opening the window.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("ProductOrderUpdateLumoraOrder"),
                        QStringLiteral("1"));
    }
    ~PurchaseOrderRig()
    {
        // Runs before the members are destroyed, since the window refers to them. If the window is
        // already gone the pointer is null and the delete does nothing.
        delete window.data();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    VarebestillingWindowServices services()
    {
        PurchaseOrderServices order{
            shop.connection(),
            ini,
            prompter,
            clock,
            [this](const QString& column) {
                // A column name cannot be a bound parameter, so it is put into the statement's
                // text.
                return shop.connection()
                    .query(QStringLiteral("SELECT %1 AS V FROM INNSTILLINGER").arg(column))
                    .first(QStringLiteral("V"))
                    .toString()
                    .trimmed();
            },
            backOffice.connections(),
            [this](const PrintJob& job) { printed.append(job); },
            QString()};
        order.log = [this](const QString& line) { logged.append(line); };
        // The callbacks answer at once, without a dialog: the employee as the rig holds it at the
        // time of the call, 9 units as the quantity, and customer 1.
        return {std::move(order),
                [this](int, const QString&, QWidget*) -> std::optional<QPair<QString, QString>> {
                    return employee;
                },
                {},
                [](Quantity, QWidget*) -> std::optional<Quantity> { return Quantity::fromUnits(9); },
                [](QWidget*) -> std::optional<QPair<qint64, QString>> {
                    return QPair<qint64, QString>{1, QStringLiteral("Kontantkunde")};
                }};
    }
    TfrmVarebestilling& open()
    {
        // A window that is still alive is used again, so a test that wants a fresh one must first
        // wait until the old one is deleted.
        if (!window)
            window = new TfrmVarebestilling(services());
        window->Execute(employee.first);
        return *window;
    }
    // Scans the number with the keypad's quantity set first.
    void scan(const QString& number, int quantity)
    {
        // The quantity has to be set before Return is pressed, because Return is what takes the
        // product.
        window->fraTastatur->SetQty(quantity);
        window->edVa_Id->setText(number);
        QTest::keyClick(window->edVa_Id, Qt::Key_Return);
    }
    PurchaseOrderTables& tables() { return window->Order().Tables(); }
    // Gives the lines held by the window in the same form as storedLines(), for example "5000 4;
    // 5001 8; 5002 12", so one expected text serves for both.
    QString lineText()
    {
        QStringList lines;
        for (int row = 0; row < tables().LineCount(); ++row)
            lines << QStringLiteral("%1 %2").arg(tables().Va_IdAt(row),
                                                 tables().QuantityAt(row).toPlainString());
        return lines.join(QStringLiteral("; "));
    }
    QString storedLines()
    {
        // Reads the lines of all orders in the shop, in the order of their ids, so it suits tests
        // that make a single order.
        const db::Rows rows =
            shop.connection().query("SELECT VBL_VA_ID, VBL_ANTALL FROM VAREBESTILLINGLINJE ORDER BY VBL_ID");
        QStringList lines;
        for (int row = 0; row < rows.size(); ++row)
            lines << QStringLiteral("%1 %2").arg(
                rows.value(row, "VBL_VA_ID").toString().trimmed(),
                Quantity::fromSqlValue(rows.value(row, "VBL_ANTALL")).toPlainString());
        return lines.join(QStringLiteral("; "));
    }
};
