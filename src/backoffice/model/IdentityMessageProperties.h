#pragma once

#include "backoffice/model/IdentityMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiAuthenticateUserRequest::VisitProperties(Visit&& visit)
{
    using M = TapiAuthenticateUserRequest;
    visit("Username", &M::Username);
    visit("Password", &M::Password);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiAuthenticateUserResponse::VisitProperties(Visit&& visit)
{
    using M = TapiAuthenticateUserResponse;
    visit("InternalCustomerEmployeeId", &M::InternalCustomerEmployeeId);
    visit("Token", &M::Token);
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
}
