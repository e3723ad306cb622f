/*
 * Issues gift cards for the gift-card lines of a sale and lays out the printed card. The
 * constructor looks up which product counts as a gift card, and AddToSave uses it to find the
 * lines, draw numbers and queue the database rows in the receipt's own batch. The cards it returns
 * are what PrintGavekort needs afterwards. Number, value and expiry are settled in AddToSave, so
 * row and paper are made from the same card.
 */
#include "documents/GiftCards.h"

#include "documents/PrintFormat.h"
#include "documents/ReceiptDocuments.h"
#include "documents/RowValues.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "sales/ReceiptTables.h"
#include "sales/ReceiptValues.h"
#include "sales/SaleServices.h"
#include "sales/SaveOrderBatch.h"

// Department 12, till 3 and number 45 give 12345 in the plain form. In the EAN-13 form they give
// 00012, 3, 1 and 00045, which is 000123100045 plus a check digit, 13 characters in all.
QString GiftCardNumber(const QString& IN_AVDNR, const QString& IN_KASSENR, qint64 N, bool useEAN13)
{
    if (!useEAN13)
        return IN_AVDNR + IN_KASSENR + QString::number(N);
    const QString digits = IN_AVDNR.rightJustified(5, QLatin1Char('0')) +
                           IN_KASSENR.rightJustified(1, QLatin1Char('0')) + QLatin1Char('1') +
                           QString::number(N).rightJustified(5, QLatin1Char('0'));
    // A zero holds the place of the check digit while it is worked out. left(13) keeps that input
    // at 13 characters when an overlong part has made the number longer.
    return digits + QString::number(Functions::GetEAN13CheckDigit((digits + QLatin1Char('0')).left(13)));
}

TGavekort::TGavekort(db::Connection& connection, IReceiptNumberSeries& numbers, Settings settings)
    : connection_(connection)
    , numbers_(numbers)
    , settings_(std::move(settings))
{
    // Only the first row is used, and the query sets no order, so the table should have one active
    // product for the choice to be definite.
    const db::Rows rows =
        connection_.query(QStringLiteral("select Gav_Va_Id from GavekortVare where Gav_Aktiv=1"));
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Du må først opprette en vare for gavekort i GavekortVare tabellen"));
    Gav_Va_Id_ = rows.value(0, 0).toString().trimmed();
}

// Numbers are drawn from the series at once, while the rows only join the batch and are stored
// when it is saved. Deleted lines and other products are passed over before a number is drawn.
QList<IssuedGiftCard> TGavekort::AddToSave(SaveOrderBatch& batch, ReceiptTables& tables, const QDate& today)
{
    QList<IssuedGiftCard> cards;
    const db::MemTable& lines = tables.memOrdrelinje;
    const QString clerk = tables.memOrdre.asString(QStringLiteral("Or_An_Id")).trimmed();
    for (int row = 0; row < lines.recordCount(); ++row) {
        const RowValues line(lines, row);
        if (line.boolean(QStringLiteral("Ol_Deleted")) ||
            !receipt::sameProduct(line.str(QStringLiteral("Ol_Va_Id")), Gav_Va_Id_))
            continue;
        // Whole units only: 2.5 gives two cards. A returned line with a negative quantity gives a
        // count below one, so the loop does not run and no card is issued.
        const qint64 count =
            line.quantity(QStringLiteral("Ol_Antall")).thousandths() / Quantity::ThousandthsPerUnit;
        for (qint64 i = 0; i < count; ++i) {
            const qint64 N = numbers_.GetID(QStringLiteral("GA_ID"));
            IssuedGiftCard card;
            card.number = GiftCardNumber(settings_.IN_AVDNR, settings_.IN_KASSENR, N,
                                         settings_.UseEAN13OnGiftVoucherAndCreditSlip);
            card.value = line.money(QStringLiteral("Ol_Salgspris"));
            // Zero or fewer days leaves the date invalid, which is stored as NULL and prints no
            // expiry on the card.
            if (settings_.GiftVoucherValidDays > 0)
                card.validUntil = today.addDays(settings_.GiftVoucherValidDays);
            // GA_ID holds the printed number when that has 13 characters and otherwise just the
            // series number. A card printed as 12345 from department 12, till 3 and number 45 is
            // therefore stored under 45.
            batch.add(QStringLiteral(
                          "INSERT INTO Gavekort (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_OL_ID, GA_BELOP, "
                          "GA_GYLDIGTIL) VALUES (?,?,?,?,?,?,?)"),
                      {card.number.size() == 13 ? card.number : QString::number(N), settings_.IN_AVDNR,
                       settings_.IN_KASSENR, clerk, line.integer(QStringLiteral("Ol_Id")),
                       card.value.toSqlValue(),
                       card.validUntil.isValid() ? QVariant(card.validUntil.startOfDay()) : QVariant()});
            cards.append(card);
            SendGavekortToHost = true;
        }
    }
    return cards;
}

// Returns the job without playing it, so the caller must send it to the printer. The issue time is
// the clock's time when this runs, and the clerk's name comes from the documents' facts.
PrintJob TGavekort::PrintGavekort(ReceiptDocuments& documents, const IssuedGiftCard& card) const
{
    const auto report = documents.MakeReport(QStringLiteral("Giftvoucher"));
    PrintJob job;
    documents.PrintHeader(*report, job, false);
    const QLocale& locale = documents.locale();
    job.emptyLine();
    job.emptyLine();
    job.print(PrintFormat::starLine);
    job.print(QStringLiteral("* * *          GAVEKORT           * * *"));
    job.print(PrintFormat::starLine);
    job.emptyLine();
    job.emptyLine();
    job.print(
        QStringLiteral("Utstedt den %1")
            .arg(locale.toString(documents.services().clock->now(), documents.settings().DateAndTimeFormat)));
    job.print(QStringLiteral("Utstedt av  %1").arg(documents.facts().An_Navn));
    job.print(QStringLiteral("Gavekort nr. %1").arg(card.number));
    job.printBarcode(card.number, true, 0, QChar(4));
    job.emptyLine();
    job.print(
        QStringLiteral("Verdi på dette gavekort: %1").arg(PrintFormat::floatFormat(card.value, locale)));
    job.emptyLine();
    job.emptyLine();
    if (card.validUntil.isValid()) {
        job.print(QStringLiteral("GYLDIG TIL OG MED %1")
                      .arg(card.validUntil.toString(QStringLiteral("dd.MM.yyyy"))));
        job.emptyLine();
    }
    report->PrintReportFooter(job);
    job.print(PrintFormat::starLine);
    for (int i = 0; i < 6; ++i)
        job.emptyLine();
    job.flushBuffer();
    job.cutPaper();
    job.flushBuffer();
    return job;
}
