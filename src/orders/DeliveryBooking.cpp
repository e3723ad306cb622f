/*
 * Carries the delivery of a sale from its address to the printed text. FromSale fills an address,
 * LoadShippingOptions sends it with the basket to the back office and keeps the offered options
 * and their drop points, DropPointsOf picks the points of one option, and Summary and
 * ReceiptPrintLines put the choice into words. The two lists are the state that changes: they
 * belong to the latest load, so they are empty until LoadShippingOptions has succeeded. The static
 * methods use none of that state.
 */
#include "orders/DeliveryBooking.h"

#include "backoffice/client/AddressClient.h"
#include "backoffice/client/ApiRegionHelper.h"
#include "backoffice/client/RegionClient.h"
#include "backoffice/client/ShippingOptionsClient.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "sales/ReceiptTables.h"
#include "sales/ReceiptValues.h"

#include <algorithm>

namespace {

constexpr int deliveryPrivateCustomerType = 1;
// A sale to this customer id is sent to the back office without a CustomerId, just like a sale
// with no customer.
constexpr qint64 deliveryCashCustomerId = 1;
constexpr int shippingAddressType = 2;

// Turns an empty text into a null, so that the request carries no value instead of an empty
// string.
TNullable<QString> deliveryText(const QString& text)
{
    TNullable<QString> value;
    if (!text.isEmpty())
        value = text;
    return value;
}

QString deliveryCityLine(const DeliveryAddress& address)
{
    return address.PostCode + QLatin1Char(' ') + address.City;
}

// The name and the address lines that are deliveryText, then post code and city.
QStringList deliveryAddressLines(const DeliveryAddress& address)
{
    QStringList lines{address.Name};
    for (const QString& line : {address.Address1, address.Address2})
        if (!line.isEmpty())
            lines << line;
    lines << deliveryCityLine(address);
    return lines;
}

} // namespace

DeliveryBooking::DeliveryBooking(TapiClientSettings api, TNullable<int> posInternalCustomerId)
    : api_(std::move(api))
    , posInternalCustomerId_(posInternalCustomerId)
{}

// Builds the address from the first source that applies. InternalInfo is filled from the sale's
// head when there is a delivery record; the customer fallback leaves it empty. Country and
// DeliveryDate are not set here.
DeliveryAddress DeliveryBooking::FromSale(ReceiptTables& sale, db::Connection& shop)
{
    DeliveryAddress address;
    const db::MemTable& head = sale.memOrdre;
    const bool privateCustomer = !head.isNull(QStringLiteral("Or_Ku_Type")) &&
                                 head.asInteger(QStringLiteral("Or_Ku_Type")) == deliveryPrivateCustomerType;
    // A null customer type counts as not private. What is read here lasts when the delivery record
    // supplies the rest; the customer fallback overwrites both fields with the values in kunde,
    // for private customers too.
    if (!privateCustomer) {
        address.Mobile = head.asString(QStringLiteral("Or_Telefon"));
        address.EMail = head.asString(QStringLiteral("Or_Epost"));
    }
    db::MemTable& delivery = sale.memLevering;
    if (delivery.active() && !delivery.isEmpty()) {
        // A negative record number means that the table stands on no record, so it is moved to the
        // first before the fields are read. A record already current is left as it is.
        if (delivery.recNo() < 0)
            delivery.first();
        address.Name = delivery.asString(QStringLiteral("Navn"));
        address.Address1 = delivery.asString(QStringLiteral("Adresse1"));
        address.Address2 = delivery.asString(QStringLiteral("Adresse2"));
        address.PostCode = delivery.asString(QStringLiteral("Postnr"));
        address.City = delivery.asString(QStringLiteral("Poststed"));
        address.InternalInfo = head.asString(QStringLiteral("Or_InternInfo"));
        return address;
    }
    // A null customer id is bound as SQL NULL, and a comparison with NULL is not true for any row,
    // so such a sale finds no customer.
    const db::Rows customer = shop.query(
        QStringLiteral("SELECT ku_navn, KU_ADRESSE1, KU_ADRESSE2, KU_PO_ID, KU_PO_NAVN, KU_TELEFON, "
                       "KU_EPOST FROM kunde WHERE ku_id = ?"),
        {head.isNull(QStringLiteral("Or_Ku_Id")) ? QVariant() : head.value(QStringLiteral("Or_Ku_Id"))});
    // Reads a column of the first row and trims it, so that a value of blanks is empty when
    // AddressComplete tests it.
    const auto field = [&customer](const char* column) {
        return customer.first(QString::fromLatin1(column)).toString().trimmed();
    };
    address.Name = field("ku_navn");
    address.Address1 = field("KU_ADRESSE1");
    address.Address2 = field("KU_ADRESSE2");
    address.PostCode = field("KU_PO_ID");
    address.City = field("KU_PO_NAVN");
    address.Mobile = field("KU_TELEFON");
    address.EMail = field("KU_EPOST");
    return address;
}

// The second address line and the mobile number are not required, so an address lacking them still
// counts as complete.
bool DeliveryBooking::AddressComplete(const DeliveryAddress& address)
{
    for (const QString& needed : {address.Name, address.Address1, address.PostCode, address.City})
        if (needed.isEmpty())
            return false;
    return address.EMail.isEmpty() || Functions::IsValidEmailAddress(address.EMail);
}

QString DeliveryBooking::CountryCode(const QString& country)
{
    return country.isEmpty() ? QStringLiteral("NO") : country;
}

// Tells two outcomes apart: nullopt when there is no usable first entry, and an empty string when
// the entry exists but has no city. The null tests run from the outside in, since each one makes
// the next dereference valid.
std::optional<QString> DeliveryBooking::PostCity(const QString& postCode, const QString& country) const
{
    auto request = TapiPostCodeQueryRequest::Create();
    request->PostCode = postCode;
    request->CountryCode = CountryCode(country);
    const IapiPostCodeQueryResponse reply =
        TapiAddressClient(api_).BeginQueryPostCode(request)->WaitForResultWithProcessMessages(PostCodeWaitMs);
    if (!reply || !reply->PostCodes || reply->PostCodes->isEmpty() || !reply->PostCodes->first())
        return std::nullopt;
    return reply->PostCodes->first()->PostCity.GetValueOrDefault();
}

void DeliveryBooking::LoadShippingOptions(const DeliveryAddress& address, ReceiptTables& sale)
{
    using namespace receipt;
    // Emptied before the request and refilled at the very end from local lists, so an exception on
    // the way leaves no options from an earlier address for the clerk to choose.
    options_.clear();
    dropPoints_.clear();

    auto request = TapiShippingOptionRequestDto::Create();
    request->Address = TapiAddressDto::Create();
    request->Address->AddressType = shippingAddressType;
    // The name takes the first address line and the street lines move one down: Name, Address1 and
    // Address2 become Address1, Address2 and Address3.
    request->Address->Address1 = address.Name;
    request->Address->Address2 = address.Address1;
    request->Address->Address3 = address.Address2;
    request->Address->PostCode = address.PostCode;
    request->Address->PostCity = address.City;
    request->Address->CountryCode = CountryCode(address.Country);
    request->InternalCustomerId = posInternalCustomerId_.GetValueOrDefault(0);
    const db::MemTable& head = sale.memOrdre;
    // CustomerId stays unset for a null or cash customer, whereas InternalCustomerId is sent as 0
    // when none is configured.
    if (!head.isNull(QStringLiteral("Or_Ku_Id")) &&
        head.asInteger(QStringLiteral("Or_Ku_Id")) != deliveryCashCustomerId)
        request->CustomerId = int(head.asInteger(QStringLiteral("Or_Ku_Id")));
    request->DiscountCardId = deliveryText(head.asString(QStringLiteral("Or_Ra_Id")));

    QList<IapiShippingOptionRequestLineDto> lines;
    const db::MemTable& saleLines = sale.memOrdrelinje;
    // The field indexes are looked up once, and the rows are read by number, which leaves the
    // sale's current record where it was.
    const int va = saleLines.fieldIndex(Ol_Va_Id);
    const int count = saleLines.fieldIndex(Ol_Antall);
    const int price = saleLines.fieldIndex(Ol_Salgspris);
    const int deleted = saleLines.fieldIndex(Ol_Deleted);
    for (int row = 0; row < saleLines.recordCount(); ++row) {
        const Quantity quantity = saleLines.valueAt(row, count).value<Quantity>();
        // Returned goods and deleted lines are not shipped. Counting in thousandths keeps
        // fractions exact: 0.5 is 500 and passes, while -1 is -1000 and is skipped.
        if (quantity.thousandths() <= 0 || saleLines.valueAt(row, deleted).toBool())
            continue;
        auto line = TapiShippingOptionRequestLineDto::Create();
        line->ProductItemId = saleLines.valueAt(row, va).toString();
        line->OrderCount = quantity.toDouble();
        line->PriceIncVat = saleLines.valueAt(row, price).value<Money>();
        lines << line;
    }
    request->ShippingOptionRequestLines = lines;

    const IapiShippingOptionResponseDto reply =
        TapiShippingOptionsClient(api_).BeginGetShippingOptions(request)->WaitForResultWithDialog();
    // No reply at all gets a fixed text; a reply that reports failure gets a text built from its
    // own content.
    if (!reply)
        throw Exception(QStringLiteral("Feil under henting av leveringsalternativer"));
    if (!reply->Success)
        throw Exception(ShippingOptionsFailureText(*reply));

    QList<ShippingOptionRow> options;
    QList<DropPointRow> dropPoints;
    for (const IapiShippingOptionResponseLineDto& line :
         reply->ShippingOptionResponseLines.value_or(QList<IapiShippingOptionResponseLineDto>())) {
        if (!line || !IsOfferedShippingOption(*line))
            continue;
        ShippingOptionRow option;
        option.Id = line->ShippingId.Value();
        option.ExternalId = line->ExternalId.GetValueOrDefault();
        option.Name = line->Name.GetValueOrDefault();
        option.Code = line->Code.GetValueOrDefault();
        option.ProductItemId = line->ProductItemId.GetValueOrDefault();
        option.Price = line->PriceIncVat;
        option.VatPercentage = line->Vat;
        const QList<IapiShippingOptionDropPoint> points =
            line->ShippingOptionDropPoints.value_or(QList<IapiShippingOptionDropPoint>());
        // Derived from whether the option lists points. Summary and ReceiptPrintLines test it
        // before they mention a drop point.
        option.SupportsDropPoint = !points.isEmpty();
        option.IsShopDelivery = line->ShippingType == TapiShippingType::HandOutInShop;
        options << option;
        for (const IapiShippingOptionDropPoint& point : points) {
            if (!point)
                continue;
            DropPointRow row;
            // The option's id is the link that DropPointsOf searches by, so the points need not
            // follow the options when those are sorted below.
            row.ShippingOptionId = option.Id;
            row.Id = point->Id.Value();
            row.DepartmentId = point->DepartmentId.GetValueOrDefault();
            row.Navn = (point->Address ? point->Address->Address1 : TNullable<QString>()).Value();
            dropPoints << row;
        }
    }
    // A stable sort keeps the back office's order among equal prices: 99, 0, 99 becomes 0, then
    // the first 99, then the second.
    std::stable_sort(
        options.begin(), options.end(),
        [](const ShippingOptionRow& a, const ShippingOptionRow& b) { return a.Price < b.Price; });
    options_ = options;
    dropPoints_ = dropPoints;
}

// Returns copies in the order of the reply; an unknown id, or an option without points, gives an
// empty list.
QList<DropPointRow> DeliveryBooking::DropPointsOf(const QString& shippingOptionId) const
{
    QList<DropPointRow> found;
    for (const DropPointRow& point : dropPoints_)
        if (point.ShippingOptionId == shippingOptionId)
            found << point;
    return found;
}

// Throws when the department is not found, so a caller never gets an id that stands for no shop.
// The two-argument arg() fills both places in one pass, so a "%2" inside the shop's name is not
// replaced.
int DeliveryBooking::ShopId(const DropPointRow& shop) const
{
    const IapiDepartmentDto department =
        FindDepartmentById(shop.DepartmentId, TapiRegionClient(api_), DepartmentWaitMs);
    if (!department)
        throw Exception(
            QStringLiteral("Fant ikke butikken %1 (avd. %2) i Lumora").arg(shop.Navn, shop.DepartmentId));
    return department->CustomerId;
}

QStringList DeliveryBooking::Summary(const DeliveryAddress& address, const ShippingOptionRow& option,
                                     const DropPointRow* dropPoint)
{
    // A pick-up in a shop replaces the whole text, so the address, freight and price are left out.
    // The drop point may be null, and the shop's name is then blank.
    if (option.IsShopDelivery)
        return {QStringLiteral("Varene skal hentes i følgende butikk: %1")
                    .arg(dropPoint ? dropPoint->Navn : QString())};
    QStringList lines{QStringLiteral("Varene skal sendes til:")};
    lines << deliveryAddressLines(address) << QString() << QStringLiteral("Frakt: %1").arg(option.Name)
          << QStringLiteral("Pris: %1").arg(option.Price.toString(QLocale(), 2));
    // An option with drop points can still be summed up before one is chosen; the pick-up text is
    // then left out. The empty string gives a blank line in front of it.
    if (option.SupportsDropPoint && dropPoint)
        lines << QString() << QStringLiteral("Kunde henter på hentested: %1").arg(dropPoint->Navn);
    return lines;
}

// Makes the same choices as Summary but in the receipt's wording, with the freight ahead of the
// address and without the price. A change to when a drop point is shown normally belongs in both.
QStringList DeliveryBooking::ReceiptPrintLines(const DeliveryAddress& address,
                                               const ShippingOptionRow& option, const DropPointRow* dropPoint)
{
    if (option.IsShopDelivery)
        return {QStringLiteral("Utlevering i butikk %1").arg(dropPoint ? dropPoint->Navn : QString())};
    QStringList lines{QStringLiteral("Frakt: %1").arg(option.Name), QStringLiteral("Varene sendes til:")};
    lines << deliveryAddressLines(address);
    if (option.SupportsDropPoint && dropPoint)
        lines << QString() << QStringLiteral("Hentested:") << dropPoint->Navn;
    return lines;
}
