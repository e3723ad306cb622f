#pragma once

#include "backoffice/model/IdentityMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiAuthenticateUserRequest::Properties()
{
    using M = TapiAuthenticateUserRequest;
    static const auto properties = std::tuple{
        ApiProperty("Username", &M::Username),
        ApiProperty("Password", &M::Password),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiAuthenticateUserResponse::Properties()
{
    using M = TapiAuthenticateUserResponse;
    static const auto properties = std::tuple{
        ApiProperty("InternalCustomerEmployeeId", &M::InternalCustomerEmployeeId),
        ApiProperty("Token", &M::Token),
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}
