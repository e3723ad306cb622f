#pragma once

#include "sales/ProductCatalogue.h"
#include "sales/SaleServices.h"

namespace db {
class Connection;
}

// The products, aliases, customers, discount matrix, components and reasons of the shop database. The
// customer's price view vPris is read where the database has it, the tables where it does not.
// Product numbers compare as the database compares them: without regard to case or trailing blanks.
// Whether the shop has the view is asked once: the shop's schema does not change while the program runs.
// The lookup by the tables also reads whether the product is an upsell product, has components and has a
// group in the discount matrix; while a scan holds them these answer its next questions without a query.
class ShopCatalogue final : public ISaleCatalogue, public IProductCatalogue
{
public:
    explicit ShopCatalogue(db::Connection& connection);

    // ISaleCatalogue
    ProductStanding StandingOf(const QString& Va_Id) override;
    std::optional<ProductPriceRow> LookupProduct(const QString& va_id, const QString& vr_id, qint64 ku_id,
                                                 const QString& an_id) override;
    QVariant GetCustomerValue(qint64 Ku_Id, const QString& Column) override;

    // IProductCatalogue
    QList<ProductRecord> FindProducts(const QString& va_id, const QString& vr_id, qint64 ku_id,
                                      const QString& an_id) override;
    Percent GetDiscountFromDiscountMatrix(qint64 CustomerId, qint64 CustomerGroupId, bool RetailPrice,
                                          const QString& ProductID, Quantity Qty) override;
    QList<ComponentRow> ReadComponents(const QString& ProductID) override;
    bool IsComplaintReason(qint64 Gr_Id) override;
    QString GetVr_IdFromVa_Id(const QString& Va_Id, const QString& Vr_Navn) override;
    void HoldLookupFacts() override;
    void ReleaseLookupFacts() override;

    // The ordinary price for the cash customer; none for an unknown product.
    std::optional<Money> GetGjeldendePris(const QString& Va_Id);
    // The recommended retail price for the cash customer (the ordinary price where there is none).
    std::optional<Money> GetVeilPris(const QString& Va_Id);

private:
    // A product found, by its stored number, as the lookup saw it.
    struct LookupFacts
    {
        QString vaId;
        bool upsell = false;
        bool hasComponents = false;
        bool inDiscountMatrix = false;
    };

    bool hasPriceView();
    // Only while held; none for a product the lookup did not find.
    const LookupFacts* factsOf(const QString& Va_Id) const;
    void remember(const LookupFacts& facts);
    // Where the records' columns are, made again only when the result's first count columns change.
    const std::shared_ptr<const ProductRecord::Columns>& columnsOf(const QStringList& names, int count);

    db::Connection& connection_;
    std::optional<bool> hasPriceView_;
    int factHolds_ = 0;
    QList<LookupFacts> facts_;
    QStringList columnNames_;
    std::shared_ptr<const ProductRecord::Columns> columns_;
};
