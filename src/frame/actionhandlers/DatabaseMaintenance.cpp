/*
 * Hands the data module's main connection and the held backup object to the db layer.
 */
#include "frame/actionhandlers/DatabaseMaintenance.h"

#include "frame/data/MainDataModule.h"
#include "frame/db/DatabaseBackup.h"

void DataModuleMaintenance::BackupAndOptimizeSQLDatabase()
{
    // The db:: qualifier is needed, since the bare name would find this argumentless member
    // instead.
    db::BackupAndOptimizeSQLDatabase(dataModule_.adoMain(), backup_);
}
