/*
 * Passes SMS requests on to Begin, as a message body for sending and validating and as a plain
 * query value for the template list.
 */
#include "backoffice/client/SmsClient.h"

TapiThreadPtr<TapiSmsSendSmsThread> TapiSmsClient::BeginSendSms(IapiSmsRequest request) const
{
    return Begin<TapiSmsSendSmsThread>(std::move(request));
}

TapiThreadPtr<TapiSmsGetTemplateListThread>
TapiSmsClient::BeginGetTemplateList(const TNullable<int>& orderId) const
{
    // The argument goes to the operation's orderId query parameter, as the operation has no
    // message body to fill.
    return Begin<TapiSmsGetTemplateListThread>(orderId);
}

TapiThreadPtr<TapiSmsValidatePhoneNumberThread>
TapiSmsClient::BeginValidatePhoneNumber(IapiSmsNumberValidationRequest request) const
{
    return Begin<TapiSmsValidatePhoneNumberThread>(std::move(request));
}
