#pragma once

#include "backoffice/model/ApiMessage.h"

// One supplier of the back office.
struct TapiSupplierDto final : TapiMessage<TapiSupplierDto>
{
    int Id = 0;
    TNullable<QString> Name;

    static const auto& Properties()
    {
        static const auto properties =
            std::tuple{ApiProperty("Id", &TapiSupplierDto::Id), ApiProperty("Name", &TapiSupplierDto::Name)};
        return properties;
    }
};
using IapiSupplierDto = std::shared_ptr<TapiSupplierDto>;
