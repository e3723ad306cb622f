/*
 * Stores one message as one transaction: it draws the next number from the series, reads the
 * clock, inserts the row into MELDING and commits. Number and row are committed together, and the
 * number is returned only after the commit.
 */
#include "frame/routines/CreateInstantMessage.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"

namespace routines {

namespace {

constexpr int IncomingInstantMessage = 3;
constexpr int TitleLength = 100;
constexpr int AddressLength = 255;

// An empty optional becomes a null QVariant that still carries the type T, so a missing priority,
// expiry time or display option is bound as NULL in its own place and the parameter list keeps its
// length.
template <typename T> QVariant nullable(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant(QMetaType::fromType<T>());
}

} // namespace

int CreateInstantMessage(db::Connection& connection, const QString& Title, const QString& To,
                         const QString& From, const QString& Message, std::optional<int> Priority,
                         const std::optional<QDateTime>& ExpiryTime, std::optional<int> DisplayOptions,
                         const Clock& clock)
{
    db::Transaction transaction(connection);
    const int id = int(db::NumberSeries(connection).GetID(QStringLiteral("ME_ID")));
    // Read once, so that ME_SENDT and ME_MOTTATT hold exactly the same moment.
    const QDateTime now = clock.now();
    connection.exec(
        QStringLiteral("INSERT INTO MELDING (ME_ID, ME_TYPE, ME_TITTEL, ME_TIL, ME_FRA, ME_SENDT, "
                       "ME_MOTTATT, ME_LEST, ME_TEKST, ME_PRIORITET, ME_UTLOPSTIDSPUNKT, ME_VISNINGSVALG) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
        {id, IncomingInstantMessage, Title.left(TitleLength), To.left(AddressLength),
         From.left(AddressLength), now, now, Message, nullable(Priority), nullable(ExpiryTime),
         nullable(DisplayOptions)});
    transaction.commit();
    return id;
}

} // namespace routines
