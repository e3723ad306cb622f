/*
 * Begins the status operation, which needs no arguments.
 */
#include "backoffice/client/StatusClient.h"

TapiThreadPtr<TapiStatusGetStatusThread> TapiStatusClient::BeginGetStatus() const
{
    return Begin<TapiStatusGetStatusThread>();
}
