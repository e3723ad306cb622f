/*
 * Shows the receipt head's two Niu codes in a dialog and writes the answer back; a cancel returns
 * before the head is put in edit.
 */
#include "sales/NiuCodes.h"

#include "sales/Ordre.h"

void NiuCodes::actiNiuExecute()
{
    db::MemTable& head = ordre_.memOrdre;
    const QString qr = QStringLiteral("Or_Niu_CustomerQrCode");
    const QString coupon = QStringLiteral("Or_Niu_CouponCode");
    const std::optional<NiuCodeTexts> codes = dialog_.Execute({head.asString(qr), head.asString(coupon)});
    if (!codes)
        return;
    if (!head.editing())
        head.edit();
    head.setValue(qr, codes->CustomerQrCode);
    head.setValue(coupon, codes->CouponCode);
}
