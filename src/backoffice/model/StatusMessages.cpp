/*
 * Compiles the message code of the status family once, answering the header's extern declarations.
 */
#include "backoffice/model/StatusMessageProperties.h"

template class TapiMessage<TapiDepartmentDto>;
template class TapiMessage<TapiLumoraSettingsDto>;
template class TapiMessage<TapiStatusDto>;
