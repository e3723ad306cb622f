#include "frame/fiscalsetup/LumoraSMS.h"

#include "frame/actions/SaleStartRules.h"

TLumoraSMS& LumoraSMSProperty::LumoraSMS(const ISettingsRow& settings)
{
    if (!sender_)
        sender_ = std::make_unique<TLumoraSMS>(settings.Value(QStringLiteral("IN_AVDNR")).toString(),
                                               settings.Value(QStringLiteral("IN_KASSENR")).toString());
    return *sender_;
}
