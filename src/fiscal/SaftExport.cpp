/*
 * Exports one period to a file. The shop's settings and the period's filter feed both the journal
 * and the master data, and the master data goes into the document tree while the journal is
 * streamed by a callback during the save. CreateOrderSet has to run before FillAll, because the
 * employee, article and payment type queries join saft_ordre.
 */
#include "fiscal/SaftExport.h"

#include "fiscal/Saft.h"
#include "fiscal/SaftJournal.h"
#include "fiscal/SaftMasterData.h"
#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"

#include <QDir>

SaftExport::SaftExport(db::Connection& connection, const Clock& clock, QString programFolder)
    : connection_(connection)
    , clock_(clock)
    , programFolder_(std::move(programFolder))
{}

QString SaftExport::CreateSaftFile(const SaftPeriod& period)
{
    const SaftShop shop = SaftShop::read(connection_);
    const QString condition = period.GetLogPeriodFilter();
    const QVariantList values = period.filterValues();

    SaftJournal journal(connection_, condition, values, shop.currency);
    journal.Log = Log;
    journal.CreateOrderSet();

    TSaft saft(clock_);
    saft.SoftwareVersion = SoftwareVersion;
    if (WaitForNextSecond)
        saft.WaitForNextSecond = WaitForNextSecond;
    SaftMasterData(connection_, shop, condition, values).FillAll(saft.Document());

    // MIN without GROUP BY gives one row even when the period has no journal rows, with a null
    // value. The (1=1) lets the filter text begin with AND.
    const QDateTime firstRow =
        connection_
            .query(QStringLiteral("SELECT MIN(LO_TIDSPUNKT) AS FIRST_ROW FROM LOGG WHERE (1=1)") + condition,
                   values)
            .dateTime(0, QStringLiteral("FIRST_ROW"));

    const QString folder = QDir(programFolder_).filePath(QStringLiteral("SAF-T")) + QLatin1Char('/');
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Kan ikke opprette mappen %1").arg(folder));
    return saft.SaveToFile(
        folder, period.startDate(firstRow), period.endDate(), shop.currency,
        [&journal](QXmlStreamWriter& writer, QByteArray& text, const std::function<void()>& written) {
            journal.AddJournal(writer, text, written);
        });
}
