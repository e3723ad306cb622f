#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "sales/SaleServices.h"

#include <functional>
#include <QSet>
#include <QString>

class Ordre;
class IProductCatalogue;

// The printed summary of a main line with the components summed into it.
struct TPrintOrdrelinjeInfo
{
    bool HarIkkeUtskrevneLinjer = false;
    Quantity Antall;
    Money Pris;
    Percent Rabatt;
    Money LinjeTotalFoerRabatt;
    Money LinjeTotalEtterRabatt;
};

// A composite product adds one line per component (table Delvare) below its main line; components may be
// composites themselves. A product that contains itself, or a tree deeper than MaxDepth, is refused.
class ComponentProducts final : public IPartProducts
{
public:
    static constexpr int MaxDepth = 16;
    // Adds one product as a line through the normal product entry, with the keypad quantity given.
    using AddLine = std::function<void(const QString& Va_Id, Quantity qty)>;

    explicit ComponentProducts(IProductCatalogue& catalogue);
    void attach(Ordre& ordre, AddLine addLine);

    // The expansion of a new main line; the number of component lines added.
    int AddPartProducts(const QString& Va_Id, qint64 printStatus, int parentRecId, Quantity qty) override;

    TPrintOrdrelinjeInfo GetPrintOrdrelinjeInfo(int RecId);

private:
    struct Item
    {
        QString VareID;
        Quantity Antall;
        Money Pris;
        qint64 Utskriftsregel = 0;
    };
    QList<Item> componentsOf(const QString& Va_Id, Quantity qty);
    void checkTree(const QString& Va_Id, QStringList& path);
    void AddComponentLines(const QString& ProductID, qint64 PrintRule, int ParentRecId, Money Price,
                           Quantity Qty);
    void AddComponentTotals(int RecId, TPrintOrdrelinjeInfo& Info, QSet<int>& seen);

    IProductCatalogue& catalogue_;
    Ordre* ordre_ = nullptr;
    AddLine addLine_;
    int added_ = 0;
};
