/*
 * Reads the ini file anew on each Create and builds the purse-card window from it.
 */
#include "devices/readers/SagioKortFactory.h"

#include "devices/readers/SagioKort.h"
#include "frame/config/IniFile.h"

std::unique_ptr<ISagioKort> SagioKortFactory::Create(QWidget* owner)
{
    const IniFile ini(iniFileName_);
    return std::unique_ptr<ISagioKort>(TfrmSagioKort::fromIni(ini, services_, owner));
}
