#pragma once

#include "sales/lookup/VareSok.h"

#include <functional>
#include <optional>
#include <QString>

class QWidget;

// Which search window a caller gets.
enum class ProductSearchKind
{
    Shop,      // TfrmVareSok
    BackOffice // TfrmVareSokAPI, with the back office's stock
};

// What the sales screen's "Vareoppslag" and the main window's product lookup call.
class IProductSearchOpener
{
public:
    virtual ~IProductSearchOpener() = default;
    // The sale's search: the product chosen with "KJØP" (trimmed), none when cancelled. The caller puts
    // it into its product field and presses Enter there.
    virtual std::optional<QString> OpenForSale(qint64 Or_Ku_Id, bool LumoraInternetOrderPaymentMode,
                                               QWidget* parent) = 0;
    // The main window's look-up only: no OK button.
    virtual void OpenLookup(QWidget* parent) = 0;
};

class ProductSearchOpener final : public IProductSearchOpener
{
public:
    // backOfficeAvailable: the data module's check of the back office, asked at each opening.
    ProductSearchOpener(std::function<ProductSearchServices()> services,
                        std::function<bool()> backOfficeAvailable);

    static ProductSearchKind KindForSale(bool backOfficeAvailable, bool LumoraInternetOrderPaymentMode);
    static ProductSearchKind KindForLookup(bool backOfficeAvailable);
    static QString PurchaseCaption() { return QStringLiteral("KJØP"); }

    std::optional<QString> OpenForSale(qint64 Or_Ku_Id, bool LumoraInternetOrderPaymentMode,
                                       QWidget* parent) override;
    void OpenLookup(QWidget* parent) override;

private:
    std::unique_ptr<TfrmVareSok> make(ProductSearchKind kind, QWidget* parent) const;

    std::function<ProductSearchServices()> services_;
    std::function<bool()> backOfficeAvailable_;
};
