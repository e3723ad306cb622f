#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "sales/DeliveryDetails.h"

#include <optional>

class IApiFacade;
class Prompter;
class QWidget;
namespace db {
class Connection;
}

// "Leveringsdetaljer" as a sale asks it: one booking window for each question, over the back office the
// till has at that moment.
class ProgramDeliveryDialog final : public IDeliveryDialog
{
public:
    ProgramDeliveryDialog(std::optional<TapiClientSettings> api, IApiFacade* facade, db::Connection& shop,
                          Prompter& prompter, QWidget* parent);

    std::optional<DeliveryChoice> Execute(Ordre& sale) override;

private:
    const std::optional<TapiClientSettings> api_;
    IApiFacade* const facade_;
    db::Connection& shop_;
    Prompter& prompter_;
    QWidget* const parent_;
};
