#pragma once

#include "backoffice/model/ApiMessage.h"

// The body of "Identity/AuthenticateUser": an employee's login, checked by the back office.
struct TapiAuthenticateUserRequest final : TapiMessage<TapiAuthenticateUserRequest>
{
    TNullable<QString> Username;
    TNullable<QString> Password;
    TNullable<int> DtoVersion{1};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiAuthenticateUserRequest>;
using IapiAuthenticateUserRequest = std::shared_ptr<TapiAuthenticateUserRequest>;

// Whether the login was accepted; then the employee's number and a token for the back office's web pages.
struct TapiAuthenticateUserResponse final : TapiMessage<TapiAuthenticateUserResponse>
{
    TNullable<QString> InternalCustomerEmployeeId;
    TNullable<QString> Token;
    bool Success = false;
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiAuthenticateUserResponse>;
using IapiAuthenticateUserResponse = std::shared_ptr<TapiAuthenticateUserResponse>;
