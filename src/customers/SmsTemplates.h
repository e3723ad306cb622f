#pragma once

#include "backoffice/model/SmsMessages.h"

#include <functional>
#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

class TLumoraSMS;
namespace db {
class Connection;
}

// One message template the operator may start an SMS from.
struct SmsTemplate
{
    int Id = 0;
    QString Tittel;
    QString Tekst;
    QString Kode;
};

// The templates offered to a caller: only those whose code is in the caller's list, none without a list.
class SmsTemplates
{
public:
    // From the back office's reply, in its order.
    static QList<SmsTemplate> FromReply(const IapiSmsTemplateQueryResponse& reply, const QStringList* codes);
    // From the back-office database's SmsMal: the active rows by title, trimmed.
    static QList<SmsTemplate> FromDatabase(db::Connection& backOffice, const QStringList* codes);
    // From the back office when its API answers (sender given), else from its database; none without
    // either. The order 1 stands for none (-1).
    static QList<SmsTemplate> Load(TLumoraSMS* api,
                                   const std::function<std::unique_ptr<db::Connection>()>& backOfficeDatabase,
                                   int Or_Id, const QStringList* codes);
};
