/*
 * Turns the data module's settings into a TapiWrapper. The deadline and reply size limit are not
 * passed on, so both keep the defaults of TapiWrapperSettings.
 */
#include "backoffice/client/ApiWrapperFactory.h"

#include "backoffice/client/ApiWrapper.h"

std::unique_ptr<IApiFacade> TapiWrapperFactory::CreateApi(const ApiFacadeSettings& settings)
{
    if (settings.baseUrl.isEmpty())
        return nullptr;
    TapiWrapperSettings wrapperSettings;
    wrapperSettings.BaseUrl = settings.baseUrl;
    wrapperSettings.DepartmentNumber = settings.departmentId;
    wrapperSettings.TillNumber = settings.tillId;
    wrapperSettings.ApiPassword = settings.password;
    wrapperSettings.Log = settings.log;
    return std::make_unique<TapiWrapper>(wrapperSettings);
}
