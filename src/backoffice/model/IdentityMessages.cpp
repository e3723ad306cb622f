#include "backoffice/model/IdentityMessages.h"

template class TapiMessage<TapiAuthenticateUserRequest>;
template class TapiMessage<TapiAuthenticateUserResponse>;
