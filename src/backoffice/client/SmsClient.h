/*
 * Declares the client for the Sms paths and the aliases that describe its three posts. Sending and
 * validating carry a message body, while the template list is declared with TapiEmptyBody and gets
 * its input through a TapiQuery named orderId.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/SmsMessages.h"

// The operations of the back office's Sms controller.
using TapiSmsSendSmsThread =
    TapiOperationThread<"Sms/SendSms", TapiVerb::Post, IapiSmsRequest, IapiSmsResponse>;
using TapiSmsGetTemplateListThread =
    TapiOperationThread<"Sms/GetTemplateList", TapiVerb::Post, TapiEmptyBody, IapiSmsTemplateQueryResponse,
                        TapiQuery<"orderId", TNullable<int>>>;
using TapiSmsValidatePhoneNumberThread =
    TapiOperationThread<"Sms/ValidatePhoneNumber", TapiVerb::Post, IapiSmsNumberValidationRequest,
                        IapiSmsNumberValidationResponse>;

class TapiSmsClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiSmsSendSmsThread> BeginSendSms(IapiSmsRequest request) const;
    // The parameter type has to suit the TNullable<int> in the TapiQuery of the alias; a further
    // query parameter would need an entry in both places.
    TapiThreadPtr<TapiSmsGetTemplateListThread> BeginGetTemplateList(const TNullable<int>& orderId) const;
    TapiThreadPtr<TapiSmsValidatePhoneNumberThread>
    BeginValidatePhoneNumber(IapiSmsNumberValidationRequest request) const;
};
