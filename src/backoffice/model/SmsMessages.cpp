/*
 * Instantiates the message base for the text message requests, replies and templates, with their
 * field lists in view.
 */
#include "backoffice/model/SmsMessageProperties.h"

template class TapiMessage<TapiSmsRequest>;
template class TapiMessage<TapiSmsResponse>;
template class TapiMessage<TapiSmsNumberValidationRequest>;
template class TapiMessage<TapiSmsNumberValidationResponse>;
template class TapiMessage<TapiSmsTemplateDto>;
template class TapiMessage<TapiSmsTemplateQueryResponse>;
