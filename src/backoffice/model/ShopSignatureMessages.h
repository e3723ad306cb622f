#pragma once

#include "backoffice/model/ApiMessage.h"

// A handwritten signature from the signature pad: the JPEG image the pad wrote.
struct TapiShopSignatureDto final : TapiMessage<TapiShopSignatureDto>
{
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int SignatureId = 0;
    QByteArray SignatureContent;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopSignatureDto>;
using IapiShopSignatureDto = std::shared_ptr<TapiShopSignatureDto>;

// The reply of "ShopSignature/Query".
struct TapiShopSignatureQueryResponse final : TapiMessage<TapiShopSignatureQueryResponse>
{
    TapiList<IapiShopSignatureDto> ShopSignatures;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopSignatureQueryResponse>;
using IapiShopSignatureQueryResponse = std::shared_ptr<TapiShopSignatureQueryResponse>;

// The body of "ShopSignature/Query". The till builds no such request, so there is no message of this kind;
// the client writes whatever implements it.
class TapiShopSignatureQueryRequestInterface
{
public:
    virtual ~TapiShopSignatureQueryRequestInterface() = default;
    virtual int GetSignatureId() const = 0;
    virtual void SetSignatureId(int value) = 0;
    virtual void Load(const ApiJsonValue& value) = 0;
    virtual ApiJsonObjectPtr Serialize() const = 0;
};
using IapiShopSignatureQueryRequest = std::shared_ptr<TapiShopSignatureQueryRequestInterface>;
