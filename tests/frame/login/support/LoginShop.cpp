/*
 * Fills and empties the shop database that the login tests run on, using plain SQL with bound
 * values. The database is made once with the object; a test calls clear() and then adds the rows
 * it needs, and loginEvents() reads back what a login wrote to the journal.
 */
#include "support/LoginShop.h"

#include "frame/data/Logg.h"
#include "frame/db/SqlDialect.h"
#include "support/UpgradedDatabase.h"

namespace {

// Gives a typed NULL, which the database keeps apart from an empty string.
QVariant nullIfEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

LoginShop::LoginShop()
    : database_(std::make_unique<UpgradedDatabase>())
{}

// Defined here because the header only declares UpgradedDatabase, and unique_ptr needs the full
// type to delete it.
LoginShop::~LoginShop() = default;

db::Connection& LoginShop::connection()
{
    return database_->connection();
}

// Rows that name an employee or a settlement go before the rows they name. The employee '<POS>'
// stays. INNSTILLINGER is not touched, so a department set by one test lasts until the next
// setShopDepartment.
void LoginShop::clear()
{
    for (const char* statement :
         {"DELETE FROM LOGG", "DELETE FROM EKSTRAANSATTOPPGJOR", "DELETE FROM OPPGJOR",
          "DELETE FROM ADGANGSKORT", "DELETE FROM ANSATT WHERE AN_ID <> '<POS>'"})
        connection().exec(QString::fromLatin1(statement));
}

// Without a valid maxDiscount the column becomes NULL; 0.0 is valid and is stored as 0.
void LoginShop::addEmployee(const QString& id, const QString& name, int level, bool active,
                            const QVariant& maxDiscount)
{
    connection().exec(
        QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV, AN_MAKS_RABATT) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {id, name, level, active ? 1 : 0,
         maxDiscount.isValid() ? maxDiscount : QVariant(QMetaType::fromType<double>())});
}

void LoginShop::addCard(const QString& cardId, const QString& employeeId, bool active)
{
    connection().exec(QStringLiteral("INSERT INTO ADGANGSKORT (AK_ID, AK_AN_ID, AK_AKTIV) VALUES (?, ?, ?)"),
                      {cardId, employeeId, active ? 1 : 0});
}

void LoginShop::addSettlement(int id, const QDateTime& finished)
{
    connection().exec(
        QStringLiteral("INSERT INTO OPPGJOR (OP_ID, OP_TIDSPUNKT, OP_TIDSPUNKTFERDIG) VALUES (?, ?, ?)"),
        {id, finished, finished});
}

// Settlement 0 is stored as NULL, so a real settlement needs another id. The time of the
// registration comes from the system clock, not from a test's ManualClock.
void LoginShop::addExtraCardRegistration(int id, const QString& cardEmployeeId, int settlementId,
                                         const QString& name, const QString& linkedEmployeeId)
{
    connection().exec(
        QStringLiteral("INSERT INTO EKSTRAANSATTOPPGJOR (EAO_ID, EAO_AN_ID, EAO_OP_ID, EAO_NAVN, "
                       "EAO_TIDSPUNKT, EAO_KOBLETTIL_AN_ID) VALUES (?, ?, ?, ?, ?, ?)"),
        {id, cardEmployeeId,
         settlementId == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(settlementId), name,
         QDateTime::currentDateTime(), nullIfEmpty(linkedEmployeeId)});
}

void LoginShop::setShopDepartment(const QString& department)
{
    connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?"), {department});
}

QStringList LoginShop::loginEvents()
{
    // The journal stores the event type as the enum value plus one.
    const db::Rows rows =
        connection().query(QStringLiteral("SELECT LO_AN_ID FROM LOGG WHERE LO_LT_ID = ? ORDER BY LO_ID"),
                           {int(ltEmployeeLogin) + 1});
    QStringList result;
    for (int row = 0; row < rows.size(); ++row)
        result.append(rows.value(row, 0).toString().trimmed());
    return result;
}
