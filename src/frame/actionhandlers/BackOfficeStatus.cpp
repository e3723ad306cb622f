/*
 * Asks the data module whether a back office is configured and answering, and turns silence into
 * an exception.
 */
#include "frame/actionhandlers/BackOfficeStatus.h"

#include "frame/data/MainDataModule.h"
#include "frame/Exception.h"

bool DataModuleBackOffice::IsConfigured() const
{
    return dataModule_.IsLumoraApiConfigured();
}

bool DataModuleBackOffice::Answers()
{
    dataModule_.CheckLumoraAPIAvailable();
    return dataModule_.IsLumoraApiAvailable();
}

void RequireConfiguredBackOfficeAnswers(IBackOfficeStatus& backOffice)
{
    // The short circuit means an unconfigured till never starts a check.
    if (backOffice.IsConfigured() && !backOffice.Answers())
        throw Exception(BackOfficeUnavailableText());
}
