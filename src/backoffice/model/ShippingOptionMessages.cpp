/*
 * Decides which shipping options are offered, words a failed reply, and instantiates the message
 * base for this family.
 */
#include "backoffice/model/ShippingOptionMessageProperties.h"

bool IsOfferedShippingOption(const TapiShippingOptionResponseLineDto& option)
{
    return option.ValidForInternet.GetValueOrDefault(false);
}

QString ShippingOptionsFailureText(const TapiShippingOptionResponseDto& response)
{
    // A missing and an empty message both end as an empty string and so take the fallback text.
    // Success is not looked at: the caller decides that the reply has failed.
    const QString reason = response.ErrorMessage.GetValueOrDefault(QString());
    return reason.isEmpty() ? QStringLiteral("Feil under henting av leveringsalternativer") : reason;
}

template class TapiMessage<TapiShippingOptionRequestLineDto>;
template class TapiMessage<TapiShippingOptionRequestDto>;
template class TapiMessage<TapiShippingOptionDropPoint>;
template class TapiMessage<TapiShippingOptionResponseLineDto>;
template class TapiMessage<TapiShippingOptionResponseDto>;
