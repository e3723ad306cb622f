/*
 * Holds the starting state of the sales screen's actions and a changeable copy of it for one
 * screen. SalesActionTable() supplies the fixed rows; SalesActions copies them and finds a row by
 * name through a hash of positions. Reads go through operator[], changes through the setters, and
 * both end in the same lookup, which throws on an unknown name. The rows are never added to,
 * removed or reordered after construction, so the positions stay right.
 */
#include "sales/window/SalesActions.h"

#include "frame/Exception.h"

namespace {

// The trailing arguments are positional: enabled, visible, tag. Captions are decoded as UTF-8
// because they hold letters such as ø and Å; the names are plain ASCII, for which Latin-1 is
// enough.
SalesActionRow action(const char* name, const char* caption, SalesActionCategory category,
                      bool enabled = true, bool visible = true, int tag = 0)
{
    return {QString::fromLatin1(name), QString::fromUtf8(caption), category, enabled, visible, tag};
}

} // namespace

const QList<SalesActionRow>& SalesActionTable()
{
    using C = SalesActionCategory;
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. As examples of the flags, actiPayment starts visible but disabled, and actiNiu starts
    // enabled but hidden.
    static const QList<SalesActionRow> table{
        action("actiFindItem", "Søk", C::Order),
        action("actiPayment", "Betale", C::Order, false),
        action("actiNewOrder", "Ny kunde", C::Order),
        action("actiVareSok", "Vareoppslag", C::Order),
        action("actiParkOrder", "Parkere", C::Order, false),
        action("actiNewPrice", "Ny pris", C::OrderItem, false),
        action("actiAbortOrder", "Avbryt salg", C::Order),
        action("actiDeleteItem", "Slett linje", C::OrderItem, false),
        action("actiBack", "Tilbake", C::OrderItem),
        action("actiOpenDrawer", "Åpne skuff", C::None),
        action("actiLineDiscount", "Rabatt", C::OrderItem, false),
        action("actiAmountDiscount", "Kronerabatt", C::Order),
        action("actiSelectCustomer", "Velg kunde...", C::Order),
        action("actiDepositReason", "Deponèr", C::OrderItem),
        action("actiChangeProductSlip", "Byttelapp", C::OrderItem),
        action("actiNiu", "Niu", C::Order, true, false),
        action("actiSelectVatRate", "Velg mva. sats", C::OrderItem),
        action("actiChangeQty", "Endre antall", C::OrderItem),
        action("actiDiscountCard", "Rabattkort", C::Order),
        action("actiPrintOrder", "Utskrift", C::OrderItem),
        action("actiTakeAway", "TakeAway", C::Order),
        action("actiOpprettBongFraLumoraOrdre", "Hent ordre", C::Order),
        action("actiOppgiTilleggsinfo", "Post- og tlf.nr.", C::Order),
        action("actiSagioAmountLimit", "Sagio grense", C::None),
        action("actiLogoff", "Logg av", C::None),
        action("actiDirectPayment1", "", C::None, false, false, 1),
        action("actiDirectPayment2", "", C::None, false, false, 0),
        action("actiStdPaymentMethod", "Std. betaling", C::Order),
        action("actiNewCostprice", "Ny kostpris", C::OrderItem, false, false),
        action("actiProductInfo", "Vare info", C::OrderItem),
        action("actiPricePerCurrency", "Pris i valuta", C::OrderItem),
        action("actiSubtotal", "Subtotal", C::Order),
        action("actiSubTotalRabatt", "Subtotal rabatt", C::Order),
        action("actiBetalLumoraOrdre", "Betal til konto", C::Order),
        action("actiTaxFree", "TaxFree", C::Order),
        action("actiShowStockItem", "Visningsvare", C::OrderItem),
        action("actiPrintCopy", "Kopi av bong...", C::None, true, false),
    };
    return table;
}

SalesActions::SalesActions()
    : rows_(SalesActionTable())
{
    // Maps each name to its position, actiFindItem to 0 and actiPayment to 1. Names must be
    // unique, as a repeated one would leave only the later row reachable. Indexing the non-const
    // list also detaches it from the shared table, which row() relies on because its const lookup
    // does not detach.
    for (int i = 0; i < rows_.size(); ++i)
        index_.insert(rows_[i].name, i);
}

// Use contains() first where a name may be missing. The reference is to the live row, so later
// setter calls show through it.
const SalesActionRow& SalesActions::operator[](const QString& name) const
{
    const auto found = index_.constFind(name);
    if (found == index_.constEnd())
        throw Exception(QStringLiteral("Ukjent handling %1").arg(name));
    return rows_[*found];
}

SalesActionRow& SalesActions::row(const QString& name)
{
    // Reuses the const lookup and its exception, then drops the const again for the setters.
    return const_cast<SalesActionRow&>(std::as_const(*this)[name]);
}

QStringList SalesActions::names() const
{
    // Walks the rows and not the hash, whose order is unspecified, so the names come in table
    // order.
    QStringList result;
    for (const SalesActionRow& r : rows_)
        result.append(r.name);
    return result;
}

// Only stores the flag, as the other setters do with their values; no widget is told, so whoever
// shows the action must read it again.
void SalesActions::setEnabled(const QString& name, bool on)
{
    row(name).enabled = on;
}

void SalesActions::setVisible(const QString& name, bool on)
{
    row(name).visible = on;
}

void SalesActions::setCaption(const QString& name, const QString& caption)
{
    row(name).caption = caption;
}

void SalesActions::setTag(const QString& name, int tag)
{
    row(name).tag = tag;
}
