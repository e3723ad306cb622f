/*
 * Collects one receipt and all that hangs under it into a single nested message: the order, its
 * lines and payments, and the children of each. Build fills the order's own fields from the
 * caller's row, and the add methods fetch the rest by number through the session. Numbers flow
 * downwards, from the parent object or the members, so a parent's fields must be filled before its
 * children are added. Lists are made even when empty, while single parts such as the discount
 * card, the payout and the Vipps, Klarna and Swish details stay unset without a row.
 */
#include "services/ShopOrderMessage.h"

#include "services/RowValue.h"

using namespace rowvalue;

namespace {

// The back office sets the cost price itself.
const Money unknownCostPrice = Money::fromUnits(-1);

} // namespace

// Only a reference to the session is kept, so it must outlive the builder. The till number is
// stored as given, blanks included.
TShopOrderMessage::TShopOrderMessage(db::Connection& session, int departmentId, QString cashPointId)
    : FSession(session)
    , FDepartmentId(departmentId)
    , FCashPointId(std::move(cashPointId))
{}

// The caller's selection must hold each OR_ column read here. Optional reads are used where a
// missing value should stay missing in the message, plain ones where the field has to hold
// something, such as the status or the customer number.
IapiShopOrderDto TShopOrderMessage::Build(const db::Rows& orders, int row) const
{
    IapiShopOrderDto order = TapiShopOrderDto::Create();
    TapiShopOrderDto& o = *order;
    // Set before the add methods run, as their queries select by order.Id. The lines and payments
    // also copy it, together with the department and till number below.
    o.Id = integer(orders, row, QStringLiteral("OR_ID"));
    o.DepartmentId = FDepartmentId;
    o.CashPointId = FCashPointId;
    o.CustomerId = integer(orders, row, QStringLiteral("OR_KU_ID"));
    o.OrderDate = dateTime(orders, row, QStringLiteral("OR_TIDSPUNKT"));
    o.OrderDateCompleted = dateTime(orders, row, QStringLiteral("OR_TIDSPUNKTFERDIG"));
    o.EmployeeId = text(orders, row, QStringLiteral("OR_AN_ID"));
    o.IsStocktaking = boolean(orders, row, QStringLiteral("OR_VARETELLING"));
    o.ProductOrderId = optionalInteger(orders, row, QStringLiteral("OR_LUMORA_OR_ID"));
    // More than a field of the message: addDiscountCard looks the card up by this value and does
    // nothing when it is unset.
    o.DiscountCardId = optionalText(orders, row, QStringLiteral("OR_RA_ID"));
    o.DiscountEmployeeId = optionalText(orders, row, QStringLiteral("OR_RABATT_AN_ID"));
    o.Requisition = optionalText(orders, row, QStringLiteral("OR_REKVISISJONSNUMMER"));
    o.RequisitionName = optionalText(orders, row, QStringLiteral("OR_REKVISISJONSNAVN"));
    o.RequisitionId = optionalInteger(orders, row, QStringLiteral("OR_REKV_ID"));
    o.PostalCode = optionalText(orders, row, QStringLiteral("OR_POSTNR"));
    o.Phone = optionalText(orders, row, QStringLiteral("OR_TELEFON"));
    o.Status = integer(orders, row, QStringLiteral("OR_STATUS"));
    o.NiuCustomerQrCode = optionalText(orders, row, QStringLiteral("OR_NIU_CUSTOMERQRCODE"));
    o.NiuCouponCode = optionalText(orders, row, QStringLiteral("OR_NIU_COUPONCODE"));
    o.StatisticsEmployeeId = optionalText(orders, row, QStringLiteral("OR_STATISTIKK_AN_ID"));
    o.BarCode = optionalText(orders, row, QStringLiteral("OR_EAN13"));
    o.SimpleLogonUsed = optionalBoolean(orders, row, QStringLiteral("OR_ENKEL_INNLOGGING"));

    // Costs five queries, three more for each line, six more for each payment and one for a
    // discount card. A receipt with three lines, one payment and no card takes 5 + 9 + 6 = 20.
    addLines(o);
    addPayments(o);
    addReturns(o);
    addReasons(o);
    addSignatures(o);
    addDiscountCard(o);
    return order;
}

void TShopOrderMessage::addLines(TapiShopOrderDto& order) const
{
    order.ShopOrderLineCollection.emplace();
    // The outer join keeps a line whose item is no longer in Vare; an inner join would drop it and
    // the message would lack part of the receipt. Such a line goes out with its ItemId but without
    // an ItemName.
    const db::Rows lines = FSession.query(
        QStringLiteral(
            "SELECT OL_ID, OL_OR_ID, OL_VA_ID, VA_NAVN, OL_ANTALL, OL_RABATT, OL_SALGSPRIS, OL_MVASATS, "
            "OL_SLETTET, OL_MERSALG, OL_STATUS, OL_KOSTPRIS, OL_LUMORA_OR_ID, OL_LUMORA_KU_ID, "
            "OL_VISNINGSVARE FROM Ordrelinje LEFT OUTER JOIN Vare ON OL_VA_ID = VA_ID "
            "WHERE OL_OR_ID = ? ORDER BY OL_ID"),
        {order.Id});
    for (int r = 0; r < lines.size(); ++r) {
        IapiShopOrderLineDto line = TapiShopOrderLineDto::Create();
        TapiShopOrderLineDto& l = *line;
        l.Id = integer(lines, r, QStringLiteral("OL_ID"));
        // On lines the department number is called CustomerId and the till number PosPointId. They
        // are copied from the order, so the two levels agree.
        l.CustomerId = order.DepartmentId;
        l.PosPointId = order.CashPointId;
        l.OrderId = order.Id;
        l.ItemId = text(lines, r, QStringLiteral("OL_VA_ID"));
        l.ItemName = optionalTrimmed(lines, r, QStringLiteral("VA_NAVN"));
        l.OrderCount = Quantity::fromSqlValue(lines.value(r, QStringLiteral("OL_ANTALL")));
        l.PriceIncVat = Money::fromSqlValue(lines.value(r, QStringLiteral("OL_SALGSPRIS")));
        l.Vat = Percent::fromSqlValue(lines.value(r, QStringLiteral("OL_MVASATS")));
        l.DiscountPercent = Percent::fromSqlValue(lines.value(r, QStringLiteral("OL_RABATT")));
        // The same -1 for each line, whatever OL_KOSTPRIS holds.
        l.Costprice = unknownCostPrice;
        // The query does not filter on OL_SLETTET, so deleted lines are sent too and are told from
        // the others by this flag alone. Whoever adds up the lines has to look at it.
        l.Deleted = boolean(lines, r, QStringLiteral("OL_SLETTET"));
        l.Upselling = boolean(lines, r, QStringLiteral("OL_MERSALG"));
        l.Status = optionalInteger(lines, r, QStringLiteral("OL_STATUS"));
        l.LumoraOrderId = optionalInteger(lines, r, QStringLiteral("OL_LUMORA_OR_ID"));
        l.LumoraCustomerId = optionalInteger(lines, r, QStringLiteral("OL_LUMORA_KU_ID"));
        l.ViewItem = boolean(lines, r, QStringLiteral("OL_VISNINGSVARE"));
        order.ShopOrderLineCollection->append(line);
        // The line is already in the list at this point. Filling it through l relies on the handle
        // in the list and l meaning the same object.
        addLineChildren(l);
    }
}

// Fills three separate lists for one line, its reasons, coupons and texts, each by a query on
// line.Id, which must therefore be set. The queries give no order, so the entries come as the
// database returns them.
void TShopOrderMessage::addLineChildren(TapiShopOrderLineDto& line) const
{
    line.ShopOrderLineReasonDtos.emplace();
    const db::Rows reasons = FSession.query(
        QStringLiteral("SELECT OLG_OL_ID, OLG_GR_ID FROM ORDRELINJEGRUNN WHERE OLG_OL_ID = ?"), {line.Id});
    for (int r = 0; r < reasons.size(); ++r) {
        IapiShopOrderLineReasonDto reason = TapiShopOrderLineReasonDto::Create();
        reason->OrderLineId = integer(reasons, r, QStringLiteral("OLG_OL_ID"));
        reason->ReasonId = integer(reasons, r, QStringLiteral("OLG_GR_ID"));
        reason->DepartmentId = FDepartmentId;
        reason->CashPointId = FCashPointId;
        line.ShopOrderLineReasonDtos->append(reason);
    }

    line.ShopOrderLineCouponDtos.emplace();
    const db::Rows coupons = FSession.query(
        QStringLiteral(
            "SELECT KOL_OL_ID, KOL_KUP_ID, KUP_PR_ID, KUP_AKTIVERT, KUP_OPPR_ANTALL, KUP_BRUKT_ANTALL, "
            "KUP_MERKET_BRUKT FROM KUPONG JOIN KUPONGORDRELINJE ON KUP_ID = KOL_KUP_ID "
            "WHERE KOL_OL_ID = ?"),
        {line.Id});
    for (int r = 0; r < coupons.size(); ++r) {
        IapiShopOrderLineCouponDto coupon = TapiShopOrderLineCouponDto::Create();
        coupon->OrderLineId = integer(coupons, r, QStringLiteral("KOL_OL_ID"));
        coupon->CouponId = text(coupons, r, QStringLiteral("KOL_KUP_ID"));
        coupon->ProductItemSaleId = integer(coupons, r, QStringLiteral("KUP_PR_ID"));
        // Passed on as the stored number and not turned into a yes or no, unlike the flags of the
        // line.
        coupon->Activated = integer(coupons, r, QStringLiteral("KUP_AKTIVERT"));
        coupon->InitialCount = integer(coupons, r, QStringLiteral("KUP_OPPR_ANTALL"));
        coupon->UseCount = integer(coupons, r, QStringLiteral("KUP_BRUKT_ANTALL"));
        // Stays unset while KUP_MERKET_BRUKT is NULL, so a coupon not marked as used is not given
        // a made-up time.
        coupon->UsedTimeStamp = optionalDateTime(coupons, r, QStringLiteral("KUP_MERKET_BRUKT"));
        coupon->DepartmentId = FDepartmentId;
        coupon->CashPointId = FCashPointId;
        line.ShopOrderLineCouponDtos->append(coupon);
    }

    line.ShopOrderLineTextDtos.emplace();
    const db::Rows texts = FSession.query(
        QStringLiteral("SELECT OLT_OL_ID, OLT_NAVN FROM ORDRELINJETEKST WHERE OLT_OL_ID = ?"), {line.Id});
    for (int r = 0; r < texts.size(); ++r) {
        IapiShopOrderLineTextDto lineText = TapiShopOrderLineTextDto::Create();
        lineText->OrderLineId = integer(texts, r, QStringLiteral("OLT_OL_ID"));
        lineText->Name = text(texts, r, QStringLiteral("OLT_NAVN"));
        lineText->DepartmentId = FDepartmentId;
        lineText->CashPointId = FCashPointId;
        line.ShopOrderLineTextDtos->append(lineText);
    }
}

// Builds one entry for each Betaling row in BT_ID order, so a receipt paid in two ways has two
// payments, each with children of its own.
void TShopOrderMessage::addPayments(TapiShopOrderDto& order) const
{
    order.ShopOrderPaymentCollection.emplace();
    const db::Rows payments = FSession.query(
        QStringLiteral("SELECT BT_ID, BT_BF_ID, BT_OR_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS, BT_INFO1, "
                       "BT_EKSTERNT_GAVEKORT_NR, BT_EKSTERNT_GAVEKORT_OPPR_BELOP FROM Betaling "
                       "WHERE BT_OR_ID = ? ORDER BY BT_ID"),
        {order.Id});
    for (int r = 0; r < payments.size(); ++r) {
        IapiShopOrderPaymentDto payment = TapiShopOrderPaymentDto::Create();
        TapiShopOrderPaymentDto& p = *payment;
        p.Id = integer(payments, r, QStringLiteral("BT_ID"));
        p.CustomerId = order.DepartmentId;
        p.PosPointId = order.CashPointId;
        p.OrderId = order.Id;
        p.PaymentOptionId = integer(payments, r, QStringLiteral("BT_BF_ID"));
        p.Amount = Money::fromSqlValue(payments.value(r, QStringLiteral("BT_BELOP")));
        // Blanks around the text are cut off, and a column of nothing but blanks is sent as a set,
        // empty text. Only NULL leaves the field unset; the gift card number is treated alike.
        p.Info1 = optionalTrimmed(payments, r, QStringLiteral("BT_INFO1"));
        p.ExternalGiftcardNumber = optionalTrimmed(payments, r, QStringLiteral("BT_EKSTERNT_GAVEKORT_NR"));
        p.ExternalGiftcardOriginalAmount =
            Money::nullableFromSqlValue(payments.value(r, QStringLiteral("BT_EKSTERNT_GAVEKORT_OPPR_BELOP")));
        if (!payments.isNull(r, QStringLiteral("BT_VU_KURS")))
            p.ExchangeRate = payments.value(r, QStringLiteral("BT_VU_KURS")).toDouble();
        order.ShopOrderPaymentCollection->append(payment);
        // Comes after the payment's own fields are set, because the bank rows copy its customer,
        // till and order numbers and all the queries below it use its Id.
        addPaymentChildren(p);
    }
}

// Reads six tables by the payment's number, one after another and whatever the payment option is.
// A kind of payment is recognised by its having a row, so a plain cash payment simply finds none
// and ends with empty lists and unset parts.
void TShopOrderMessage::addPaymentChildren(TapiShopOrderPaymentDto& payment) const
{
    payment.BankInfoCollection.emplace();
    const db::Rows bank = FSession.query(
        QStringLiteral(
            "SELECT BBI_ID, BBI_BT_ID, BBI_KO_ID, BBI_KORTDATA, BBI_TIDSSTEMPEL, BBI_LOJALITETSINFO, "
            "BBI_AVSTEM_SESJONSNUMMER, BBI_TRANID, BBI_AUTH FROM BETALINGBANKINFO "
            "WHERE BBI_BT_ID = ? ORDER BY BBI_ID"),
        {payment.Id});
    for (int r = 0; r < bank.size(); ++r) {
        IapiShopOrderPaymentBankInfoDto info = TapiShopOrderPaymentBankInfoDto::Create();
        info->Id = integer(bank, r, QStringLiteral("BBI_ID"));
        info->PaymentId = integer(bank, r, QStringLiteral("BBI_BT_ID"));
        info->CardIssuerId = integer(bank, r, QStringLiteral("BBI_KO_ID"));
        // Taken from the payment and not from the members, so a bank row names the same receipt
        // and till as the payment it belongs to.
        info->CustomerId = payment.CustomerId;
        info->PosPointId = payment.PosPointId;
        info->OrderId = payment.OrderId;
        info->CardData = optionalText(bank, r, QStringLiteral("BBI_KORTDATA"));
        info->Timestamp = optionalText(bank, r, QStringLiteral("BBI_TIDSSTEMPEL"));
        info->LoyaltyInfo = optionalText(bank, r, QStringLiteral("BBI_LOJALITETSINFO"));
        info->ReconcileSessionId = optionalText(bank, r, QStringLiteral("BBI_AVSTEM_SESJONSNUMMER"));
        info->TransactionId = optionalText(bank, r, QStringLiteral("BBI_TRANID"));
        info->Auth = optionalText(bank, r, QStringLiteral("BBI_AUTH"));
        payment.BankInfoCollection->append(info);
    }

    // With several rows for one payment, the last one is sent.
    const db::Rows vipps = FSession.query(
        QStringLiteral(
            "SELECT VIB_BT_ID, VIB_REFERANSE, VIB_ORDRENUMMER FROM VIPPSBETALING WHERE VIB_BT_ID = ?"),
        {payment.Id});
    for (int r = 0; r < vipps.size(); ++r) {
        payment.VippsPayment = TapiShopOrderVippsPaymentDto::Create();
        payment.VippsPayment->PaymentId = integer(vipps, r, QStringLiteral("VIB_BT_ID"));
        payment.VippsPayment->Reference = optionalText(vipps, r, QStringLiteral("VIB_REFERANSE"));
        payment.VippsPayment->OrderNumber = optionalText(vipps, r, QStringLiteral("VIB_ORDRENUMMER"));
    }
    // Handled like the Vipps rows: each row makes a new object that takes the place of the one
    // before, and with no row KlarnaPayment is not touched. The Swish rows below follow the same
    // pattern.
    const db::Rows klarna = FSession.query(
        QStringLiteral("SELECT KLB_BT_ID, KLB_ORDRENUMMER FROM KLARNABETALING WHERE KLB_BT_ID = ?"),
        {payment.Id});
    for (int r = 0; r < klarna.size(); ++r) {
        payment.KlarnaPayment = TapiShopOrderKlarnaPaymentDto::Create();
        payment.KlarnaPayment->PaymentId = integer(klarna, r, QStringLiteral("KLB_BT_ID"));
        payment.KlarnaPayment->KlarnaOrderId = optionalText(klarna, r, QStringLiteral("KLB_ORDRENUMMER"));
    }
    const db::Rows swish = FSession.query(
        QStringLiteral("SELECT SWB_BT_ID, SWB_ORDRENUMMER, SWB_BETALINGSREFERANSE FROM SWISHBETALING "
                       "WHERE SWB_BT_ID = ?"),
        {payment.Id});
    for (int r = 0; r < swish.size(); ++r) {
        payment.SwishPayment = TapiShopOrderSwishPaymentDto::Create();
        payment.SwishPayment->PaymentId = integer(swish, r, QStringLiteral("SWB_BT_ID"));
        payment.SwishPayment->OrderNumber = optionalText(swish, r, QStringLiteral("SWB_ORDRENUMMER"));
        payment.SwishPayment->Reference = optionalText(swish, r, QStringLiteral("SWB_BETALINGSREFERANSE"));
    }

    // Emplaced before the query, so a payment without signatures carries an empty list. The
    // settlement message differs here and leaves its signature list out.
    payment.ShopPaymentSignatureDtos.emplace();
    const db::Rows signatures = FSession.query(
        QStringLiteral("SELECT BTSI_BT_ID, BTSI_SI_ID, BTSI_SIT_ID, SI_BILDE FROM BETALINGSIGNATUR "
                       "JOIN SIGNATUR ON BTSI_SI_ID = SI_ID WHERE BTSI_BT_ID = ?"),
        {payment.Id});
    for (int r = 0; r < signatures.size(); ++r) {
        IapiShopPaymentSignatureDto s = TapiShopPaymentSignatureDto::Create();
        s->PaymentId = integer(signatures, r, QStringLiteral("BTSI_BT_ID"));
        s->SignatureId = integer(signatures, r, QStringLiteral("BTSI_SI_ID"));
        s->SignatureTypeId = integer(signatures, r, QStringLiteral("BTSI_SIT_ID"));
        s->DepartmentId = FDepartmentId;
        s->CashPointId = FCashPointId;
        // The picture came with the join, so the helper needs no query of its own. It is given the
        // id just read, which makes the link and the picture carry the same SignatureId.
        s->ShopSignature =
            signature(s->SignatureId, signatures.value(r, QStringLiteral("SI_BILDE")).toByteArray());
        payment.ShopPaymentSignatureDtos->append(s);
    }

    const db::Rows payouts = FSession.query(
        QStringLiteral("SELECT UB_BT_ID, UB_NAVN, UB_KONTO, UB_TELEFON, UB_EPOST, UB_ADRESSE, UB_STATUS "
                       "FROM UTBETALING WHERE UB_BT_ID = ?"),
        {payment.Id});
    // At most one payout is sent for a payment: only row 0 is read, and no object is made when
    // there is none.
    if (!payouts.isEmpty()) {
        IapiShopReimbursementDto payout = TapiShopReimbursementDto::Create();
        // The payout has no number of its own in the query; it goes by the number of its payment,
        // so payment 77 gives a payout with Id 77.
        payout->Id = integer(payouts, 0, QStringLiteral("UB_BT_ID"));
        payout->DepartmentId = FDepartmentId;
        payout->CashPointId = FCashPointId;
        payout->CustomerName = text(payouts, 0, QStringLiteral("UB_NAVN"));
        payout->AccountNumber = text(payouts, 0, QStringLiteral("UB_KONTO"));
        payout->PhoneNumber = optionalText(payouts, 0, QStringLiteral("UB_TELEFON"));
        payout->Email = optionalText(payouts, 0, QStringLiteral("UB_EPOST"));
        payout->Address = optionalText(payouts, 0, QStringLiteral("UB_ADRESSE"));
        // NULL leaves the status as Create made it, where a plain read would write 0 and make it
        // look like a stored status.
        if (!payouts.isNull(0, QStringLiteral("UB_STATUS")))
            payout->Status = integer(payouts, 0, QStringLiteral("UB_STATUS"));
        payment.ShopReimbursementDto = payout;
    }
}

// Links this receipt, which takes goods back, to the receipts they were sold on. There is one
// entry for each OrdreRetur row, so a return can point to several sales.
void TShopOrderMessage::addReturns(TapiShopOrderDto& order) const
{
    order.ShopOrderReturnCollection.emplace();
    const db::Rows returns = FSession.query(
        QStringLiteral("SELECT ORE_ID, ORE_OR_ID, ORE_RETUR_OR_ID, ORE_RETUR_AVDNR, ORE_RETUR_KASSENR "
                       "FROM OrdreRetur WHERE ORE_OR_ID = ? ORDER BY ORE_ID"),
        {order.Id});
    for (int r = 0; r < returns.size(); ++r) {
        IapiShopOrderReturnDto ret = TapiShopOrderReturnDto::Create();
        ret->Id = integer(returns, r, QStringLiteral("ORE_ID"));
        // ReturnOrderId is the receipt being sent and OriginalOrderId the earlier one. If receipt
        // 5120 takes back goods sold on 4980, the entry holds 5120 here and 4980 below; swapped,
        // the link would run backwards.
        ret->ReturnOrderId = integer(returns, r, QStringLiteral("ORE_OR_ID"));
        ret->ReturnDepartmentId = FDepartmentId;
        // The one place in this builder where the till number is trimmed: "3 " goes out as "3"
        // here, but with its blank elsewhere in the message.
        ret->ReturnCashPointId = FCashPointId.trimmed();
        ret->OriginalOrderId = integer(returns, r, QStringLiteral("ORE_RETUR_OR_ID"));
        // The sale may have been made at another till or department, so both come from the row and
        // not from the members.
        ret->OriginalDepartmentNumber = text(returns, r, QStringLiteral("ORE_RETUR_AVDNR"));
        ret->OriginalCashPointId = text(returns, r, QStringLiteral("ORE_RETUR_KASSENR"));
        order.ShopOrderReturnCollection->append(ret);
    }
}

void TShopOrderMessage::addReasons(TapiShopOrderDto& order) const
{
    order.ShopOrderReasonDtos.emplace();
    const db::Rows reasons = FSession.query(
        QStringLiteral("SELECT OG_OR_ID, OG_GR_ID FROM ORDREGRUNN WHERE OG_OR_ID = ?"), {order.Id});
    for (int r = 0; r < reasons.size(); ++r) {
        IapiShopOrderReasonDto reason = TapiShopOrderReasonDto::Create();
        reason->OrderId = integer(reasons, r, QStringLiteral("OG_OR_ID"));
        // Id is the number of the reason, not of the row, and two receipts with the same reason
        // send the same Id. On the lines the matching field is called ReasonId.
        reason->Id = integer(reasons, r, QStringLiteral("OG_GR_ID"));
        reason->DepartmentId = FDepartmentId;
        reason->CashPointId = FCashPointId;
        order.ShopOrderReasonDtos->append(reason);
    }
}

void TShopOrderMessage::addSignatures(TapiShopOrderDto& order) const
{
    order.ShopOrderSignatureDtos.emplace();
    // A link without its SIGNATUR row is dropped by the inner join, so each entry that is sent has
    // a picture record behind it.
    const db::Rows signatures = FSession.query(
        QStringLiteral("SELECT ORSI_OR_ID, ORSI_SI_ID, ORSI_SIT_ID, SI_BILDE FROM ORDRESIGNATUR "
                       "JOIN SIGNATUR ON ORSI_SI_ID = SI_ID WHERE ORSI_OR_ID = ?"),
        {order.Id});
    for (int r = 0; r < signatures.size(); ++r) {
        IapiShopOrderSignatureDto s = TapiShopOrderSignatureDto::Create();
        s->OrderId = integer(signatures, r, QStringLiteral("ORSI_OR_ID"));
        s->SignatureId = integer(signatures, r, QStringLiteral("ORSI_SI_ID"));
        s->SignatureTypeId = integer(signatures, r, QStringLiteral("ORSI_SIT_ID"));
        s->DepartmentId = FDepartmentId;
        s->CashPointId = FCashPointId;
        s->ShopSignature =
            signature(s->SignatureId, signatures.value(r, QStringLiteral("SI_BILDE")).toByteArray());
        order.ShopOrderSignatureDtos->append(s);
    }
}

// Adds the card's details beside the DiscountCardId that Build has already set. They are read when
// the message is built, so a card changed since the sale is sent as it stands now.
void TShopOrderMessage::addDiscountCard(TapiShopOrderDto& order) const
{
    if (!order.DiscountCardId.HasValue())
        return;
    const db::Rows cards = FSession.query(
        QStringLiteral("SELECT RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS, "
                       "RA_BRUK_BACKOFFICE_REGLER FROM Rabattkort WHERE RA_ID = ?"),
        {order.DiscountCardId.Value()});
    // A card number that Rabattkort does not know is no error: the message keeps the number and
    // goes out without the details.
    if (cards.isEmpty())
        return;
    IapiPosDiscountCardDto card = TapiPosDiscountCardDto::Create();
    card->Id = text(cards, 0, QStringLiteral("RA_ID"));
    card->Name = text(cards, 0, QStringLiteral("RA_NAVN"));
    card->ValidThrough = optionalDateTime(cards, 0, QStringLiteral("RA_GYLDIGTIL"));
    card->Discount = Percent::fromSqlValue(cards.value(0, QStringLiteral("RA_RABATT")));
    // This and the next flag are sent as stored numbers, with NULL as 0. Only UseBackOfficeRules
    // is optional, so there a missing choice stays apart from a no.
    card->Active = integer(cards, 0, QStringLiteral("RA_AKTIV"));
    card->OnlyOnRetailPrice = integer(cards, 0, QStringLiteral("RA_KUNPAAORDPRIS"));
    card->UseBackOfficeRules = optionalBoolean(cards, 0, QStringLiteral("RA_BRUK_BACKOFFICE_REGLER"));
    order.PosDiscountCardDto = card;
}

// Shared by the receipt's and the payments' signatures, so that both carry pictures in the same
// form. It only wraps what the caller has read; a NULL picture arrives as empty content and is
// still sent.
IapiShopSignatureDto TShopOrderMessage::signature(int signatureId, const QByteArray& content) const
{
    IapiShopSignatureDto s = TapiShopSignatureDto::Create();
    s->DepartmentId = FDepartmentId;
    s->CashPointId = FCashPointId;
    s->SignatureId = signatureId;
    s->SignatureContent = content;
    return s;
}
