/*
 * Sums the day's settlement over the tills of a department and prints the result as one block of a
 * report. PrintStoreSummary starts a TillFigures with this till's own numbers. It then lets
 * addOtherTill open the database of each till from GetOtherTills in turn and add to the same
 * figures. The sums are printed after the last till has been read, so a till that fails gives an
 * error block and no partial total. The tills are matched on tender ids, which tenderIndex turns
 * into positions in the counted array.
 */
#include "settlement/StoreSummary.h"

#include "documents/PrintJob.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "settlement/XZReportFormat.h"

#include <QFileInfo>

namespace {

// The order is also the order of TillFigures::counted: tender 1 goes to slot 0, 2 to slot 1 and 13
// to slot 2. The printed lines pick the slots by number, so a change here must be made there too.
const qint64 summedTenders[3] = {1, 2, 13};

// Gives -1 for a tender outside the list. Both callers then skip it, so it adds to neither the
// counted nor the registered sum and cannot cause a false difference.
int tenderIndex(qint64 id)
{
    for (int i = 0; i < 3; ++i)
        if (summedTenders[i] == id)
            return i;
    return -1;
}

// The latest settlement of the business day, of the type when one is given; 0 when none.
qint64 latestSettlement(db::Connection& till, const QDateTime& dayStart, const QString& type = {})
{
    // The type test picks both the SQL and the parameters, so the number of placeholders and
    // values stays equal. MAX over no rows gives a row with NULL, which reads as 0.
    const db::Rows rows =
        till.query(QStringLiteral("SELECT MAX(OP_ID) AS OP_ID FROM OPPGJOR WHERE OP_TIDSPUNKT >= ?") +
                       (type.isEmpty() ? QString() : QStringLiteral(" AND OP_TYPE = ?")),
                   type.isEmpty() ? QVariantList{dayStart} : QVariantList{dayStart, type});
    return rows.first(QStringLiteral("OP_ID")).toLongLong();
}

// The change float is number times unit value, summed: 3 of 200 and 4 of 50 make 800. The joins
// keep the units whose tender has the BF_VU_ID that the till's settings name. A settlement without
// such lines gives 0 through the COALESCE.
Money changeFloatOf(db::Connection& till, qint64 settlement)
{
    return Money::fromSqlValue(
        till.query(QStringLiteral(
                       "SELECT COALESCE(SUM(OPL_VEKSLEPENGER*PE_VERDI),0) AS V FROM OPPGJORLINJE JOIN "
                       "PENGEENHET ON (OPL_PE_ID=PE_ID) JOIN BETALINGFORM ON (PE_BF_ID=BF_ID) JOIN "
                       "INNSTILLINGER ON (BF_VU_ID=IN_VU_ID) WHERE OPL_OP_ID = ?"),
                   {settlement})
            .first(QStringLiteral("V")));
}

db::DataLink tillLink(const TKasse& till)
{
    // Server holds "host" or "host:port". For "till2:5433" the sections are "till2" and "5433";
    // without a colon the second one is empty and 5432 is used.
    const QString host = till.Server.section(QLatin1Char(':'), 0, 0);
    const QString port = till.Server.section(QLatin1Char(':'), 1, 1);
    return db::DataLink::postgres(host, port.isEmpty() ? 5432 : port.toInt(), till.Database, till.Brukernavn,
                                  till.Passord);
}

} // namespace

StoreSummary::StoreSummary(db::Connection& connection, Prompter& prompter,
                           std::function<void(const QString&)> textLog, QString programFolder, QLocale locale)
    : connection_(connection)
    , prompter_(prompter)
    , textLog_(std::move(textLog))
    , programFolder_(std::move(programFolder))
    , locale_(std::move(locale))
{}

QDateTime StoreSummary::BusinessDayStart(const QDateTime& now)
{
    // Hours 0 to 5 count as the day before: 05:30 on the 10th gives 05:00 on the 9th, while 06:00
    // on the 10th gives 05:00 on the 10th.
    const QDate day = now.time().hour() <= 5 ? now.date().addDays(-1) : now.date();
    return QDateTime(day, QTime(5, 0));
}

QList<TKasse> StoreSummary::GetOtherTills()
{
    QList<TKasse> tills;
    // Without this file the list is empty and the summary covers this till alone.
    const QString file = db::DataLink::findFile(programFolder_, QStringLiteral("Lumora.UDL"));
    if (!QFileInfo(file).isFile())
        return tills;
    try {
        // This till's own department and number select the others. It is itself left out by
        // number, since its figures come from the running settlement and would otherwise count
        // twice.
        const db::Rows self =
            connection_.query(QStringLiteral("SELECT IN_AVDNR, IN_KASSENR FROM INNSTILLINGER"));
        db::Connection backOffice(db::DataLink::read(file));
        const db::Rows rows = backOffice.query(
            QStringLiteral(
                "SELECT ikk_server, ikk_database, ikk_brukernavn, ikk_passord FROM internkundekasse JOIN "
                "internkunde ON (ikk_ik_ku_id=ik_ku_id) WHERE RTRIM(ik_avdelingsnummer) = ? AND "
                "RTRIM(ikk_kassenummer) <> ? AND ikk_aktiv = 1"),
            {self.first(QStringLiteral("IN_AVDNR")).toString().trimmed(),
             self.first(QStringLiteral("IN_KASSENR")).toString().trimmed()});
        for (int i = 0; i < rows.size(); ++i)
            tills.append(TKasse{rows.value(i, "ikk_server").toString().trimmed(),
                                rows.value(i, "ikk_database").toString().trimmed(),
                                rows.value(i, "ikk_brukernavn").toString().trimmed(),
                                rows.value(i, "ikk_passord").toString().trimmed(), 0});
    } catch (const Exception& e) {
        prompter_.showMessage(e.message());
    }
    return tills;
}

void StoreSummary::addOtherTill(TKasse& till, const QDateTime& dayStart, TillFigures& figures)
{
    db::Connection connection(tillLink(till));
    // The connection has it now; nothing of ours keeps it.
    till.Passord.clear();
    // The latest settlement of whatever type supplies the order count and the tenders; the change
    // float further down asks for a NORMAL one.
    const qint64 latest = latestSettlement(connection, dayStart);
    till.AntallOrdre =
        latest == 0
            ? 0
            : connection
                  .query(QStringLiteral("SELECT COUNT(*) AS AntallOrdre FROM ORDRE WHERE OR_STATUS = 0 AND "
                                        "OR_OP_ID = ?"),
                         {latest})
                  .first(QStringLiteral("AntallOrdre"))
                  .toLongLong();
    const db::Rows tenders = connection.query(
        QStringLiteral(
            "SELECT BF_ID, BF_NAVN, OB_BELOP, OB_OPPTALT FROM INNSTILLINGER JOIN OPPGJORBETALING ON 1=1 "
            "JOIN BETALINGFORM ON (OB_BF_ID=BF_ID) WHERE BF_VU_ID=IN_VU_ID AND OB_OP_ID = ?"),
        {latest});
    // Tenders add to what earlier tills left in figures. Counted amounts stay apart per tender,
    // while the registered ones go into one sum.
    for (int i = 0; i < tenders.size(); ++i) {
        const int index = tenderIndex(tenders.value(i, "BF_ID").toLongLong());
        if (index < 0)
            continue;
        figures.counted[index] += Money::fromSqlValue(tenders.value(i, "OB_OPPTALT"));
        figures.registered += Money::fromSqlValue(tenders.value(i, "OB_BELOP"));
    }
    // The closing float is what this settlement counted, and the opening float what the settlement
    // with the id just below it counted: for 57 they are read from 57 and 56. Without a NORMAL
    // settlement that day the till adds to neither.
    const qint64 normal = latestSettlement(connection, dayStart, QStringLiteral("NORMAL"));
    if (normal != 0) {
        figures.ub += changeFloatOf(connection, normal);
        figures.ib += changeFloatOf(connection, normal - 1);
    }
    figures.sales += till.AntallOrdre;
}

void StoreSummary::PrintStoreSummary(PrintJob& job, const StoreSummaryOwnTill& own, const QDateTime& now)
{
    // Closed whichever way the summary ends, and before a message, which it would otherwise cover.
    struct ShownNotice
    {
        // Set to null by close(), so the destructor does nothing after an early close.
        IWaitNotice* notice;
        void close()
        {
            if (notice)
                notice->Close();
            notice = nullptr;
        }
        ~ShownNotice() { close(); }
    } shown{waitNotice};
    if (waitNotice)
        waitNotice->Show(QStringLiteral("Summerer kasser, vennligst vent..."));
    job.emptyLine();
    job.emptyLine();
    job.print(QStringLiteral("DAGSKASSEOPPGJØR (ALLE KASSER)"));
    job.print(XZFormat::repeat('_', 39));
    // Stands outside the try below because GetOtherTills handles an Exception itself. A back
    // office that cannot be read therefore does not lead to the error block; the summary goes on
    // with the tills it returned.
    QList<TKasse> tills = GetOtherTills();
    TillFigures f;
    for (const SettlementTender& t : own.tenders) {
        const int index = tenderIndex(t.BF_ID);
        if (index < 0)
            continue;
        f.counted[index] = t.OB_OPPTALT;
        f.registered += t.OB_BELOP;
    }
    f.sales = own.salesCount;
    f.ib = own.VekslepengerIB;
    f.ub = own.VekslepengerUB;
    try {
        // Worked out once, so the same limit applies to all the tills.
        const QDateTime dayStart = BusinessDayStart(now);
        for (TKasse& till : tills)
            addOtherTill(till, dayStart, f);
    } catch (const Exception& e) {
        const QString& reason = e.message();
        shown.close();
        prompter_.showMessage(reason);
        if (textLog_)
            textLog_(QStringLiteral("PrintStoreSummary (%1)").arg(reason));
        // The heading is already on the job, so these lines complete the block. Whatever f had
        // gathered from earlier tills is dropped by the return.
        job.print(QStringLiteral("Kan ikke lage dagskasseoppgør."));
        job.print(QStringLiteral("Får ikke kontakt med alle kassene."));
        job.print(XZFormat::repeat('=', 39));
        job.emptyLine();
        job.emptyLine();
        return;
    }
    // Label 20, separator 3 and amount 16 make 39 characters, the width of the ruled lines.
    const auto line = [&](const char* label, Money value) {
        job.print(XZFormat::left(QString::fromUtf8(label), 20) + " : " +
                  XZFormat::amount(value, 16, locale_));
    };
    const Money counted = f.counted[0] + f.counted[1] + f.counted[2];
    line("  Kontanter", f.counted[0]);
    line("+ Bankterminal", f.counted[1]);
    line("+ Til konto", f.counted[2]);
    line("= SUM OPPTALT", counted);
    line("- Kasserull viser", f.registered);
    job.print(XZFormat::repeat('-', 39));
    // Negative when less was counted than the till registered: 10450 counted against 10500 gives
    // -50.
    line("= AVVIK", counted - f.registered);
    job.print(XZFormat::repeat('=', 39));
    job.emptyLine();
    line("  Vekslepenger UB", f.ub);
    line("- Vekslepenger IB", f.ib);
    job.print(XZFormat::repeat('-', 39));
    line("= Vekslepenger avvik", f.ub - f.ib);
    job.print(XZFormat::repeat('=', 39));
    job.emptyLine();
    job.print(XZFormat::repeat('-', 39));
    job.print(QStringLiteral("Antall salg totalt: %1").arg(f.sales));
    job.print(XZFormat::repeat('=', 39));
}
