/*
 * Sets up a small shop, a back office and a folder in place of the handheld, then runs one of
 * three stock adjustment windows over them without a user. The constructor fills the database and
 * settings, services() turns the rig's members into the callbacks a window needs, and open()
 * creates the window and starts it for the current employee. Tests then scan into it and compare
 * what it shows with what the shop and back office have stored. The callbacks point back to the
 * rig, so it must stay in place and outlive the window.
 */
#pragma once

#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/VelgTekst.h"
#include "stock/adjustment/TfrmBeholdningsavvik.h"
#include "stock/adjustment/TfrmInternflytting.h"
#include "stock/adjustment/TfrmInternforbruk.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// A shop of department 12 with Kari (7) and Ola (8); the products 1001 "Melk" at 21,50, 1002 "Brød", the set
// 5000 "Kaffesett" of 2 × 5001 "Kopp" and 3 × 5002 "Skål", and 6001 "Ramme" and 6002 "Glass", each the
// other's component; the back office's database beside it, a folder playing the handheld, and the window of
// one stock adjustment over them; the slips it prints are kept. Every approval books in the back office.
struct StockAdjustmentRig
{
    // Declared before the handheld connections, whose path is taken from it while the members are
    // initialised in this order.
    QTemporaryDir folder;
    FolderHandheldConnections handheld{folder.filePath(QStringLiteral("terminal"))};
    TestDatabase shop;
    GoodsReceiptBackOffice backOffice;
    ScriptedPrompter prompter;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    IniDocument ini;
    QList<PrintJob> printed;
    QStringList logged;
    QPair<QString, QString> employee{QStringLiteral("7"), QStringLiteral("Kari")};
    StockAdjustmentKind::Document document;
    // Owned by the rig but tracked, so it turns null if the window is deleted elsewhere; open()
    // then makes a new one and the destructor deletes nothing.
    QPointer<TfrmStockAdjustment> window;
    SeededKeyboardLayouts layouts;
    // Read when the window's services are built, so a test that wants no back office clears it
    // before the first open().
    bool withBackOffice = true;

    explicit StockAdjustmentRig(StockAdjustmentKind::Document kind)
        : document(kind)
    {
        // The keyboard's default services are set through a static call and point into this rig,
        // so the destructor has to take them back.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        QDir().mkpath(folder.filePath(QStringLiteral("terminal/My Documents")));
        QDir().mkpath(programFolder());
        upgradeToProgramSchema(shop);
        db::Connection& c = shop.connection();
        c.exec("UPDATE INNSTILLINGER SET IN_NAVN = 'Butikken', IN_ADR1 = 'Storgata 12', IN_AVDNR = '12', "
               "IN_KASSENR = '3', IN_ORGNR = '987654321', IN_TELEFON = '22334455'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES ('7', 'Kari', 1, '12'), ('8', "
               "'Ola', "
               "1, '12')");
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Melk', 21.5), ('1002', 'Brød', 30), "
            "('5000', 'Kaffesett', 300), ('5001', 'Kopp', 50), ('5002', 'Skål', 60), ('6001', 'Ramme', 10), "
            "('6002', 'Glass', 5)");
        c.exec(
            "INSERT INTO DELVARE (DV_HOVED_VA_ID, DV_DELVARE_VA_ID, DV_ANTALL) VALUES ('5000', '5001', 2), "
            "('5000', '5002', 3), ('6001', '6002', 1), ('6002', '6001', 1)");
        ini.WriteString(QStringLiteral("General"), QStringLiteral("InternalTransferUpdateLumoraTransfer"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("InternalConsumeUpdateLumoraTransfer"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("InternalTransferDisplayResult"),
                        QStringLiteral("0"));
    }
    ~StockAdjustmentRig()
    {
        // The window goes while the database, prompter and settings it was given still exist;
        // members are destroyed only after this body has run.
        delete window.data();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    QString programFolder() const { return folder.filePath(QStringLiteral("program")); }
    // The handheld's data file as it lies on the device.
    QString deviceDataFile() const
    {
        return folder.filePath(QStringLiteral("terminal/My Documents/data.txt"));
    }
    // Replaces any earlier data file. A failed QVERIFY leaves only this helper, and the calling
    // test carries on with the failure recorded.
    void putOnDevice(const QByteArray& data)
    {
        QFile file(deviceDataFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    const StockAdjustmentKind& kind() const
    {
        return document == StockAdjustmentKind::Document::Transfer      ? StockAdjustmentKind::Transfer()
               : document == StockAdjustmentKind::Document::Consumption ? StockAdjustmentKind::Consumption()
                                                                        : StockAdjustmentKind::Discrepancy();
    }
    StockAdjustmentWindowServices services()
    {
        StockAdjustmentServices adjustment{
            shop.connection(),
            ini,
            prompter,
            clock,
            [this](const QString& column) {
                // A column name cannot be bound as a parameter, so it is put into the statement as
                // text. The value is trimmed of any padding.
                return shop.connection()
                    .query(QStringLiteral("SELECT %1 AS V FROM INNSTILLINGER").arg(column))
                    .first(QStringLiteral("V"))
                    .toString()
                    .trimmed();
            },
            withBackOffice ? backOffice.connections() : BackOfficeDatabase::ConnectionFactory(),
            [this](const PrintJob& job) { printed.append(job); },
            programFolder()};
        adjustment.log = [this](const QString& line) { logged.append(line); };
        adjustment.handheld = &handheld;
        // These callbacks answer in place of dialogs. The employee is read at the moment of
        // asking, so a test can change it while the window is open; a question for a quantity gets
        // 9.
        StockAdjustmentWindowServices made{
            std::move(adjustment),
            [this](int, const QString&, QWidget*) -> std::optional<QPair<QString, QString>> {
                return employee;
            },
            {},
            [](Quantity, QWidget*) -> std::optional<Quantity> { return Quantity::fromUnits(9); }};
        made.chooseDepartment = [](QWidget*) -> std::optional<StockAdjustmentDialogs::Department> {
            // A fixed department, returned without asking.
            return StockAdjustmentDialogs::Department{900001, QStringLiteral("1"),
                                                      QStringLiteral("Lagerveien 1")};
        };
        return made;
    }
    // Creates the window on the first call and reuses it afterwards, but runs Execute each time.
    // Changes to withBackOffice or document after the first call therefore do not reach an
    // existing window, while a changed employee does. Call this before scan(), scanAnswering(),
    // tables() or lineText(), which use the window unchecked.
    TfrmStockAdjustment& open()
    {
        if (!window) {
            switch (document) {
            case StockAdjustmentKind::Document::Transfer:
                window = new TfrmInternflytting(services());
                break;
            case StockAdjustmentKind::Document::Consumption:
                window = new TfrmInternforbruk(services());
                break;
            case StockAdjustmentKind::Document::Discrepancy:
                window = new TfrmBeholdningsavvik(services());
                break;
            }
        }
        window->Execute(employee.first);
        return *window;
    }
    // Scans the number with the keypad's quantity set first.
    void scan(const QString& number, double quantity)
    {
        // The quantity has to be in place before Return is pressed, because the key is what
        // submits the number.
        window->fraTastatur->SetQty(quantity);
        window->edVa_Id->setText(number);
        QTest::keyClick(window->edVa_Id, Qt::Key_Return);
    }
    // Scans the number and answers the quantity question with the text.
    void scanAnswering(const QString& number, const QString& answer)
    {
        // Set up before the scan, since a modal dialog keeps scan() from returning until it is
        // closed. The answer is captured by value for use at that later point.
        whenModal<TfrmVelgTekst>([answer](TfrmVelgTekst* dialog) {
            dialog->edTekst->setText(answer);
            QTest::keyClick(dialog->edTekst, Qt::Key_Return);
        });
        scan(number, 0.1);
    }
    StockAdjustmentTables& tables() { return window->Document().Tables(); }
    // Gives the window's lines as number and quantity, joined by "; ", and an empty string when
    // there are none.
    QString lineText()
    {
        QStringList lines;
        for (int row = 0; row < tables().LineCount(); ++row)
            lines << QStringLiteral("%1 %2").arg(tables().Va_IdAt(row),
                                                 tables().QuantityAt(row).toPlainString());
        return lines.join(QStringLiteral("; "));
    }
    // Writes the stored lines in the same form as lineText(), so the two can be compared directly.
    // Table and column names come from the kind, which lets one query serve the three documents,
    // and ordering by id gives a stable sequence.
    QString storedLines()
    {
        const StockAdjustmentKind& k = kind();
        const db::Rows rows =
            shop.connection().query(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                                        .arg(k.lineColumn(QStringLiteral("VA_ID")), k.quantityColumn,
                                             k.lineTable(), k.lineColumn(QStringLiteral("ID"))));
        QStringList lines;
        for (int row = 0; row < rows.size(); ++row)
            lines << QStringLiteral("%1 %2").arg(
                rows.value(row, k.lineColumn(QStringLiteral("VA_ID"))).toString().trimmed(),
                Quantity::fromSqlValue(rows.value(row, k.quantityColumn)).toPlainString());
        return lines.join(QStringLiteral("; "));
    }
    // The stored statuses of the kind's documents, in id order.
    QString storedStatuses()
    {
        const StockAdjustmentKind& k = kind();
        const db::Rows rows =
            shop.connection().query(QStringLiteral("SELECT %1 AS S FROM %2 ORDER BY %3")
                                        .arg(k.headerColumn(QStringLiteral("STATUS")), k.shopTable,
                                             k.headerColumn(QStringLiteral("ID"))));
        QStringList statuses;
        for (int row = 0; row < rows.size(); ++row)
            statuses << rows.value(row, QStringLiteral("S")).toString();
        return statuses.join(QLatin1Char(','));
    }
    // Counts the back office's bookings of this rig's own kind. Discrepancy leaves the switch and
    // uses the return at the end, so the function has a value on each path.
    int bookings()
    {
        switch (document) {
        case StockAdjustmentKind::Document::Transfer:
            return backOffice.bookedTransfers().size();
        case StockAdjustmentKind::Document::Consumption:
            return backOffice.bookedConsumptions().size();
        case StockAdjustmentKind::Document::Discrepancy:
            break;
        }
        return backOffice.bookedDiscrepancies().size();
    }
    // Updates of a document to its approved status go through again.
    void acceptApprovedStatus()
    {
        db::Connection& c = shop.connection();
        // The trigger must exist, so refuseApprovedStatus() comes first. PostgreSQL ties a
        // trigger's name to its table and needs the ON part; the other syntax drops it by name
        // alone.
        c.execBatch(c.engine() == db::Engine::PostgreSQL
                        ? QStringLiteral("DROP TRIGGER refuse_status ON %1;").arg(kind().shopTable)
                        : QStringLiteral("DROP TRIGGER refuse_status;"));
    }
    // Makes every update of a document to its approved status fail, as a lost connection would.
    void refuseApprovedStatus()
    {
        // The trigger looks at the new status, so updates that leave a document in another status
        // still go through. A test can thus let an approval run up to its last status change, see
        // it fail there, and lift the block with acceptApprovedStatus() for another try.
        const StockAdjustmentKind& k = kind();
        const QString status = k.headerColumn(QStringLiteral("STATUS"));
        db::Connection& c = shop.connection();
        if (c.engine() == db::Engine::PostgreSQL) {
            // PostgreSQL triggers call a function, so the batch creates that first and then the
            // trigger that uses it.
            c.execBatch(
                QStringLiteral("CREATE FUNCTION refuse_status() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                               "'forbindelsen er brutt'; END $$ LANGUAGE plpgsql;\n"
                               "CREATE TRIGGER refuse_status BEFORE UPDATE ON %1 FOR EACH ROW WHEN "
                               "(NEW.%2 = %3) EXECUTE FUNCTION refuse_status();")
                    .arg(k.shopTable, status)
                    .arg(k.approvedStatus));
            return;
        }
        // Here the trigger carries its own body. RAISE(ABORT) undoes the failing statement and
        // reports the message as an error, but leaves an open transaction to the caller.
        c.execBatch(
            QStringLiteral("CREATE TRIGGER refuse_status BEFORE UPDATE ON %1 WHEN NEW.%2 = %3 BEGIN SELECT "
                           "RAISE(ABORT, 'forbindelsen er brutt'); END;")
                .arg(k.shopTable, status)
                .arg(k.approvedStatus));
    }
};
