#pragma once

#include "backoffice/client/SmsClient.h"
#include "frame/fiscalsetup/SmsSender.h"

#include <memory>

class ISettingsRow;

// The till's text messages through the back office's Sms controller, stamped with the shop's department
// and till.
class TLumoraSMS final : public ISmsSender
{
public:
    TLumoraSMS(const TapiClientSettings& settings, QString DepartmentId, QString CashPointId);

    // Every failure is raised as "Exception in Api Call %s".
    QString ValidatePhoneNumber(const QString& PhoneNumber, int OrderId) override;
    void SendSms(const QString& PhoneNumber, const QString& AMessage, int OrderId,
                 const QString& An_Id) override;
    // The back office's templates for the order (1 for none).
    IapiSmsTemplateQueryResponse GetTemplateList(int OrderId);

private:
    const TapiSmsClient fapiSmsClient;
    const QString fDepartmentId;
    const QString fCashPointId;
};

// The main window's one sender, made on first use with the settings row's IN_AVDNR and IN_KASSENR as they
// are stored.
class LumoraSMSProperty
{
public:
    // The row and the back office's settings are read only the first time.
    TLumoraSMS& LumoraSMS(const ISettingsRow& settings, const TapiClientSettings& backOffice);

private:
    std::unique_ptr<TLumoraSMS> sender_;
};
