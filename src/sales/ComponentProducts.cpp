/*
 * Expands a composite product into component lines below its main line, and later sums chosen
 * components back into the main line for printing. AddPartProducts first checks the whole
 * component tree, then AddComponentLines walks it again and adds the lines through the attached
 * callback. Components at every depth get the main line's record id as parent, so the tree is flat
 * on the receipt. Call attach first: until then AddPartProducts adds nothing, and
 * GetPrintOrdrelinjeInfo has no receipt to read.
 */
#include "sales/ComponentProducts.h"

#include "frame/Exception.h"
#include "sales/LineAmounts.h"
#include "sales/Ordre.h"
#include "sales/ProductCatalogue.h"
#include "sales/ReceiptValues.h"

namespace {

using namespace receipt;

// A bit in a component's print rule, copied to its line's Ol_PrintStatus; AddComponentTotals adds
// the lines that have it to the main line's amounts.
constexpr qint64 summedIntoMainLine = 16;

QString normalised(const QString& Va_Id)
{
    return Va_Id.trimmed().toUpper();
}

} // namespace

ComponentProducts::ComponentProducts(IProductCatalogue& catalogue)
    : catalogue_(catalogue)
{}

void ComponentProducts::attach(Ordre& ordre, AddLine addLine)
{
    ordre_ = &ordre;
    addLine_ = std::move(addLine);
}

QList<ComponentProducts::Item> ComponentProducts::componentsOf(const QString& Va_Id, Quantity qty)
{
    QList<Item> items;
    for (const ComponentRow& row : catalogue_.ReadComponents(Va_Id)) {
        Item item;
        item.VareID = row.Dv_Delvare_Va_Id;
        const Percent rate = row.Mva_Sats.HasValue() ? row.Mva_Sats.Value() : row.Va_Mvasats;
        // The component price has VAT added here: 80 at 25 percent becomes 80 * 125 / 100 = 100. A
        // component without a price gets 0.
        item.Pris =
            row.Dv_Pris.HasValue()
                ? row.Dv_Pris.Value().multipliedByRatio(hundredPercent + rate.micros(), hundredPercent)
                : Money();
        item.Utskriftsregel = row.Dv_Utskriftsregel.GetValueOrDefault(0);
        // Quantities multiply down the tree: 2 sold with 3 of a component each gives 6, and that 6
        // is the base for its own components.
        item.Antall = row.Dv_Antall.HasValue() ? times(qty, row.Dv_Antall.Value()) : Quantity();
        items.append(item);
    }
    return items;
}

// The whole tree is walked before any line is added, so a refused product leaves no half-made lines.
void ComponentProducts::checkTree(const QString& Va_Id, QStringList& path)
{
    // The path holds only the chain from the sold product down to this one, so the same component
    // may occur in two branches. Its first entry is the sold product, which is the one the message
    // names.
    if (path.contains(normalised(Va_Id)))
        throw Exception(
            QStringLiteral("Varen %1 inneholder seg selv som delvare og kan ikke selges").arg(path.first()));
    // The sold product is checked with an empty path, so components down to level 16 pass and
    // level 17 is refused.
    if (path.size() > MaxDepth)
        throw Exception(
            QStringLiteral("Varen %1 har for mange nivåer av delvarer og kan ikke selges").arg(path.first()));
    path.append(normalised(Va_Id));
    for (const ComponentRow& row : catalogue_.ReadComponents(Va_Id))
        checkTree(row.Dv_Delvare_Va_Id, path);
    path.removeLast();
}

int ComponentProducts::AddPartProducts(const QString& Va_Id, qint64 printStatus, int parentRecId,
                                       Quantity qty)
{
    if (!ordre_ || catalogue_.ReadComponents(Va_Id).isEmpty())
        return 0;
    QStringList path;
    try {
        checkTree(Va_Id, path);
    } catch (const Exception&) {
        db::MemTable& lines = ordre_->memOrdrelinje;
        // The main line is already on the receipt when the tree is refused, so it is removed
        // before the error goes on to the caller.
        if (lines.bookmarkValid(parentRecId)) {
            lines.gotoBookmark(parentRecId);
            lines.deleteRecord();
        }
        throw;
    }
    // At level 0 AddComponentLines adds no line for the product itself, since its main line
    // exists, and goes straight to the components.
    ordre_->DelvareLevel = 0;
    added_ = 0;
    AddComponentLines(Va_Id, printStatus, parentRecId, Money(), qty);
    return added_;
}

void ComponentProducts::AddComponentLines(const QString& ProductID, qint64 PrintRule, int ParentRecId,
                                          Money Price, Quantity Qty)
{
    Ordre& ordre = *ordre_;
    db::MemTable& lines = ordre.memOrdrelinje;
    if (ordre.DelvareLevel > 0) {
        lines.Tag = 1;
        addLine_(ProductID, Qty);
        // The callback must leave the table on the line it added, because these edits go to the
        // current record. They replace the quantity and price from the normal product entry with
        // those worked out from the tree.
        lines.edit();
        if (PrintRule & summedIntoMainLine)
            lines.setValue(QStringLiteral("Ol_PrintStatus"),
                           lines.asInteger(QStringLiteral("Ol_PrintStatus")) | summedIntoMainLine);
        lines.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(Qty));
        lines.setValue(QStringLiteral("Ol_Salgspris"), QVariant::fromValue(Price));
        lines.setValue(QStringLiteral("Ol_Utgangspris"), QVariant::fromValue(Price));
        lines.setValue(QStringLiteral("Ol_ParentRecId"), ParentRecId);
        lines.post();
        ++added_;
    }
    for (const Item& item : componentsOf(ProductID, Qty)) {
        ++ordre.DelvareLevel;
        // Lowers the level again even if adding a line raises, so the shared counter on the
        // receipt stays in step with the recursion.
        struct LevelBack
        {
            int& level;
            ~LevelBack() { --level; }
        } back{ordre.DelvareLevel};
        AddComponentLines(item.VareID, item.Utskriftsregel, ParentRecId, item.Pris, item.Antall);
    }
}

TPrintOrdrelinjeInfo ComponentProducts::GetPrintOrdrelinjeInfo(int RecId)
{
    TPrintOrdrelinjeInfo info;
    db::MemTable& lines = ordre_->memOrdrelinje;
    if (!lines.bookmarkValid(RecId))
        return info;
    const auto back = lines.bookmark();
    lines.DisableControls();
    lines.gotoBookmark(RecId);
    info.Antall = lines.asQuantity(QStringLiteral("Ol_Antall"));
    info.Pris = lines.asMoney(QStringLiteral("Ol_Salgspris"));
    info.Rabatt = lines.asPercent(QStringLiteral("Ol_Rabatt"));
    info.LinjeTotalFoerRabatt = LineAmounts::LinjeSumEksRabatt(info.Antall, info.Pris);
    info.LinjeTotalEtterRabatt = LineAmounts::Linjesum(info.LinjeTotalFoerRabatt, info.Rabatt);
    // Starting with the line itself keeps it from being counted again should it name itself as
    // parent.
    QSet<int> seen{RecId};
    AddComponentTotals(RecId, info, seen);
    // The unit price is recalculated to include the summed components. With 2 at 100 and 4
    // components at 10, the total is 240 and the price 120. With quantity 0 the total itself is
    // used, which avoids dividing by zero.
    if (!info.Antall.isZero())
        info.Pris = info.LinjeTotalFoerRabatt.multipliedByRatio(Quantity::ThousandthsPerUnit,
                                                                info.Antall.thousandths());
    else
        info.Pris = info.LinjeTotalFoerRabatt;
    // One discount covers the lot: 10 percent off the main line's 200 and none off components of
    // 40 leaves 220 of 240, about 8.33 percent.
    info.Rabatt =
        info.LinjeTotalFoerRabatt.isZero()
            ? Percent()
            : Percent::fromMicros((info.LinjeTotalFoerRabatt - info.LinjeTotalEtterRabatt)
                                      .multipliedByRatio(hundredPercent, info.LinjeTotalFoerRabatt.micros())
                                      .micros());
    // AddComponentTotals has moved the cursor through the whole table, so the caller's line is
    // found again before the controls are enabled.
    if (lines.bookmarkValid(back))
        lines.gotoBookmark(back);
    lines.EnableControls();
    return info;
}

void ComponentProducts::AddComponentTotals(int RecId, TPrintOrdrelinjeInfo& Info, QSet<int>& seen)
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    // Children are collected first and visited after the loop, because the recursive call moves
    // the same cursor. A child without the print bit adds nothing itself, but its own children are
    // still searched, and seen ends any circle of parents.
    QList<int> children;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (lines.isNull(QStringLiteral("Ol_ParentRecId")) ||
            lines.asInteger(QStringLiteral("Ol_ParentRecId")) != RecId || seen.contains(lines.recId()))
            continue;
        children.append(lines.recId());
        seen.insert(lines.recId());
        if (lines.asInteger(QStringLiteral("Ol_PrintStatus")) & summedIntoMainLine) {
            Info.HarIkkeUtskrevneLinjer = true;
            const Money before = LineAmounts::LinjeSumEksRabatt(
                lines.asQuantity(QStringLiteral("Ol_Antall")), lines.asMoney(QStringLiteral("Ol_Salgspris")));
            Info.LinjeTotalFoerRabatt += before;
            Info.LinjeTotalEtterRabatt +=
                LineAmounts::Linjesum(before, lines.asPercent(QStringLiteral("Ol_Rabatt")));
        }
    }
    for (int child : children)
        AddComponentTotals(child, Info, seen);
}
