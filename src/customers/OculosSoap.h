#pragma once

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

class OculosHttp;

// The sale offer a coupon gives.
struct ItemSaleViewModel
{
    int Id = 0; // the price offer
    QString Name;
    QString Info;
    int TypeId = 0;
};

// One coupon of a member as the coupon service describes it.
struct CouponModel
{
    int Id = 0;
    QString CouponId;
    int CampaignId = 0;
    int DomainId = 0;
    int StoreId = 0;
    int CashRegisterId = 0;
    int CashierId = 0;
    qint64 MembershipNumber = 0;
    QString Email;
    QString MobilePhone;
    QDateTime ValidFrom;
    QDateTime ValidTo;
    int UseCount = 0;
    QString Barcode;
    QDateTime CreatedAt;
    QDateTime UpdatedAt;
    int CreatedBy = 0;
    int UpdatedBy = 0;
    int Revoked = 0;
    int Redeemed = 0;
    QString Description;
    QString ImageUrl;
    std::optional<ItemSaleViewModel> LumoraSaleViewModel;
};

using ArrayOfCouponModel = QList<CouponModel>;

// The coupon service's SOAP interface at its endpoint: SOAP 1.1, document style, in the namespace the
// service's description names.
class OculosSoap
{
public:
    static const QString TargetNamespace;

    OculosSoap(OculosHttp& http, QString EndpointAddress);

    // Raises for a fault, a transport failure or a reply that is not the operation's answer.
    ArrayOfCouponModel CouponList(const QString& id, const QString& departmentId);

    // The request's envelope, as sent.
    static QByteArray CouponListEnvelope(const QString& id, const QString& departmentId);

private:
    OculosHttp& http_;
    QString EndpointAddress_;
};
