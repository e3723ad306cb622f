/*
 * Passes the card number and extra-card flag unchanged to the data module.
 */
#include "frame/login/DataModuleCardLookup.h"

#include "frame/data/MainDataModule.h"

QString DataModuleCardLookup::GetAn_IdFromAk_Id(const QString& Ak_Id, bool IgnoreExtraCard)
{
    return dataModule_.GetAn_IdFromAk_Id(Ak_Id, IgnoreExtraCard);
}
