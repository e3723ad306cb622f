#pragma once

#include "frame/data/ApiFacade.h"

#include <memory>

// What the main data module calls when the shop database opens: a facade from "LumoraApi"/"BaseUrl" and the
// settings row that writes its cancelled requests where the data module says, or none when no address is
// configured.
class TapiWrapperFactory final : public IApiFacadeFactory
{
public:
    std::unique_ptr<IApiFacade> CreateApi(const ApiFacadeSettings& settings) override;
};
