/*
 * Runs the schema upgrade on the test database while the object is constructed.
 */
#include "support/UpgradedDatabase.h"

#include "support/UpgradedSchema.h"

UpgradedDatabase::UpgradedDatabase()
{
    upgradeToProgramSchema(database_);
}
