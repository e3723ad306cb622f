/*
 * Builds the list of SMS templates from the API's reply or from the SMSMAL table, and keeps in
 * both cases the rows whose code the caller listed. Load picks the source and hands over to one of
 * the two readers, which give the same structure.
 */
#include "customers/SmsTemplates.h"

#include "frame/db/Connection.h"
#include "frame/fiscalsetup/LumoraSMS.h"

QList<SmsTemplate> SmsTemplates::FromReply(const IapiSmsTemplateQueryResponse& reply,
                                           const QStringList* codes)
{
    QList<SmsTemplate> templates;
    if (!codes || !reply || !reply->SmsTemplates)
        return templates;
    for (const IapiSmsTemplateDto& dto : *reply->SmsTemplates) {
        if (!dto || !codes->contains(dto->Code.GetValueOrDefault()))
            continue;
        templates.append({dto->Id, dto->Title.GetValueOrDefault(), dto->Text.GetValueOrDefault(),
                          dto->Code.GetValueOrDefault()});
    }
    return templates;
}

QList<SmsTemplate> SmsTemplates::FromDatabase(db::Connection& backOffice, const QStringList* codes)
{
    QList<SmsTemplate> templates;
    if (!codes)
        return templates;
    const db::Rows rows = backOffice.query(
        QStringLiteral("SELECT SMSM_ID, SMSM_TITTEL, SMSM_TEKST, SMSM_KODE FROM SMSMAL WHERE SMSM_AKTIV = 1 "
                       "ORDER BY SMSM_TITTEL"));
    for (int i = 0; i < rows.size(); ++i) {
        // Trimmed before the comparison, so a code stored with trailing blanks still matches.
        const QString code = rows.value(i, "SMSM_KODE").toString().trimmed();
        if (!codes->contains(code))
            continue;
        templates.append({rows.value(i, "SMSM_ID").toInt(), rows.value(i, "SMSM_TITTEL").toString().trimmed(),
                          rows.value(i, "SMSM_TEKST").toString().trimmed(), code});
    }
    return templates;
}

QList<SmsTemplate>
SmsTemplates::Load(TLumoraSMS* api,
                   const std::function<std::unique_ptr<db::Connection>()>& backOfficeDatabase, int Or_Id,
                   const QStringList* codes)
{
    // With an API sender the database is never asked, even when the reply is empty.
    if (api)
        return FromReply(api->GetTemplateList(Or_Id), codes);
    // Opened only when there is no API sender, and owned by this call. An empty function is tested
    // first, since calling it would throw.
    const std::unique_ptr<db::Connection> database = backOfficeDatabase ? backOfficeDatabase() : nullptr;
    return database ? FromDatabase(*database, codes) : QList<SmsTemplate>();
}
