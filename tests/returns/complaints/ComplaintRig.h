/*
 * Sets up a complaint window with the surroundings it needs and offers the steps a test takes with
 * it. The constructor prepares the shop database, open() builds the window on services() and shows
 * it, answerReason() lines up the reply to the reason dialog, and scan() enters a product number
 * that may bring that dialog up. The window works on the rig's own members, so the rig has to
 * outlive it. Prompts go to the scripted prompter and slips to a list instead of a printer.
 */
#pragma once

#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/ui/ShopReasons.h"
#include "frame/ui/Tastatur.h"
#include "returns/complaints/TfrmReklamasjon.h"
#include "returns/complaints/TfrmReklamasjonAarsak.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// A shop of department 12 with Kari (7), the products 1001 "Melk" and 100044 "Ukjent vare", its complaint
// reasons, the back office's database beside it, and the complaint window over them; the slips it prints are
// kept, and the printer may be switched off.
struct ComplaintRig
{
    TestDatabase shop;
    GoodsReceiptBackOffice backOffice;
    ScriptedPrompter prompter;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    IniDocument ini;
    QList<PrintJob> printed;
    bool printerOff = false;
    QPair<QString, QString> employee{QStringLiteral("7"), QStringLiteral("Kari")};
    // Becomes null by itself when the window is deleted, which is how tests see that an approval
    // has closed it.
    QPointer<TfrmReklamasjon> window;

    ComplaintRig()
    {
        // Comes first, as the statements below need the tables, and the UPDATE needs a settings
        // row to change.
        upgradeToProgramSchema(shop);
        db::Connection& c = shop.connection();
        c.exec("UPDATE INNSTILLINGER SET IN_NAVN = 'Butikken', IN_AVDNR = '12', IN_KASSENR = '3', "
               "IN_ORGNR = '987654321', IN_TELEFON = '22334455'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES ('7', 'Kari', 1, '12')");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Melk', 21.5), ('100044', 'Ukjent "
               "vare', "
               "0)");
    }
    // Runs before the members are destroyed, so the window goes while database, settings and
    // prompter still exist. Deleting null is harmless if it has already closed.
    ~ComplaintRig() { delete window.data(); }

    qint64 firstReason()
    {
        // The smallest id of kind 12, active or not. answerReason() looks for a button with this
        // id, so that reason must be among those offered.
        return shop.connection()
            .query("SELECT MIN(GR_ID) AS ID FROM GRUNN WHERE GR_GT_ID = 12")
            .first("ID")
            .toLongLong();
    }
    ReklamasjonWindowServices services()
    {
        ComplaintServices complaint{
            shop.connection(),
            ini,
            prompter,
            clock,
            [this](const QString& column) {
                return shop.connection()
                    .query(QStringLiteral("SELECT %1 AS V FROM INNSTILLINGER").arg(column))
                    .first(QStringLiteral("V"))
                    .toString()
                    .trimmed();
            },
            backOffice.connections(),
            [this](const PrintJob& job) {
                // Thrown before the job is kept, so printed holds just the slips that got through.
                if (printerOff)
                    throw Exception(QStringLiteral("Skriveren svarer ikke"));
                printed.append(job);
            },
            QString()};
        return {std::move(complaint),
                [this](int, const QString&, QWidget*) -> std::optional<QPair<QString, QString>> {
                    // Read when the window asks, so a test may change the employee after open().
                    return employee;
                },
                {},
                [](Quantity, QWidget*) -> std::optional<Quantity> { return Quantity::fromUnits(3); },
                [this]() -> std::unique_ptr<ReasonSource> {
                    return std::make_unique<ShopReasons>(shop.connection());
                }};
    }
    TfrmReklamasjon& open()
    {
        // Builds a window the first time and again after the last one was deleted; otherwise the
        // open one is used further. The returned reference is dead once the window closes itself.
        if (!window)
            window = new TfrmReklamasjon(services());
        window->Execute(employee.first);
        return *window;
    }
    // The reason dialog, when it shows, answers with the first reason, the mode and the order number.
    void answerReason(const QString& mode, const QString& bestNr)
    {
        const qint64 reason = firstReason();
        // To be called before scan(), which does not return while the modal dialog waits. The
        // values are captured by copy because the reply runs after this method has ended. OK comes
        // last, as it closes the dialog.
        whenModal<TfrmReklamasjonAarsak>([reason, mode, bestNr](TfrmReklamasjonAarsak* dialog) {
            dialog->findChild<QRadioButton*>(QStringLiteral("rbGrunn%1").arg(reason))->click();
            dialog->findChild<QRadioButton*>(mode)->click();
            dialog->meBestNr->setText(bestNr);
            dialog->OKBtn->click();
        });
    }
    void scan(const QString& number)
    {
        // Needs open() first. The Return key is what submits the number; setting the text alone
        // does not.
        window->edVa_Id->setText(number);
        QTest::keyClick(window->edVa_Id, Qt::Key_Return);
    }
    int status()
    {
        // Meant for a shop with a single complaint: 1 is stored but not yet booked, 2 is booked in
        // the back office.
        return shop.connection().query("SELECT REK_STATUS FROM REKLAMASJON").first("REK_STATUS").toInt();
    }
};
