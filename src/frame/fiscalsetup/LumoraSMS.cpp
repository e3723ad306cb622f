/*
 * Turns the till's text message calls into requests to the back office and waits for each reply
 * before returning. Validation and sending run inside one wrapper that gives their errors a common
 * prefix, while the template query goes out without it. The main window's sender is built once and
 * then reused.
 */
#include "frame/fiscalsetup/LumoraSMS.h"

#include "frame/actions/SaleStartRules.h"
#include "frame/Exception.h"

namespace {

constexpr int TemplateWaitMs = 30000;

// Callers pass -1 for "no order", which goes out as null; any other number, 0 included, is sent as
// it is.
TNullable<int> orderOf(int OrderId)
{
    return OrderId == -1 ? TNullable<int>() : TNullable<int>(OrderId);
}

// Errors thrown inside the call itself are wrapped too, so a refused number reads "Exception in
// Api Call Ugyldig telefonnummer (...)". Other exception types than Exception pass through
// unchanged.
template <class Call> auto inApiCall(Call&& call)
{
    try {
        return call();
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Exception in Api Call %1").arg(e.message()));
    }
}

} // namespace

TLumoraSMS::TLumoraSMS(const TapiClientSettings& settings, QString DepartmentId, QString CashPointId)
    : fapiSmsClient(settings)
    , fDepartmentId(std::move(DepartmentId))
    , fCashPointId(std::move(CashPointId))
{}

QString TLumoraSMS::ValidatePhoneNumber(const QString& PhoneNumber, int OrderId)
{
    return inApiCall([&] {
        auto request = TapiSmsNumberValidationRequest::Create();
        request->PhoneNumber = PhoneNumber;
        request->OrderId = orderOf(OrderId);
        const IapiSmsNumberValidationResponse reply =
            fapiSmsClient.BeginValidatePhoneNumber(request)->WaitForResultWithDialog();
        if (!reply)
            throw Exception(QStringLiteral("Klarte ikke å validere telefonnummeret"));
        if (!reply->Result)
            throw Exception(
                QStringLiteral("Ugyldig telefonnummer (%1)").arg(reply->ErrorMessage.GetValueOrDefault()));
        return reply->NormalizedPhoneNumber.GetValueOrDefault();
    });
}

void TLumoraSMS::SendSms(const QString& PhoneNumber, const QString& AMessage, int OrderId,
                         const QString& An_Id)
{
    inApiCall([&] {
        auto request = TapiSmsRequest::Create();
        request->PhoneNumber = PhoneNumber;
        request->Message = AMessage;
        request->OrderId = orderOf(OrderId);
        request->DepartmentEmployeeId = An_Id;
        request->DepartmentId = fDepartmentId;
        request->CashPointId = fCashPointId;
        auto thread = fapiSmsClient.BeginSendSms(request);
        const IapiSmsResponse reply = thread->WaitForResultWithDialog();
        // Without a reply the only explanation is the error kept by the thread; with one, a
        // non-empty ErrorMessage means failure.
        if (!reply)
            throw Exception(QStringLiteral("Feil ved sending av SMS: %1").arg(thread->Error()));
        if (!reply->ErrorMessage.GetValueOrDefault().isEmpty())
            throw Exception(
                QStringLiteral("Feil ved sending av SMS: %1").arg(reply->ErrorMessage.GetValue()));
        return 0;
    });
}

IapiSmsTemplateQueryResponse TLumoraSMS::GetTemplateList(int OrderId)
{
    // The wait is limited to 30000 ms, that is 30 seconds, and the reply is passed on unchecked.
    return fapiSmsClient.BeginGetTemplateList(OrderId == -1 ? 1 : OrderId)
        ->WaitForResultWithProcessMessages(TemplateWaitMs);
}

TLumoraSMS& LumoraSMSProperty::LumoraSMS(const ISettingsRow& settings, const TapiClientSettings& backOffice)
{
    // Later calls ignore both arguments, so a changed department or till number does not reach an
    // existing sender.
    if (!sender_)
        sender_ =
            std::make_unique<TLumoraSMS>(backOffice, settings.Value(QStringLiteral("IN_AVDNR")).toString(),
                                         settings.Value(QStringLiteral("IN_KASSENR")).toString());
    return *sender_;
}
