/*
 * Turns the new-customer window's questions into back-office requests and the replies into plain
 * values. NewCustomerMessage builds the customer message from the typed fields, and Create sends
 * it. The query methods share one pattern: fill a request object, begin the call, wait at most
 * NewCustomerWaitMs for the reply, then check the reply before reading it. A missing or
 * unsuccessful reply becomes an empty value, none or -1, so callers never handle a null reply.
 */
#include "customers/NewCustomerApi.h"

#include "backoffice/client/ApiWrapper.h"

namespace {

constexpr int NewCustomerWaitMs = 30000;

// A text of spaces alone gives the null value and not an empty string, so an unfilled optional
// field counts as not given; " 123 " gives "123".
TNullable<QString> unlessBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? TNullable<QString>() : TNullable<QString>(trimmed);
}

} // namespace

TapiCustomerDto NewCustomerMessage(const NewCustomerFields& f, int internalCustomerId, int customerType)
{
    TapiCustomerDto customer;
    // The cut comes before the trim, so leading spaces use up the limit: three spaces and 50
    // letters leave 47 letters.
    customer.Name = f.Name.left(50).trimmed().toUpper();
    // The form has one phone field, and its text fills both numbers of the message.
    customer.MobilePhone = f.Phone.trimmed().toUpper();
    customer.PhoneNumber = f.Phone.trimmed().toUpper();
    customer.EmailAddress = f.Email.trimmed().toUpper();
    customer.PostStreet = f.Address1.toUpper();
    customer.AddressInfo = f.Address2.toUpper();
    customer.PostCode = f.PostCode.toUpper();
    customer.PostCity = f.City.toUpper();
    customer.CountryCode = f.Country;
    customer.PeppolId = unlessBlank(f.PeppolId);
    customer.InvoiceReference = unlessBlank(f.InvoiceReference);
    customer.OrganizationNumber = unlessBlank(f.OrganizationNumber);
    customer.VATNo = unlessBlank(f.VatNo);
    // Left unset when no form was chosen, so the message carries no empty id.
    if (!f.OrganizationFormId.isEmpty())
        customer.OrganizationStructureId = f.OrganizationFormId;
    customer.InternalCustomerId = internalCustomerId;
    customer.Blocked = false;
    customer.AddVat = true;
    customer.TypeId = customerType;
    return customer;
}

bool WrapperNewCustomerApi::Available() const
{
    return api_.Available();
}

std::optional<bool> WrapperNewCustomerApi::PeppolIdValid(const QString& peppolId)
{
    auto request = std::make_shared<TapiPeppolParticipantRequest>();
    request->PeppolId = peppolId;
    const IapiPeppolParticipantResponse reply =
        api_.PeppolClient().BeginQuery(request)->WaitForResultWithProcessMessages(NewCustomerWaitMs);
    // An unsuccessful reply is none and not false: validate() refuses the customer on false but
    // asks the clerk on none.
    if (!reply || !reply->Success)
        return std::nullopt;
    return reply->Valid;
}

QString WrapperNewCustomerApi::PostCity(const QString& postCode, const QString& country)
{
    auto request = std::make_shared<TapiPostCodeQueryRequest>();
    request->PostCode = postCode;
    request->CountryCode = country;
    const IapiPostCodeQueryResponse reply =
        api_.Address().BeginQueryPostCode(request)->WaitForResultWithProcessMessages(NewCustomerWaitMs);
    // The list must be known to hold an entry before first() is called, which is not allowed on an
    // empty list.
    if (!reply || !reply->PostCodes || reply->PostCodes->isEmpty() || !reply->PostCodes->first())
        return {};
    return reply->PostCodes->first()->PostCity.GetValue();
}

QList<QPair<QString, QString>> WrapperNewCustomerApi::OrganizationForms(const QString& cashPointId)
{
    auto request = std::make_shared<TapiOrganizationalStructureRequest>();
    request->DepartmentId = PosInternalCustomerId();
    request->CashPointId = cashPointId;
    request->VisibleInPOS = true;
    const IapiOrganizationalStructureResponse reply =
        api_.OrganizationalStructureClient().BeginQuery(request)->WaitForResultWithProcessMessages(
            NewCustomerWaitMs);
    QList<QPair<QString, QString>> forms;
    if (reply && reply->OrganizationalStructures)
        for (const IapiOrganizationalStructureDto& form : *reply->OrganizationalStructures)
            if (form)
                forms.append(
                    {form->Id.GetValueOrDefault(QString()), form->Name.GetValueOrDefault(QString())});
    return forms;
}

std::optional<QList<EniroHit>> WrapperNewCustomerApi::IntouchSearch(const QString& query)
{
    auto request = std::make_shared<TapiIntouchQueryRequest>();
    request->Query = query;
    const IapiIntouchSearchResponse reply =
        api_.InTouch().BeginSearch(request)->WaitForResultWithProcessMessages(NewCustomerWaitMs);
    if (!reply || !reply->Success)
        return std::nullopt;
    return EniroHit::FromIntouch(*reply);
}

int WrapperNewCustomerApi::Create(const TapiCustomerDto& customer)
{
    const IapiCustomerDto created = api_.Customer()
                                        .BeginCreateFromPos(std::make_shared<TapiCustomerDto>(customer))
                                        ->WaitForResultWithProcessMessages(NewCustomerWaitMs);
    // -1 is also what TfrmNyKunde::Execute returns when nothing was created.
    return created ? created->Id : -1;
}

int WrapperNewCustomerApi::PosInternalCustomerId() const
{
    return api_.PosInternalCustomerId().GetValueOrDefault(0);
}
