/*
 * Takes the customer picked in the search window and carries the details over to the receipt head.
 * The head is posted with the customer first, then edited again for the loyalty balance, and only
 * then are prices recalculated. When a back-office order is being paid, fillDelivery finally
 * prepares the delivery row and opens the delivery dialog on it. The row from the search may lack
 * any column, so it is read through the helpers below, which turn a missing column into a null
 * value or an empty optional.
 */
#include "sales/CustomerChoice.h"

#include "sales/DeliveryDetails.h"
#include "sales/Ordre.h"

namespace {

// A column of the chosen customer's row, found without regard to case; none when the row lacks it.
std::optional<QVariant> chosenColumn(const QVariantMap& row, const QString& name)
{
    // QVariantMap looks keys up with regard to case, so the row is scanned instead. Should two
    // keys differ only in case, the first in key order wins.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

// The column's text when it exists and is not blank; null otherwise.
QVariant chosenText(const QVariantMap& row, const QString& name)
{
    const std::optional<QVariant> value = chosenColumn(row, name);
    if (!value || value->isNull() || value->toString().trimmed().isEmpty())
        return {};
    // Trimming only decides whether the text is blank; the text itself is returned with its
    // spaces.
    return value->toString();
}

// Merges a missing column and a null value into one null result, for callers that need no
// distinction.
QVariant chosenValue(const QVariantMap& row, const QString& name)
{
    const std::optional<QVariant> value = chosenColumn(row, name);
    return value ? *value : QVariant();
}

} // namespace

CustomerChoice::CustomerChoice(Ordre& ordre, ISaleCustomerSearch& search, ILoyaltyService* loyalty,
                               DeliveryDetails* delivery)
    : ordre_(ordre)
    , search_(search)
    , loyalty_(loyalty)
    , delivery_(delivery)
{}

void CustomerChoice::actiSelectCustomerExecute()
{
    db::MemTable& head = ordre_.memOrdre;
    // True while a back-office order is paid as part of this sale. It takes the cash customer
    // button away in the search and leads to the delivery details at the end.
    const bool orderPaidHere =
        ordre_.LumoraInternetOrderPaymentMode && !ordre_.LumoraInternetOrderPaymentOnly;
    const std::optional<ChosenCustomer> chosen =
        search_.Select(head.asMoney(QStringLiteral("Or_TotalInklMva")), !orderPaidHere,
                       head.asString(QStringLiteral("Or_Ra_Id")));
    // Cancel returns before the head is put in edit mode, so the receipt stays as it was.
    if (!chosen)
        return;
    const QVariantMap& row = chosen->Row;
    if (!head.editing())
        head.edit();
    head.setValue(QStringLiteral("Or_Ku_Id"), chosen->Id);
    // A typed name counts only together with customer 1. For another customer, or an empty name,
    // Or_Ku_Navn is not written here and the override flag is cleared.
    const bool typedName = chosen->Id == 1 && !chosen->ManuallyCustomerName.isEmpty();
    if (typedName)
        head.setValue(QStringLiteral("Or_Ku_Navn"), chosen->ManuallyCustomerName);
    head.setValue(QStringLiteral("Ku_Navn_Overstyrt"), typedName);

    head.setValue(QStringLiteral("Or_Ku_Adresse1"), chosenText(row, QStringLiteral("Ku_Adresse1")));
    head.setValue(QStringLiteral("Or_Ku_Adresse2"), chosenText(row, QStringLiteral("Ku_Adresse2")));
    head.setValue(QStringLiteral("Or_Ku_Po_Id"), chosenText(row, QStringLiteral("Ku_Po_Id")));
    head.setValue(QStringLiteral("Or_Ku_Po_Navn"), chosenText(row, QStringLiteral("Ku_Po_Navn")));
    // With the group null, the discount matrix lookup in DiscountRules is given group 0.
    head.setNull(QStringLiteral("Or_Kg_Id"));
    const QVariant saldo = chosenValue(row, QStringLiteral("ku_saldo"));
    // An unknown balance is stored as null, which keeps it apart from a balance of zero.
    head.setValue(QStringLiteral("Or_Ku_Saldo"),
                  saldo.isNull() ? QVariant() : QVariant::fromValue(Money::fromSqlValue(saldo)));
    head.setValue(QStringLiteral("Or_FjernGebyr"),
                  chosenValue(row, QStringLiteral("Ku_FjernGebyr")).toBool());
    const QVariant credit = chosenValue(row, QStringLiteral("TilgjengeligKreditt"));
    head.setValue(QStringLiteral("Or_TilgjengeligKreditt"),
                  credit.isNull() ? QVariant() : QVariant::fromValue(Money::fromSqlValue(credit)));
    // The mobile number goes first; a missing or blank one gives way to Ku_Telefon.
    QVariant phone = chosenText(row, QStringLiteral("Ku_Mobil"));
    if (phone.isNull())
        phone = chosenText(row, QStringLiteral("Ku_Telefon"));
    head.setValue(QStringLiteral("Or_Telefon"), phone);
    head.setValue(QStringLiteral("Or_Bb_Id"), chosenValue(row, QStringLiteral("Ku_Bb_Id")));
    head.setValue(QStringLiteral("Or_Epost"), chosenText(row, QStringLiteral("Ku_Epost")));
    head.setValue(QStringLiteral("Or_Ku_Type"), chosenValue(row, QStringLiteral("Ku_Type")));
    if (chosen->Id == 1)
        head.setNull(QStringLiteral("Or_Rekvisisjonsnummer"));
    head.setValue(QStringLiteral("Kua_Id"), chosenText(row, QStringLiteral("Kua_Id")));
    // The loyalty balances are zeroed and posted before the service is asked. If the call raises,
    // the previous customer's points are not left on the receipt.
    head.setValue(QStringLiteral("Or_Ss_SaldoPoeng"), QVariant::fromValue(Quantity()));
    head.setValue(QStringLiteral("Or_Ss_SaldoBelop"), QVariant::fromValue(Money()));
    head.post();

    // The telephone number serves as the loyalty card number. Without that column the service is
    // not asked.
    const std::optional<QVariant> cardNumber = chosenColumn(row, QStringLiteral("Ku_Telefon"));
    if (loyalty_ && cardNumber) {
        const LoyaltyBalance balance = loyalty_->GetCampaignInfo(cardNumber->toString());
        head.edit();
        head.setValue(QStringLiteral("Or_Ss_Code"), balance.Code);
        head.setValue(QStringLiteral("Or_Ss_SaldoPoeng"), QVariant::fromValue(balance.Points));
        // A monetary balance that could not be read is stored as zero.
        head.setValue(QStringLiteral("Or_Ss_SaldoBelop"),
                      QVariant::fromValue(balance.Monetary.value_or(Money())));
        head.post();
    }

    // A receipt with either return reference set keeps its prices when the customer changes.
    if (head.isNull(QStringLiteral("Or_Retur_Or_Id")) && head.isNull(QStringLiteral("Or_Retur_Lumora_Or_Id")))
        ordre_.RecalculatePrice();

    // Comes last because fillDelivery reads the customer type posted above and then waits for the
    // dialog.
    if (orderPaidHere)
        fillDelivery(*chosen);
}

void CustomerChoice::fillDelivery(const ChosenCustomer& customer)
{
    db::MemTable& delivery = ordre_.tables.memLevering;
    // Emptying the table first leaves exactly one delivery row, without remains of an earlier
    // customer.
    delivery.emptyTable();
    delivery.append();
    const bool privateCustomer = ordre_.memOrdre.asInteger(QStringLiteral("Or_Ku_Type")) == 1;
    const std::pair<const char*, const char*> fields[] = {{"Navn", "KU_NAVN"},
                                                          {"Adresse1", "KU_ADRESSE1"},
                                                          {"Adresse2", "KU_ADRESSE2"},
                                                          {"Postnr", "KU_PO_ID"},
                                                          {"Poststed", "KU_PO_NAVN"}};
    // Customer type 1 gets empty fields to be filled in by hand. For other types the values are
    // copied in capitals, "Storgata 5" as "STORGATA 5", and a null value leaves its field unset.
    for (const auto& [target, source] : fields) {
        const QVariant value = chosenValue(customer.Row, QString::fromLatin1(source));
        if (privateCustomer)
            delivery.setValue(QString::fromLatin1(target), QString());
        else if (!value.isNull())
            delivery.setValue(QString::fromLatin1(target), value.toString().toUpper());
    }
    // Posted before the dialog, because AskDeliveryDetails edits an existing row and appends one
    // only to an empty table.
    delivery.post();
    if (delivery_)
        delivery_->EditDeliveryDetails();
}
