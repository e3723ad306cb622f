#pragma once

#include <QString>

// The words a goods receipt's reference holds for its kinds, and the receipt against a new order.
namespace GoodsReceiptKinds {

inline QString InternalConsume()
{
    return QStringLiteral("internforbruk");
}
inline QString DestroyedProduct()
{
    return QStringLiteral("Kassert vare");
}
inline QString TakenBack()
{
    return QStringLiteral("Tatt inn igjen");
}
inline QString NewOrder()
{
    return QStringLiteral("Ny ordre");
}

} // namespace GoodsReceiptKinds
