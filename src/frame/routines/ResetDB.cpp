/*
 * Empties the till's transaction tables in a fixed order inside one transaction. ResetDB sets the
 * order of the groups, and Reset does the work per table: it clears or deletes the rows that would
 * block the deletion and then empties the table itself. The lists are data that this relies on, so
 * a new table has to be put in the right place in its list, and a reference to it from rows that
 * remain needs an entry in KeptReferences or EmptiedAhead.
 */
#include "frame/routines/ResetDB.h"

#include "frame/db/Connection.h"

#include <QStringList>

namespace routines {

namespace {

// In this order: children before the rows they refer to.
const QStringList OptionalTransactionTables = {QStringLiteral("vippsbetaling"),
                                               QStringLiteral("klarnabetaling"),
                                               QStringLiteral("swishbetaling"),
                                               QStringLiteral("utbetaling"),
                                               QStringLiteral("betaling"),
                                               QStringLiteral("kasseuttak"),
                                               QStringLiteral("varemottaklinje"),
                                               QStringLiteral("varemottak"),
                                               QStringLiteral("varebestillinglinje"),
                                               QStringLiteral("varetellinglinje"),
                                               QStringLiteral("varebestilling"),
                                               QStringLiteral("ordrelinjesoner"),
                                               QStringLiteral("ordrelinjetekst"),
                                               QStringLiteral("reklamasjonlinje"),
                                               QStringLiteral("reklamasjon"),
                                               QStringLiteral("parkertordre"),
                                               QStringLiteral("internforbruklinje"),
                                               QStringLiteral("internforbruk"),
                                               QStringLiteral("beholdningstransaksjoner"),
                                               QStringLiteral("vedlegg"),
                                               QStringLiteral("internflyttinglinje"),
                                               QStringLiteral("internflytting"),
                                               QStringLiteral("ordresignatur"),
                                               QStringLiteral("ordreretur"),
                                               QStringLiteral("ordreundersokelselinje"),
                                               QStringLiteral("oppgjorsignatur"),
                                               QStringLiteral("betalingsignatur"),
                                               QStringLiteral("generellsignatur"),
                                               QStringLiteral("beholdningsavviklinje"),
                                               QStringLiteral("beholdningsavvik"),
                                               QStringLiteral("kupongordrelinje"),
                                               QStringLiteral("kupong"),
                                               QStringLiteral("pristilbudlinje"),
                                               QStringLiteral("pristilbud"),
                                               QStringLiteral("signatur"),
                                               QStringLiteral("undersokelselinje"),
                                               QStringLiteral("undersokelse"),
                                               QStringLiteral("ordre_mva_sats"),
                                               QStringLiteral("ordre_signaturkjede"),
                                               QStringLiteral("signaturkjede_hode"),
                                               QStringLiteral("oppgjor_kontantrapport"),
                                               QStringLiteral("lumora_booking"),
                                               QStringLiteral("ikke_ladet_verdi"),
                                               QStringLiteral("ordre_fil"),
                                               QStringLiteral("taxfreeglobalblue")};

// These are emptied without asking whether they exist, so a database that lacks one of them makes
// the reset fail instead of being passed over. Order lines stand before the orders.
const QStringList TransactionTables = {QStringLiteral("ordrelinje"), QStringLiteral("ordre"),
                                       QStringLiteral("oppgjor"), QStringLiteral("gavekort"),
                                       QStringLiteral("tilgodelapp")};

const QStringList OptionalLastTables = {QStringLiteral("timer"), QStringLiteral("melding"),
                                        QStringLiteral("meldingvedlegg")};

// The order above lets a table go before the rows it refers to are deleted; these keys would still
// refuse it. References from rows that stay (or go later) are cleared first where the column may be
// NULL; payment signatures, which cannot lose their payment, go just before the payments.
struct KeptReference
{
    QString table;
    QString column;
    QString deletedTable; // cleared just before this table is emptied
};

// Example: signatur is emptied with the optional tables, while oppgjor goes only later with
// TransactionTables. Its op_si_id would still point to the signatures at that time, so it is set
// to NULL first.
const QList<KeptReference> KeptReferences = {
    {QStringLiteral("zazudedi"), QStringLiteral("mc_bt_id"), QStringLiteral("betaling")},
    {QStringLiteral("oppgjor"), QStringLiteral("op_si_id"), QStringLiteral("signatur")},
    {QStringLiteral("taxfree"), QStringLiteral("tf_or_id"), QStringLiteral("ordre")},
    {QStringLiteral("ekstraansattoppgjor"), QStringLiteral("eao_op_id"), QStringLiteral("oppgjor")},
};

// Each pair is the table about to be emptied and the one that must be emptied ahead of it.
// betalingsignatur also stands later in OptionalTransactionTables, where the second deletion
// simply finds no rows.
const QList<QPair<QString, QString>> EmptiedAhead = {
    {QStringLiteral("betaling"), QStringLiteral("betalingsignatur")}};

// Works on the caller's connection and neither opens nor commits a transaction, so its steps take
// effect together only when the caller holds one around them. The connection must outlive the
// object.
class Reset
{
public:
    explicit Reset(db::Connection& connection)
        : connection_(connection)
    {}

    bool exists(const QString& table)
    {
        // The dialect supplies the query, as each engine keeps its catalogue differently; one row
        // or more means that the table is there.
        return !connection_.query(connection_.dialect().tableExistsQuery(), {table}).isEmpty();
    }

    bool columnExists(const QString& table, const QString& column)
    {
        return !connection_.query(connection_.dialect().columnExistsQuery(), {table, column}).isEmpty();
    }

    // Table names come from the lists above, never from input.
    void empty(const QString& table)
    {
        // The order of the three steps counts. For betaling, betalingsignatur is emptied, then
        // mc_bt_id in zazudedi is set to NULL, and only then are the payments deleted. The table
        // emptied ahead is deleted from directly, without clearing references to it, so one that
        // needs this itself would not be handled here.
        for (const auto& [deleted, child] : EmptiedAhead) {
            if (deleted == table && exists(child))
                connection_.exec(QStringLiteral("DELETE FROM %1").arg(child));
        }
        for (const KeptReference& reference : KeptReferences) {
            // Asking for the column covers a missing table as well as a table without that column;
            // in both cases there is nothing to clear.
            if (reference.deletedTable == table && columnExists(reference.table, reference.column))
                connection_.exec(
                    QStringLiteral("UPDATE %1 SET %2 = NULL").arg(reference.table, reference.column));
        }
        // A table name cannot be bound as a parameter, so it is put into the text. The table
        // itself is not checked here: a caller that is not sure it exists must go through
        // emptyIfExists.
        connection_.exec(QStringLiteral("DELETE FROM %1").arg(table));
    }

    void emptyIfExists(const QStringList& tables)
    {
        for (const QString& table : tables) {
            if (exists(table))
                empty(table);
        }
    }

    void releaseMemberCards()
    {
        // Both updates hang on this one check, so a database without zazudedi is not asked for the
        // settings column either.
        if (!exists(QStringLiteral("zazudedi")))
            return;
        // mc_bt_id is already NULL if betaling was emptied before, but that step is skipped in a
        // database without betaling; here it is cleared in either case.
        connection_.exec(QStringLiteral("UPDATE zazudedi SET mc_ol_id = NULL, mc_bt_id = NULL"));
        connection_.exec(QStringLiteral("UPDATE innstillinger SET IN_ZAZUDEDI_RABATT_VA_ID = NULL"));
    }

private:
    db::Connection& connection_;
};

} // namespace

void ResetDB(db::Connection& connection)
{
    // Spans every step down to the commit at the end. An exception on the way leaves the function
    // before the commit is reached.
    db::Transaction transaction(connection);
    Reset reset(connection);
    reset.empty(QStringLiteral("logg"));
    // Goes before TransactionTables, since payments, signatures and other rows that refer to
    // orders and settlements have to be gone before those are deleted.
    reset.emptyIfExists(OptionalTransactionTables);
    // Has to stay ahead of the loop below, so that the card rows, which are kept, have let go of
    // their references when the order lines are deleted.
    reset.releaseMemberCards();
    for (const QString& table : TransactionTables)
        reset.empty(table);
    reset.emptyIfExists(OptionalLastTables);
    // Part of the same transaction, so the tables cannot end up emptied without the number series
    // being marked.
    connection.exec(QStringLiteral("UPDATE innstillinger SET IN_NUMMERSERIER_SYNKRONISERT = 0"));
    transaction.commit();
}

} // namespace routines
