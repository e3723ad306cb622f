/*
 * Instantiates the TapiMessage base for the login request and its reply.
 */
#include "backoffice/model/IdentityMessageProperties.h"

template class TapiMessage<TapiAuthenticateUserRequest>;
template class TapiMessage<TapiAuthenticateUserResponse>;
