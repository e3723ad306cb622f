#pragma once

#include "frame/Money.h"
#include "sales/TopUpReaders.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QRect>
#include <QString>
#include <QStringList>

class IFindItemDialogs;
class IFindItemScreen;
class ICardLoadChecks;
class IProductCatalogue;
class ISaleDiscountRules;
class Ordre;
class SpecialButtonSet;
namespace db {
class Connection;
}

// One button of the product-group panel: a row of table varegruppe.
struct GroupItem
{
    int Id = 0;      // its place in the collection, the button's tag
    int Parent = -1; // the item one level up, -1 at the top
    QString Caption;
    QString Vg_Va_ID;
    QString Vg_Hoved_Vg_Va_ID;
    bool BrukVarePrisen = false;
    Money Pris;
    Money VeilPris;
    bool HasChildren = false;
    QByteArray Picture;
    int Colour = 0; // 0: none
};

// "%s (%s)": the price with the number format's decimals when it has a fraction, whole otherwise.
QString PricedCaption(const QString& name, Money price, const QString& floatFormat, const QLocale& locale);

// The group buttons' tree, read once from the shop database.
class GroupCatalogue
{
public:
    static QString defaultOrder() { return QStringLiteral("vg_hoved_vg_va_id,vg_va_id"); }
    // The ORDER BY list: only columns of vare and varegruppe, each with ASC or DESC; anything else gives the
    // default order.
    static QString SafeOrder(const QString& configured, const QStringList& knownColumns);
    // Reads every active group and links the parents. Raises when the query fails.
    static QList<GroupItem> LoadData(db::Connection& connection, const QString& orderFieldNames,
                                     const QString& floatFormat, const QLocale& locale = QLocale());
    static int FindParent(const QList<GroupItem>& items, const QString& Hoved_Vg_Va_ID);
};

// Where the buttons of one level go in the panel; the last place is the return button's when a level
// below the top is shown.
struct GroupLayout
{
    int columns = 1;
    int rows = 0;
    int width = 0;
    QList<QRect> places;

    static GroupLayout Compute(int buttonCount, int clientWidth, int clientHeight, int buttonHeight,
                               int horzSpace, int vertSpace);
};

// What selling by a group button needs besides the receipt.
struct GroupSaleServices
{
    Ordre& ordre;
    IProductCatalogue& catalogue;
    ISaleDiscountRules& discounts;
    IFindItemDialogs& dialogs;
    IFindItemScreen& screen;
    ICardLoadChecks* cardLoads = nullptr; // absent: no reader
    SpecialButtonSet* specials = nullptr; // absent: no special buttons
    // Text of the scan field, typed before touching the button.
    QString typedText{};
    bool CanSellAndReturnOnSameOrder = true;
    bool RequireReasonOnReturnOfGoods = false;
    bool AskForProductStatusOnReturns = false;
    bool ComplaintActionVisible = false;
    TopUpReaders readers{};
};

// Sells the product of a group without children. Refusals raise with their text; a cancel ends silently.
class GroupSale
{
public:
    explicit GroupSale(GroupSaleServices services);
    void SellGroupItem(const GroupItem& item);

    QString SelectedVa_Id;
    Money SelectedPrice;

private:
    GroupSaleServices s_;
};
