/*
 * Copies one back-office record into the shop database in two separate steps: the customer first,
 * then the discount card when the record names one. Each step has its own transaction and error
 * report, so a card that fails does not undo the customer. Values are looked up by field name and
 * cut or converted before they reach the SQL.
 */
#include "frame/data/CustomerFromLumora.h"

#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/Exception.h"
#include "frame/Percent.h"

#include <QStringList>

namespace {

struct TextColumn
{
    const char* name;
    int length;
};

// Each length is the most characters kept for that column; longer text is cut rather than refused.
constexpr TextColumn kCustomerTexts[] = {
    {"KU_NAVN", 50},    {"KU_ADRESSE1", 50}, {"KU_ADRESSE2", 50}, {"KU_PO_ID", 15},
    {"KU_PO_NAVN", 50}, {"KU_LA_ID", 5},     {"KU_TELEFON", 30},  {"KU_EPOST", 255},
};

// A missing field reads as null, like a null one.
QVariant field(const QVariantMap& record, const QString& name)
{
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

QVariant cutText(const QVariant& value, int length)
{
    // Null stays null, typed as text for the binding, and is not turned into an empty string.
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    // Cut first and trimmed afterwards, so a space that ends up last after the cut is removed too;
    // leading spaces count towards the length.
    return value.toString().left(length).trimmed();
}

QString trimmedText(const QVariantMap& record, const QString& name)
{
    return field(record, name).toString().trimmed();
}

int flag(const QVariantMap& record, const QString& name)
{
    // Missing, null, non-numeric and negative values give 0; anything from 1 up gives 1.
    return field(record, name).toInt() >= 1 ? 1 : 0;
}

template <typename Work> void reportingErrors(db::Connection& connection, Work&& work)
{
    try {
        // The inner block ends the transaction before the errors are reported; an exception skips
        // the commit.
        db::Transaction transaction(connection);
        work();
        transaction.commit();
    } catch (const db::DatabaseError&) {
        // Reported below with the rest of the collection.
    }
    db::CheckAndReportADOError(connection, false);
}

} // namespace

void CustomerFromLumora::CreateCustomerFromLumora(const QVariantMap& sourceRecord)
{
    const QVariant kuId = field(sourceRecord, QStringLiteral("KU_ID"));
    bool isNumber = false;
    const qint64 id = kuId.toLongLong(&isNumber);
    // Checked before anything is written, since the number is the key of both steps. Text that
    // reads as a whole number is accepted.
    if (kuId.isNull() || !isNumber)
        throw Exception(QStringLiteral("Kunden fra Lumora mangler kundenummer (KU_ID)"));
    reportingErrors(connection_, [&] { storeCustomer(id, sourceRecord); });
    if (!field(sourceRecord, QStringLiteral("pos_ra_ku_id")).isNull() &&
        !field(sourceRecord, QStringLiteral("pos_ra_id")).isNull())
        reportingErrors(connection_, [&] { linkDiscountCard(id, sourceRecord); });
}

void CustomerFromLumora::storeCustomer(qint64 kuId, const QVariantMap& record)
{
    QStringList columns{QStringLiteral("KU_ID")};
    QVariantList values{kuId};
    for (const TextColumn& text : kCustomerTexts) {
        columns.append(QLatin1String(text.name));
        values.append(cutText(field(record, QLatin1String(text.name)), text.length));
    }
    // Keyed on KU_ID, so the same record can be sent again: the second time it updates the row
    // instead of adding one.
    connection_.exec(
        connection_.dialect().upsert(QStringLiteral("KUNDE"), {QStringLiteral("KU_ID")}, columns), values);
}

void CustomerFromLumora::linkDiscountCard(qint64 kuId, const QVariantMap& record)
{
    const QString cardId = trimmedText(record, QStringLiteral("pos_ra_id"));
    QString name = trimmedText(record, QStringLiteral("pos_ra_navn"));
    // A card without a name of its own takes the customer's.
    if (name.isEmpty())
        name = trimmedText(record, QStringLiteral("KU_NAVN"));
    const QVariant validTo = field(record, QStringLiteral("pos_ra_gyldigtil"));
    const Percent discount =
        Percent::fromSqlValue(field(record, QStringLiteral("pos_ra_rabatt"))).roundedTo(2);

    // A card that exists already keeps its name, date and discount; only its link to the customer
    // is dealt with below.
    if (connection_.query(QStringLiteral("SELECT RA_ID FROM RABATTKORT WHERE RA_ID = ?"), {cardId})
            .isEmpty()) {
        connection_.exec(
            QStringLiteral("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, "
                           "RA_KUNPAAORDPRIS) VALUES (?, ?, ?, ?, ?, ?)"),
            {cardId, name,
             validTo.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(validTo.toDateTime()),
             discount.toSqlValue(), flag(record, QStringLiteral("pos_ra_aktiv")),
             flag(record, QStringLiteral("pos_ra_kunpaaordpris"))});
    }
    if (connection_
            .query(QStringLiteral("SELECT RAKU_KU_ID FROM RABATTKORTKUNDE WHERE RAKU_RA_ID = ?"), {cardId})
            .isEmpty()) {
        connection_.exec(QStringLiteral("INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID) VALUES (?, ?)"),
                         {cardId, kuId});
    }
    // Moves a card linked to someone else: a card linked to customer 5 and now sent for customer 8
    // gets 8. If a row for 8 exists already, NOT EXISTS stops the update, which would otherwise
    // make a second identical pair. Just after the insert above it finds nothing to change.
    connection_.exec(
        QStringLiteral("UPDATE RABATTKORTKUNDE SET RAKU_KU_ID = ? WHERE RAKU_RA_ID = ? AND RAKU_KU_ID <> ? "
                       "AND NOT EXISTS (SELECT 1 FROM RABATTKORTKUNDE pair "
                       "WHERE pair.RAKU_RA_ID = ? AND pair.RAKU_KU_ID = ?)"),
        {kuId, cardId, kuId, cardId, kuId});
}
