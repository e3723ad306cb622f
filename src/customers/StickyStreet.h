#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"

#include <functional>
#include <QDomDocument>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>

struct TSSCustomerInfo
{
    QString Code;
    void Clear() { Code.clear(); }
};

struct TSSCampaignInfo
{
    QString Id;
    QString CustomerId;
    QString Name;
    Quantity Balance;
    Money Monetary_Balance;
    void Clear()
    {
        Id.clear();
        Name.clear();
        Balance = {};
        Monetary_Balance = {};
    }
};

struct TSSNewEditCustomerInfo
{
    QString Code, account_id, campaign_id, card_number, first_name, last_name, phone, email, street1, street2,
        city, postal_code;
    void Clear() { *this = {}; }
};

// The client of the StickyStreet loyalty service: each operation posts form fields over HTTPS and reads
// the XML reply by position. Amounts go out with a point and two decimals whatever the till's locale.
class TStickyStreet
{
public:
    TStickyStreet();

    QString api_url;
    QString user_id;
    QString user_password;
    QString campaign_id;
    // The roots a server certificate is checked against; empty: the system's.
    QList<QSslCertificate> trustedRoots;
    // Shown each reply, from memory; none: no debug view.
    std::function<void(const QString& reply)> DebugWebBrowser;

    const QDomDocument& XMLDocument() const { return fXMLDocument; }
    const QString& Html() const { return fHtml; }
    const TSSCustomerInfo& SSCustomerInfo() const { return fSSCustomerInfo; }
    // The form fields of the last request, in order.
    const QList<QPair<QString, QString>>& Params() const { return fParams; }

    // Raises on any failure; the callers ignore it.
    void NewUpdateCustomer(const TSSNewEditCustomerInfo& CustomerInfo);
    bool Get_customer_info(const QString& code, const QString& card_number);
    void Get_Campaign_info(const QString& CardNumber, TSSCampaignInfo& ASSCampaignInfo);
    bool record_activity(const QString& code, const QString& account_id, Money amount,
                         const QString& Acampaign_id);
    bool redeem(const QString& code, const QString& account_id, Money amount);

private:
    void start();
    void setParam(const QString& name, const QString& value);
    void send();

    QList<QPair<QString, QString>> fParams;
    QDomDocument fXMLDocument;
    QString fHtml;
    TSSCustomerInfo fSSCustomerInfo;
};
