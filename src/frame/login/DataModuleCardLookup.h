#pragma once

#include "frame/login/AccessCardLookup.h"

class TdmMainForm;

// Access cards as the main data module resolves them, extra-card registration included.
class DataModuleCardLookup final : public IAccessCardLookup
{
public:
    explicit DataModuleCardLookup(TdmMainForm& dataModule)
        : dataModule_(dataModule)
    {}

    QString GetAn_IdFromAk_Id(const QString& Ak_Id, bool IgnoreExtraCard) override;

private:
    TdmMainForm& dataModule_;
};
