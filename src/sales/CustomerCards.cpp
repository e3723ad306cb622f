/*
 * Puts a discount card and its customer on the receipt head. AssignCustomerCard looks the card up
 * in the shop database, may create it or have it fetched from the back office, refuses an unknown,
 * inactive or expired card, and then writes the customer and discount fields to memOrdre. The
 * lines are repriced or rediscounted only after the head is posted, because
 * DiscountRules::discountLine takes the card's percent and its ordinary-price flag from there.
 */
#include "sales/CustomerCards.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/Ordre.h"

namespace {

const QString cardOr_Ku_Id = QStringLiteral("Or_Ku_Id");
const QString cardOr_Rekvisisjonsnummer = QStringLiteral("Or_Rekvisisjonsnummer");

// The column of the first row, or nothing when the rows have no such column.
std::optional<QVariant> optionalColumn(const db::Rows& rows, const QString& column)
{
    if (rows.columnIndex(column) < 0)
        return std::nullopt;
    // Row 0 must exist, so callers rule out an empty result before asking for a column.
    return rows.value(0, column);
}

} // namespace

CustomerCardSettings CustomerCardSettings::read(const IniAccess& ini)
{
    const QString section = QStringLiteral("CustomerCard");
    CustomerCardSettings s;
    // Both switches fall back to false, so without these keys the back office is not asked for
    // cards.
    s.AllowCreationFromLumora = ini.ReadBool(section, QStringLiteral("AllowCreationFromLumora"), false);
    s.AllowUpdateFromLumora = ini.ReadBool(section, QStringLiteral("AllowUpdateFromLumora"), false);
    return s;
}

CustomerCards::CustomerCards(Ordre& ordre, db::Connection& connection, ISaleDiscountRules& discounts,
                             const Clock& clock, CustomerCardSettings settings, CardRecognizer recognizer,
                             IDiscountCardFetch* backOffice)
    : ordre_(ordre)
    , connection_(connection)
    , discounts_(discounts)
    , clock_(clock)
    , settings_(settings)
    , recognizer_(std::move(recognizer))
    , backOffice_(backOffice)
{}

std::optional<QString> CustomerCards::RecognizeCard(const QString& code)
{
    // Calling an empty std::function would throw, so without a recognizer no code counts as a
    // card.
    return recognizer_ ? recognizer_(code) : std::nullopt;
}

void CustomerCards::AssignCustomerCard(const QString& cardNumber, bool autoCreate, bool silent,
                                       int overridingDiscount)
{
    // -1 stands for no override and lets the card's own percent apply, while 0 is a real override
    // that gives 0 percent. The optional as third argument selects the other overload.
    AssignCustomerCard(cardNumber, autoCreate,
                       overridingDiscount == -1
                           ? std::nullopt
                           : std::optional<Percent>(Percent::fromWhole(overridingDiscount)),
                       silent);
}

db::Rows CustomerCards::readCard(const QString& number)
{
    // The LEFT JOIN keeps a card that has no customer: its row comes back with a null RAKU_KU_ID,
    // which later leads to the cash customer.
    return connection_.query(
        QStringLiteral("SELECT * FROM RABATTKORT LEFT JOIN RABATTKORTKUNDE ON RAKU_RA_ID = "
                       "RA_ID WHERE RA_ID = ?"),
        {number});
}

db::Rows CustomerCards::readCustomer(qint64 customerId)
{
    return connection_.query(QStringLiteral("SELECT k.*, '' AS ku_preview FROM KUNDE k WHERE k.KU_ID = ?"),
                             {customerId});
}

// Needs the head in edit mode and leaves the post to the caller. Customer 1 is the cash customer.
void CustomerCards::setCashCustomer()
{
    db::MemTable& head = ordre_.memOrdre;
    head.setValue(cardOr_Ku_Id, 1);
    head.setNull(cardOr_Rekvisisjonsnummer);
}

void CustomerCards::AssignCustomerCard(const QString& ACardNumber, bool CreateOnNonExist,
                                       std::optional<Percent> AOverrideDiscount, bool Silent)
{
    db::Rows card = readCard(ACardNumber);
    if (card.isEmpty() && CreateOnNonExist) {
        // The new card is active, has no expiry date and gives 0 percent. No customer row is made
        // for it, and the back office is not asked, since that branch is skipped once a card is
        // created here.
        connection_.exec(
            QStringLiteral("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, "
                           "RA_KUNPAAORDPRIS) VALUES (?, ?, NULL, 0, 1, 1)"),
            {ACardNumber, QStringLiteral("AUTOMATISK LAGET VED KJØP")});
        card = readCard(ACardNumber);
    } else if (backOffice_ && settings_.AllowCreationFromLumora) {
        const bool hasCustomer = !card.isEmpty() && !card.first(QStringLiteral("RAKU_KU_ID")).isNull();
        // A missing card, or one without a customer, is fetched on AllowCreationFromLumora alone.
        // A card that already has its customer is fetched again only when AllowUpdateFromLumora is
        // on as well.
        if (!hasCustomer || settings_.AllowUpdateFromLumora) {
            backOffice_->FetchDiscountCardFromLumora(ACardNumber);
            card = readCard(ACardNumber);
        }
    }

    db::MemTable& head = ordre_.memOrdre;
    if (card.isEmpty()) {
        // An unknown card still changes the receipt: the cash customer is posted and the lines are
        // rediscounted before the exception leaves. A silent caller gets an EAbort without a text.
        head.edit();
        setCashCustomer();
        head.post();
        discounts_.ApplyDiscount(false);
        if (Silent)
            throw EAbort();
        throw Exception(QStringLiteral("Kortnummer %1 ble ikke funnet.").arg(ACardNumber));
    }
    if (card.first(QStringLiteral("RA_AKTIV")).toInt() <= 0)
        throw Exception(QStringLiteral("Kortet er ikke aktivt (%1).").arg(ACardNumber));
    // A date that is not valid skips the expiry check. This check and the active check come before
    // head.edit(), so a card refused here leaves the receipt untouched.
    const QDateTime validTo = card.dateTime(0, QStringLiteral("RA_GYLDIGTIL"));
    if (validTo.isValid() && validTo < clock_.now())
        throw Exception(
            QStringLiteral("Kortet er utløpt (%1).").arg(validTo.toString(QStringLiteral("dd.MM.yyyy"))));

    // Read before the edit, because afterwards the field holds the new customer and a change could
    // no longer be seen.
    const qint64 previousCustomer = head.asInteger(cardOr_Ku_Id);
    head.edit();
    const QVariant customerId = card.first(QStringLiteral("RAKU_KU_ID"));
    if (customerId.isNull()) {
        setCashCustomer();
    } else {
        const db::Rows customer = readCustomer(customerId.toLongLong());
        if (customer.isEmpty()) {
            // The receipt is left as it was rather than half-edited.
            head.cancel();
            throw Exception(
                QStringLiteral("Kunde med kundenummer %1 ble ikke funnet.").arg(customerId.toLongLong()));
        }
        const std::optional<QVariant> saldo = optionalColumn(customer, QStringLiteral("ku_saldo"));
        head.setValue(QStringLiteral("Or_Ku_Saldo"),
                      saldo ? QVariant::fromValue(Money::fromSqlValue(*saldo)) : QVariant());
        head.setValue(cardOr_Ku_Id, customerId.toLongLong());
        const std::optional<QVariant> credit = optionalColumn(card, QStringLiteral("RAKU_KREDITT_PROSENT"));
        if (credit && !credit->isNull()) {
            // Keeps the credit share within 0 to 100: 120 becomes 100 and -5 becomes 0.
            const Percent limited =
                std::clamp(Percent::fromSqlValue(*credit), Percent(), Percent::fromWhole(100));
            head.setValue(QStringLiteral("Or_Raku_Kreditt_Prosent"), QVariant::fromValue(limited));
        } else {
            head.setNull(QStringLiteral("Or_Raku_Kreditt_Prosent"));
        }
    }
    head.setValue(QStringLiteral("Or_Ra_Id"), card.first(QStringLiteral("RA_ID")).toString().trimmed());
    const std::optional<QVariant> typeName = optionalColumn(card, QStringLiteral("RA_RAT_NAVN"));
    head.setValue(QStringLiteral("Or_Rat_navn"),
                  typeName && !typeName->isNull() ? QVariant(typeName->toString().trimmed()) : QVariant());
    head.setNull(QStringLiteral("Or_Rabatt_An_Id"));
    // An override replaces the card's percent in both directions: with 10 given, a card of 25 and
    // a card of 5 both end at 10.
    head.setValue(QStringLiteral("Or_Ra_Rabatt"),
                  QVariant::fromValue(AOverrideDiscount
                                          ? *AOverrideDiscount
                                          : Percent::fromSqlValue(card.first(QStringLiteral("RA_RABATT")))));
    head.setValue(QStringLiteral("Or_Ra_KunPaaOrdpris"),
                  card.first(QStringLiteral("RA_KUNPAAORDPRIS")).toInt() == 1);
    head.setValue(QStringLiteral("Or_Ra_BonusProsent"),
                  QVariant::fromValue(Percent::fromSqlValue(card.first(QStringLiteral("RA_BONUSPROSENT")))));
    head.post();
    // A new customer's prices come first; their repricing ends with the discount pass.
    if (head.asInteger(cardOr_Ku_Id) != previousCustomer)
        ordre_.RecalculatePrice();
    else
        discounts_.ApplyDiscount(false);
}
