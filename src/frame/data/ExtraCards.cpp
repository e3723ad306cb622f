/*
 * Decides whether an employee card may be used, and stores registrations of extra cards. Ordinary
 * cards pass at once; an extra card passes if it has a registration that still holds, and
 * otherwise the caller's registration object is asked to make one and its answer decides.
 * Registrations start without a settlement, which is what the check treats as open.
 */
#include "frame/data/ExtraCards.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/NumberSeries.h"

namespace {

// EAO_NAVN: a longer name would cost the whole registration.
constexpr int kNameLength = 50;

QVariant textOrNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text.trimmed());
}

} // namespace

bool ExtraCards::IsExtraCard(const QString& employeeName)
{
    // Goes by the name alone, anywhere in it and in any case: "Ekstra 3" and "kasse ekstra" both
    // count.
    return employeeName.toUpper().contains(QStringLiteral("EKSTRA"));
}

bool ExtraCards::CheckExtraCard(const QString& anId, const QString& anNavn,
                                IExtraCardRegistration* registration)
{
    if (!IsExtraCard(anNavn))
        return true;
    const int validMinutes = configuration_.ReadInteger(
        QStringLiteral("General"), QStringLiteral("ExtraCardValidMinutesAfterCashCount"), 15);
    const db::SqlDialect& dialect = connection_.dialect();
    // A registration holds while it has no settlement, and for the configured minutes after its
    // settlement finished: with 15 minutes and a finish at 14:00, it holds until just before
    // 14:15. The left join is needed to keep rows that have no settlement yet.
    const bool registered =
        !connection_
             .query(QStringLiteral("SELECT e.EAO_ID FROM EKSTRAANSATTOPPGJOR e "
                                   "LEFT JOIN OPPGJOR o ON o.OP_ID = e.EAO_OP_ID "
                                   "WHERE e.EAO_AN_ID = ? AND (e.EAO_OP_ID IS NULL OR %1 > %2)")
                            .arg(dialect.addMinutes(QStringLiteral("o.OP_TIDSPUNKTFERDIG"),
                                                    QString::number(validMinutes)),
                                 dialect.now()) +
                        dialect.limit(1),
                    {anId})
             .isEmpty();
    if (registered)
        return true;
    // Without a registration object an unregistered extra card is refused.
    return registration && registration->RegisterExtraCard(anId);
}

void ExtraCards::InsertRegistration(const QString& eaoAnId, const QString& navn, const QString& utlevAvAnId,
                                    const QString& koblettilAnId)
{
    try {
        // Drawn inside the try, so a database error from the number series is reported like one
        // from the insert.
        const qint64 id = db::NumberSeries(connection_).GetID(QStringLiteral("EAO_ID"));
        connection_.exec(
            QStringLiteral("INSERT INTO EKSTRAANSATTOPPGJOR (EAO_ID, EAO_AN_ID, EAO_OP_ID, "
                           "EAO_UTLEVAV_AN_ID, EAO_NAVN, EAO_TIDSPUNKT, EAO_KOBLETTIL_AN_ID) "
                           "VALUES (?, ?, NULL, ?, ?, %1, ?)")
                .arg(connection_.dialect().now()),
            {id, eaoAnId, textOrNull(utlevAvAnId), navn.left(kNameLength), textOrNull(koblettilAnId)});
    } catch (const db::DatabaseError&) {
        // Reported below with the rest of the collection.
    }
    db::CheckAndReportADOError(connection_);
}
