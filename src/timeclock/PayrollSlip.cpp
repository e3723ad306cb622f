/*
 * Builds the payroll slip line by line and sends it through a recorder that both prints and
 * remembers it. The recorded lines are then written to a text file, so paper and file carry the
 * same text. The paper is cut and the printer's buffer flushed only once the file has been
 * written, and a failure on the way leaves through an exception.
 */
#include "timeclock/PayrollSlip.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "timeclock/RecordingReceiptPrinter.h"
#include "timeclock/TimeApprovalServices.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace PayrollSlip {

QString Print(TimeApprovalServices& services, bool ready, const QString& approver, const QDate& readyUntil)
{
    const db::Rows shop = services.connection.query(
        QStringLiteral("SELECT IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, IN_ORGNR, IN_TELEFON FROM INNSTILLINGER"));
    // Without a settings row each field reads as empty, and the slip is still made, without name
    // and address.
    const auto field = [&shop](const char* name) {
        return shop.isEmpty() ? QString() : shop.value(0, QString::fromLatin1(name)).toString().trimmed();
    };
    // Read once, so the date on the slip and the file name come from the same moment.
    const QDateTime now = services.clock.now();
    const QString dashes(41, QLatin1Char('-'));

    RecordingReceiptPrinter printer(services.receiptPrinter);
    for (const char* line : {"IN_NAVN", "IN_ADR1", "IN_ADR2", "IN_ADR3"}) {
        if (!field(line).isEmpty())
            printer.Print(field(line));
    }
    printer.Print(QString());
    printer.Print(QStringLiteral("Org.nr. %1")
                      .arg(field("IN_ORGNR").isEmpty() ? QStringLiteral(" ") : field("IN_ORGNR"))
                      .trimmed());
    printer.Print(QStringLiteral("Telefon: %1")
                      .arg(field("IN_TELEFON").isEmpty() ? QStringLiteral(" ") : field("IN_TELEFON")));
    printer.Print(QString());
    printer.Print(QStringLiteral("Dato %1").arg(QLocale().toString(now, services.dateAndTimeFormat)));
    printer.Print(QStringLiteral("Utført av %1").arg(approver));
    printer.Print(QString());
    printer.Print(dashes);
    printer.Print(ready ? QStringLiteral("  KASSEAPPARATET ER KLARGJORT")
                        : QStringLiteral("  KASSEAPPARATET ER IKKE KLARGJORT"));
    printer.Print(QStringLiteral("  FOR INNHENTING AV TIMER"));
    printer.Print(QString());
    if (ready)
        printer.Print(
            QStringLiteral("Klargjort til og med %1").arg(readyUntil.toString(QStringLiteral("dd.MM.yyyy"))));
    printer.Print(dashes);
    printer.Print(QString());
    printer.Print(QString());
    printer.PrintAndFeed();

    // The folder is made when missing, so the mark that is stored comes with its slip.
    const QDir folder(QDir(services.programFolder).filePath(QStringLiteral("Timelog")));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        throw Exception(
            QStringLiteral("Kan ikke opprette katalogen %1").arg(QDir::toNativeSeparators(folder.path())));
    // Named to the second: 5 March 2024 at 14:07:09 gives "05032024140709.txt". A second slip
    // within that second replaces the first, as the file is opened with Truncate.
    const QString fileName =
        folder.filePath(now.toString(QStringLiteral("ddMMyyyyhhmmss")) + QStringLiteral(".txt"));
    QFile file(fileName);
    // The flush belongs to the test: write() may only fill QFile's buffer, and a full disk then
    // shows first when the buffer is emptied.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write((printer.Lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) < 0 ||
        !file.flush())
        throw Exception(QStringLiteral("Kan ikke skrive filen %1 (%2)").arg(fileName, file.errorString()));
    printer.CutPaper();
    printer.FlushBuffer();
    return fileName;
}

} // namespace PayrollSlip
