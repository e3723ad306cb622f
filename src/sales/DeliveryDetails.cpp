/*
 * Stores the answers of the delivery dialog on the sale: address in memLevering, contact details
 * and date on the receipt head, and freight as a receipt line of its own. EditDeliveryDetails
 * first checks the back office and then calls AskDeliveryDetails, which does the writing. Nothing
 * is changed until the dialog has returned a choice, so cancel leaves the sale alone.
 */
#include "sales/DeliveryDetails.h"

#include "frame/data/ApiFacade.h"
#include "frame/Exception.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"

namespace {

using namespace receipt;

const QString deliveryOl_Frakt = QStringLiteral("Ol_Frakt");

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

DeliveryDetails::DeliveryDetails(Ordre& ordre, IDeliveryDialog& dialog, IApiFacade* api)
    : ordre_(ordre)
    , dialog_(dialog)
    , api_(api)
{}

void DeliveryDetails::EditDeliveryDetails()
{
    // Without a back office this does nothing, while one that is configured but unavailable raises
    // an exception.
    if (!api_)
        return;
    if (!api_->Available())
        throw Exception(BackOfficeUnavailableText());
    AskDeliveryDetails();
}

void DeliveryDetails::AskDeliveryDetails()
{
    const std::optional<DeliveryChoice> choice = dialog_.Execute(ordre_);
    if (!choice)
        return;
    db::MemTable& head = ordre_.memOrdre;
    db::MemTable& delivery = ordre_.tables.memLevering;
    if (!head.editing())
        head.edit();
    if (!delivery.active())
        delivery.open();
    // The table holds one delivery row; asking again overwrites it instead of adding another.
    if (delivery.isEmpty())
        delivery.append();
    else
        delivery.edit();
    delivery.setValue(QStringLiteral("Lb_Id"), choice->ShippingId);
    delivery.setValue(QStringLiteral("Navn"), choice->CustomerName);
    delivery.setValue(QStringLiteral("Adresse1"), choice->Adresse1);
    delivery.setValue(QStringLiteral("Adresse2"), choice->Adresse2);
    delivery.setValue(QStringLiteral("Postnr"), choice->Postnr);
    delivery.setValue(QStringLiteral("Poststed"), choice->Poststed);
    head.setValue(QStringLiteral("Or_Telefon"), choice->MobilePhone);
    head.setValue(QStringLiteral("Or_Epost"), choice->Email);
    head.setValue(QStringLiteral("Or_LevDato"),
                  choice->DeliveryDate.isValid() ? QVariant(choice->DeliveryDate.startOfDay()) : QVariant());
    head.setValue(QStringLiteral("Or_InternInfo"), textOrNull(choice->InternalNote.trimmed()));

    // Both kinds of pick-up place are cleared first, so that switching from a shop to a delivery
    // point, or to neither, leaves no trace of the earlier choice.
    head.setNull(QStringLiteral("Or_Utlevering_Ik_Ku_Id"));
    delivery.setNull(QStringLiteral("UtleveringsstedId"));
    delivery.setNull(QStringLiteral("UtleveringsstedNavn"));
    if (choice->IsShopDelivery) {
        head.setValue(QStringLiteral("Or_Utlevering_Ik_Ku_Id"),
                      choice->ShopId.HasValue() ? QVariant(choice->ShopId.Value()) : QVariant());
    } else if (!choice->DeliveryPointId.isEmpty()) {
        delivery.setValue(QStringLiteral("UtleveringsstedId"), choice->DeliveryPointId);
        delivery.setValue(QStringLiteral("UtleveringsstedNavn"), choice->DeliveryPointName);
    }
    head.post();
    setFreightLine(*choice);
    // The delivery row is still in edit mode here and is posted after this last field. Without
    // receipt lines an earlier text stays.
    if (!choice->ReceiptLines.isEmpty())
        delivery.setValue(QStringLiteral("TilKvittering"), choice->ReceiptLines.join(QLatin1Char('\n')));
    delivery.post();
}

void DeliveryDetails::setFreightLine(const DeliveryChoice& choice)
{
    db::MemTable& lines = ordre_.memOrdrelinje;
    // A line still being edited is posted first, because locate moves the cursor away from it.
    if (lines.editing())
        lines.post();
    // The freight line is recognized by its Ol_Frakt flag, not by product, so a different shipping
    // option reuses the same line.
    const bool found = lines.locate(deliveryOl_Frakt, true);
    // No freight product or a price of zero or less means no freight line, and one from an earlier
    // choice is removed.
    if (choice.ProductItemId.isEmpty() || !choice.Price.isPositive()) {
        if (found)
            lines.deleteRecord();
        return;
    }
    if (found)
        lines.edit();
    else
        lines.append();
    lines.setValue(Ol_Va_Id, choice.ProductItemId);
    lines.setValue(QStringLiteral("Ol_Navn"), QStringLiteral("Frakt"));
    lines.setValue(Ol_Antall, v(Quantity::fromUnits(1)));
    lines.setValue(Ol_Salgspris, v(choice.Price));
    lines.setValue(Ol_VeilPris, v(choice.Price));
    lines.setValue(Ol_Mvasats, v(choice.VatPercentage));
    lines.setValue(deliveryOl_Frakt, true);
    lines.post();
}
