#pragma once

#include "backoffice/client/AddressClient.h"
#include "backoffice/client/ApiClientSettings.h"
#include "backoffice/client/BemberClient.h"
#include "backoffice/client/BringClient.h"
#include "backoffice/client/CashHandlingClient.h"
#include "backoffice/client/ConsignorClient.h"
#include "backoffice/client/CustomerClient.h"
#include "backoffice/client/GoodsReceiptClient.h"
#include "backoffice/client/GreenGateClient.h"
#include "backoffice/client/IdentityClient.h"
#include "backoffice/client/IntouchClient.h"
#include "backoffice/client/OrganizationalStructureClient.h"
#include "backoffice/client/PaymentProviderClient.h"
#include "backoffice/client/PeppolClient.h"
#include "backoffice/client/PosGiftcardClient.h"
#include "backoffice/client/PosReasonClient.h"
#include "backoffice/client/PosVoucherClient.h"
#include "backoffice/client/ProductClient.h"
#include "backoffice/client/ProductItemOfferClient.h"
#include "backoffice/client/ProductItemPriceClient.h"
#include "backoffice/client/ProductOrderClient.h"
#include "backoffice/client/ProductOrderDeliveryClient.h"
#include "backoffice/client/ProductOrderHistoryClient.h"
#include "backoffice/client/ProductOrderReasonClient.h"
#include "backoffice/client/RegionClient.h"
#include "backoffice/client/ReplenishmentClient.h"
#include "backoffice/client/ShippingOptionsClient.h"
#include "backoffice/client/ShopHoursClient.h"
#include "backoffice/client/ShopOrderClient.h"
#include "backoffice/client/ShopReconciliationClient.h"
#include "backoffice/client/ShopSignatureClient.h"
#include "backoffice/client/SmsClient.h"
#include "backoffice/client/StatusClient.h"
#include "backoffice/client/SupplierClient.h"
#include "backoffice/client/TestClient.h"
#include "frame/data/ApiFacade.h"
#include "frame/Money.h"
#include "frame/Nullable.h"

#include <atomic>
#include <memory>

#include <QMutex>
#include <QObject>

// What the facade is built from: the ini file's "LumoraApi"/"BaseUrl" and the settings row's department,
// till and API password, and where cancelled requests are logged.
struct TapiWrapperSettings
{
    QString BaseUrl;
    QString DepartmentNumber; // IN_AVDNR
    QString TillNumber;       // IN_KASSENR
    QString ApiPassword;      // IN_APIPASSORD, used as stored
    TApiLogCallback Log;
    int DeadlineMs = TapiClientSettings::DefaultDeadlineMs;
    qint64 MaxReplyBytes = TapiClientSettings::DefaultMaxReplyBytes;
};

// The one way to the back office's REST API: a client per controller, and what the last availability
// check found. Created, destroyed and called back on the main thread; StartCheckAvailable, Available and
// PosInternalCustomerId may be used from any thread, and so may the clients.
class TapiWrapper : public IApiFacade
{
public:
    // Starts the first availability check when both the address and the password are set.
    explicit TapiWrapper(const TapiWrapperSettings& settings);
    ~TapiWrapper() override;
    TapiWrapper(const TapiWrapper&) = delete;
    TapiWrapper& operator=(const TapiWrapper&) = delete;

    // "%s_%s" of the department and till numbers, blanks and control characters trimmed: 12_3.
    static QString UserName(const QString& departmentNumber, const QString& tillNumber);

    bool Available() const override { return fAvailable.load(); }
    // The till's internal customer id from the last check that found the till available; empty until then.
    TNullable<int> PosInternalCustomerId() const override;
    // The back office's settings for the shop while the last answer said available; none otherwise.
    IapiLumoraSettingsDto LumoraSettings() const;
    // The settings of the last answer that brought any, kept whatever later checks find: for the rules that
    // hold while the back office is out of reach.
    IapiLumoraSettingsDto LastKnownLumoraSettings() const;

    // Returns at once; the answer changes Available and the two values above later, on the main thread.
    // One check runs at a time: asked for while one runs, one more starts when that one has answered, so
    // the last answer applied is always that of the newest check.
    void StartCheckAvailable() override;

    // Main thread: the customer's available credit, 0 for an empty reply; waits up to 30 seconds while
    // events are processed and raises the request's error.
    Money GetAvailableCredit(int CustomerId);

    // Availability checks not yet answered and freed: 0 or 1.
    qsizetype RunningChecks() const;

    // What the requests of clients kept outside this facade are made with.
    const TapiClientSettings& ClientSettings() const { return fSettings; }
    // The controller clients, in the order they are created.
    const TapiProductOrderClient& ProductOrder() const { return fapiProductOrderClient; }
    const TapiProductOrderHistoryClient& ProductOrderHistory() const { return fapiProductOrderHistoryClient; }
    const TapiProductOrderDeliveryClient& ProductOrderDelivery() const
    {
        return fapiProductOrderDeliveryClient;
    }
    const TapiStatusClient& Status() const { return fapiStatusClient; }
    const TapiTestClient& Test() const { return fapiTestClient; }
    const TapiCustomerClient& Customer() const { return fapiCustomerClient; }
    const TapiRegionClient& Region() const { return fapiRegionClient; }
    const TapiBringClient& Bring() const { return fapiBringClient; }
    const TapiSupplierClient& Supplier() const { return fapiSupplierClient; }
    const TapiGoodsReceiptClient& GoodsReceipt() const { return fapiGoodsReceiptClient; }
    const TapiCashHandlingClient& CashHandling() const { return fapiCashHandlingClient; }
    const TapiBemberClient& Bember() const { return fapiBemberClient; }
    const TapiShopOrderClient& ShopOrder() const { return fapiShopOrderClient; }
    const TapiShopReconciliationClient& ShopConciliation() const { return fapiShopReconciliationClient; }
    const TapiConsignorClient& Consignor() const { return fapiConsignorClient; }
    const TapiSmsClient& Sms() const { return fapiSmsClient; }
    const TapiShippingOptionsClient& Shipment() const { return fapiShippingOptionsClient; }
    const TapiAddressClient& Address() const { return fapiAddressClient; }
    const TapiProductClient& Product() const { return fapiProductClient; }
    const TapiIntouchClient& InTouch() const { return fapiIntouchClient; }
    const TapiProductItemPriceClient& ProductItemPrice() const { return fapiProductItemPriceClient; }
    const TapiPosReasonClient& PosReason() const { return fapiPosReasonClient; }
    const TapiProductOrderReasonClient& ProductOrderReason() const { return fapiProductOrderReasonClient; }
    const TapiGreenGateClient& GreenGate() const { return fapiGreenGateClient; }
    const TapiIdentityClient& Identity() const { return fapiIdentityClient; }
    const TapiPosGiftcardClient& PosGiftcard() const { return fapiPosGiftcardClient; }
    const TapiPosVoucherClient& PosVoucher() const { return fapiPosVoucherClient; }
    const TapiProductItemOfferClient& ProductItemOffer() const { return fapiProductItemOfferClient; }
    const TapiShopSignatureClient& ShopSignature() const { return fapiShopSignatureClient; }
    const TapiShopHoursClient& ShopHours() const { return fapiShopHoursClient; }
    const TapiPaymentProviderClient& PaymentProvider() const { return fapiPaymentProviderClient; }
    const TapiOrganizationalStructureClient& OrganizationalStructureClient() const
    {
        return fapiOrganizationalStructureClient;
    }
    const TapiPeppolClient& PeppolClient() const { return fapiPeppolClient; }
    const TapiReplenishmentClient& Replenishment() const { return fapiReplenishmentClient; }

private:
    using StatusRequest = TapiThreadPtr<TapiStatusGetStatusThread>;

    void applyStatus(const IapiStatusDto& status);
    void releaseCheck();

    const TapiClientSettings fSettings;
    const TapiProductOrderClient fapiProductOrderClient;
    const TapiProductOrderHistoryClient fapiProductOrderHistoryClient;
    const TapiProductOrderDeliveryClient fapiProductOrderDeliveryClient;
    const TapiStatusClient fapiStatusClient;
    const TapiTestClient fapiTestClient;
    const TapiCustomerClient fapiCustomerClient;
    const TapiRegionClient fapiRegionClient;
    const TapiBringClient fapiBringClient;
    const TapiSupplierClient fapiSupplierClient;
    const TapiGoodsReceiptClient fapiGoodsReceiptClient;
    const TapiCashHandlingClient fapiCashHandlingClient;
    const TapiBemberClient fapiBemberClient;
    const TapiShopOrderClient fapiShopOrderClient;
    const TapiShopReconciliationClient fapiShopReconciliationClient;
    const TapiConsignorClient fapiConsignorClient;
    const TapiSmsClient fapiSmsClient;
    const TapiShippingOptionsClient fapiShippingOptionsClient;
    const TapiAddressClient fapiAddressClient;
    const TapiProductClient fapiProductClient;
    const TapiIntouchClient fapiIntouchClient;
    const TapiProductItemPriceClient fapiProductItemPriceClient;
    const TapiPosReasonClient fapiPosReasonClient;
    const TapiProductOrderReasonClient fapiProductOrderReasonClient;
    const TapiGreenGateClient fapiGreenGateClient;
    const TapiIdentityClient fapiIdentityClient;
    const TapiPosGiftcardClient fapiPosGiftcardClient;
    const TapiPosVoucherClient fapiPosVoucherClient;
    const TapiProductItemOfferClient fapiProductItemOfferClient;
    const TapiShopSignatureClient fapiShopSignatureClient;
    const TapiShopHoursClient fapiShopHoursClient;
    const TapiPaymentProviderClient fapiPaymentProviderClient;
    const TapiOrganizationalStructureClient fapiOrganizationalStructureClient;
    const TapiPeppolClient fapiPeppolClient;
    const TapiReplenishmentClient fapiReplenishmentClient;

    std::atomic<bool> fAvailable{false};
    mutable QMutex fStateLock;
    TNullable<int> fPosInternalCustomerId;
    IapiLumoraSettingsDto fLumoraSettings;
    IapiLumoraSettingsDto fLastKnownLumoraSettings;

    mutable QMutex fChecksLock;
    StatusRequest fCheck;
    bool fCheckAgain = false;
    // Lives on the main thread; a finished check is released through it, after its callback returned.
    const std::unique_ptr<QObject> fMainThreadContext;
};
