/*
 * Compiles the shared message code once for each settlement type; the field tables are included
 * first because the instantiated members need their bodies.
 */
#include "backoffice/model/ReconciliationDocumentMessageProperties.h"

template class TapiMessage<TapiShopExtraEmployeeReconciliationDto>;
template class TapiMessage<TapiShopLogDto>;
template class TapiMessage<TapiShopAttachmentDto>;
template class TapiMessage<TapiShopGoodsReceiptLineDto>;
template class TapiMessage<TapiShopGoodsReceiptDto>;
template class TapiMessage<TapiShopPurchaseOrderLineDto>;
template class TapiMessage<TapiShopPurchaseOrderDto>;
template class TapiMessage<TapiPosCashWithdrawalDto>;
