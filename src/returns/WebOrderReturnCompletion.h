#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "returns/CustomerOrderReturnLines.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QString>

class TapiWrapper;
class TLogger;

// Who registers a web-order return, where, and the back office's customers it names.
struct WebOrderReturnParty
{
    QString An_Id;
    QString An_Navn;
    QString IN_AVDNR;
    QString IN_KASSENR;
    int PosInternalCustomerId = 0;
    int DefectProductsInternalCustomerId = 0;
};

// The back-office side of a web-order return: the return order, its line reasons, the credit reference to
// the web order and the order of the defective items to the defective-products customer. Each step that
// succeeded is remembered, so that a completion tried again after a failure does only the steps left and
// never creates a second return order or credit.
class WebOrderReturnCompletion
{
public:
    WebOrderReturnCompletion(const TapiWrapper& api, TLogger& logger,
                             std::function<void(const QString& text)> tell);

    // Raises at the first step that fails, with the clerk's text.
    void complete(const TapiProductOrderDto& webOrder, const CustomerOrderReturnLines& lines,
                  const WebOrderReturnParty& party, const QDateTime& now);
    // The created return order's number; 0 before it exists.
    int ReturnOrderId() const { return returnOrder_ ? returnOrder_->Id : 0; }
    std::optional<int> DefectOrderId() const { return defectOrderId_; }

private:
    void createReturnOrder(const TapiProductOrderDto& webOrder, const CustomerOrderReturnLines& lines,
                           const WebOrderReturnParty& party, const QDateTime& now);
    void sendReasons(const CustomerOrderReturnLines& lines);
    void createCreditReference(int webOrderId);
    void createDefectOrder(const CustomerOrderReturnLines& lines, const WebOrderReturnParty& party,
                           const QDateTime& now);

    const TapiWrapper& api_;
    TLogger& logger_;
    std::function<void(const QString& text)> tell_;
    IapiProductOrderDto returnOrder_;
    bool reasonsSent_ = false;
    bool creditReferenced_ = false;
    std::optional<int> defectOrderId_;
};
