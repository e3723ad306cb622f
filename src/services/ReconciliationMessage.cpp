/*
 * Turns one settlement row into a complete message by filling its own fields first and then
 * running a query for each kind of child record, keyed on the settlement's number. Build is the
 * way in: it sets Id and hands the message by reference to the add methods, each of which appends
 * its rows to a list of its own. Goods receipts and purchase orders go one level deeper, with a
 * further query for the lines of each. Department and till number come from the members, not from
 * the database, and are copied onto the child records. Nothing is written to the database here.
 */
#include "services/ReconciliationMessage.h"

#include "services/RowValue.h"

using namespace rowvalue;

// The session and the clock are kept as references, so both must outlive this object. The
// department and the till number are kept by value and stay the same for each message it builds.
TReconciliationMessage::TReconciliationMessage(db::Connection& session, int departmentId, QString cashPointId,
                                               const Clock& clock)
    : FSession(session)
    , FDepartmentId(departmentId)
    , FCashPointId(std::move(cashPointId))
    , FClock(clock)
{}

// The columns read here must be among those of the caller's selection;
// TReconciliationUpload::Selection names each of them. The message is handed to the caller and no
// part of it is kept in a member, so one builder can serve several rows.
IapiShopReconciliationDto TReconciliationMessage::Build(const db::Rows& settlements, int row) const
{
    IapiShopReconciliationDto settlement = TapiShopReconciliationDto::Create();
    TapiShopReconciliationDto& s = *settlement;
    // Must be set before the add methods run: they pass settlement.Id as the parameter of their
    // queries, so with a later assignment they would look up another number.
    s.Id = integer(settlements, row, QStringLiteral("OP_ID"));
    s.DepartmentId = FDepartmentId;
    s.CashPointId = FCashPointId;
    s.EmployeeId = text(settlements, row, QStringLiteral("OP_AN_ID"));
    s.TypeOfReconciliation = text(settlements, row, QStringLiteral("OP_TYPE"));
    s.StartTime = dateTime(settlements, row, QStringLiteral("OP_TIDSPUNKT"));
    // The back office takes the settlement's own time as its end; the finishing time is its collection.
    s.EndTime = s.StartTime;
    // The moment of building, read from the clock passed in. A settlement that is built again in a
    // later pass therefore gets a new time.
    s.SynchronizedDate = FClock.now();
    // Two columns decide this field: OP_OPPDATERTTIDSPUNKT only opens the way, and the value comes
    // from OP_TIDSPUNKTFERDIG. With the first NULL the field is not set even if a finishing time
    // is stored; with only the second NULL it ends up unset as well. Stored times of 18:05 and
    // 18:20, in that order, give 18:20.
    if (!settlements.isNull(row, QStringLiteral("OP_OPPDATERTTIDSPUNKT")))
        s.CollectedByLumoraTime = optionalDateTime(settlements, row, QStringLiteral("OP_TIDSPUNKTFERDIG"));
    // An optional read keeps unknown apart from nothing: a NULL customer count leaves the field
    // unset, while a stored 0 is sent as 0.
    s.CustomerCount = optionalInteger(settlements, row, QStringLiteral("OP_ANTKUNDERINNOM"));
    s.Comment = optionalText(settlements, row, QStringLiteral("OP_KOMMENTAR"));
    s.CashBagId = optionalText(settlements, row, QStringLiteral("OP_NATTSAFE_INNKASTNR"));

    // Ten queries run from here, plus one for each goods receipt and each purchase order: two
    // goods receipts and one order make 10 + 2 + 1 = 13. The calls read only settlement.Id and not
    // each other's lists, so a new one can go anywhere after the Id is set.
    addReceipts(s);
    addPayments(s);
    addCountLines(s);
    addJournal(s);
    addExtraEmployees(s);
    addSignatures(s);
    addAttachments(s);
    addGoodsReceipts(s);
    addPurchaseOrders(s);
    addCashWithdrawals(s);
    return settlement;
}

// Sends only what identifies each receipt, its number with department and till. The content of a
// receipt is built separately, by TShopOrderMessage.
void TReconciliationMessage::addReceipts(TapiShopReconciliationDto& settlement) const
{
    // The list is made before the rows are looked at, because the appends below go through it and
    // because a settlement without receipts must still carry an empty list.
    settlement.OrderIdList.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT OR_ID FROM Ordre WHERE OR_OP_ID = ? ORDER BY OR_ID"), {settlement.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopOrderIdDto receipt = TapiShopOrderIdDto::Create();
        receipt->Id = integer(rows, r, QStringLiteral("OR_ID"));
        receipt->DepartmentId = FDepartmentId;
        receipt->CashPointId = FCashPointId;
        settlement.OrderIdList->append(receipt);
    }
}

void TReconciliationMessage::addPayments(TapiShopReconciliationDto& settlement) const
{
    settlement.ReconciliationPayments.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT OB_BF_ID, OB_BELOP, OB_OPPTALT FROM OppgjorBetaling WHERE OB_OP_ID = ? "
                       "ORDER BY OB_BF_ID"),
        {settlement.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopReconciliationPaymentDto payment = TapiShopReconciliationPaymentDto::Create();
        // The payment takes the settlement's number as its Id, as the query reads no number of the
        // row's own; PaymentOptionId is what tells the entries apart. Settlement 812 with options
        // 1 and 3 gives two payments that both have Id 812.
        payment->Id = settlement.Id;
        payment->DepartmentId = FDepartmentId;
        payment->CashPointId = FCashPointId;
        payment->PaymentOptionId = integer(rows, r, QStringLiteral("OB_BF_ID"));
        // Both sums are plain reads, so a NULL column goes out as Money's empty value instead of
        // being left out of the message.
        payment->Amount = money(rows, r, QStringLiteral("OB_BELOP"));
        payment->AmountCounted = money(rows, r, QStringLiteral("OB_OPPTALT"));
        settlement.ReconciliationPayments->append(payment);
    }
}

void TReconciliationMessage::addCountLines(TapiShopReconciliationDto& settlement) const
{
    settlement.ReconciliationLines.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT OPL_ID, OPL_OP_ID, OPL_PE_ID, OPL_VEKSLEPENGER, OPL_OPPTALT, OPL_FAKTISK "
                       "FROM OppgjorLinje WHERE OPL_OP_ID = ? ORDER BY OPL_ID"),
        {settlement.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopReconciliationLineDto line = TapiShopReconciliationLineDto::Create();
        line->Id = integer(rows, r, QStringLiteral("OPL_ID"));
        line->DepartmentId = FDepartmentId;
        line->CashPointId = FCashPointId;
        line->ReconciliationId = settlement.Id;
        line->MonetaryUnitId = integer(rows, r, QStringLiteral("OPL_PE_ID"));
        // These three figures are read as Quantity, not Money, although the fields are called
        // amounts, so they follow that type's conversion from the database.
        line->ChangeAmount = quantity(rows, r, QStringLiteral("OPL_VEKSLEPENGER"));
        line->CountedAmount = quantity(rows, r, QStringLiteral("OPL_OPPTALT"));
        line->ActualAmount = quantity(rows, r, QStringLiteral("OPL_FAKTISK"));
        settlement.ReconciliationLines->append(line);
    }
}

void TReconciliationMessage::addJournal(TapiShopReconciliationDto& settlement) const
{
    settlement.ShopLogDtos.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT LO_ID, LO_AN_ID, LO_LT_ID, LO_OP_ID, LO_TIDSPUNKT, LO_MERKNADER FROM Logg "
                       "WHERE LO_OP_ID = ? ORDER BY LO_ID"),
        {settlement.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopLogDto event = TapiShopLogDto::Create();
        event->Id = integer(rows, r, QStringLiteral("LO_ID"));
        event->DepartmentId = FDepartmentId;
        event->CashPointId = FCashPointId;
        event->EmployeeId = text(rows, r, QStringLiteral("LO_AN_ID"));
        event->LogTypeId = integer(rows, r, QStringLiteral("LO_LT_ID"));
        // Has a value for each row found, although the field is optional: the query compares
        // LO_OP_ID with the settlement's number, and NULL never equals anything in SQL. Events
        // that are not tied to a settlement are therefore not picked up here.
        event->ReconciliationId = optionalInteger(rows, r, QStringLiteral("LO_OP_ID"));
        event->Date = dateTime(rows, r, QStringLiteral("LO_TIDSPUNKT"));
        event->Remarks = optionalText(rows, r, QStringLiteral("LO_MERKNADER"));
        settlement.ShopLogDtos->append(event);
    }
}

void TReconciliationMessage::addExtraEmployees(TapiShopReconciliationDto& settlement) const
{
    settlement.ShopExtraEmployeeReconciliationDtos.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT EAO_ID, EAO_AN_ID, EAO_OP_ID, EAO_UTLEVAV_AN_ID, EAO_NAVN, EAO_TIDSPUNKT "
                       "FROM EKSTRAANSATTOPPGJOR WHERE EAO_OP_ID = ? ORDER BY EAO_ID"),
        {settlement.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopExtraEmployeeReconciliationDto extra = TapiShopExtraEmployeeReconciliationDto::Create();
        extra->Id = integer(rows, r, QStringLiteral("EAO_ID"));
        extra->DepartmentId = FDepartmentId;
        extra->CashPointId = FCashPointId;
        extra->EmployeeId = text(rows, r, QStringLiteral("EAO_AN_ID"));
        extra->ReconciliationId = optionalInteger(rows, r, QStringLiteral("EAO_OP_ID"));
        // The one optional text of this record: NULL leaves the issuing employee unset, while a
        // NULL in the employee or name column is sent as an empty text.
        extra->IssuingEmployeeId = optionalText(rows, r, QStringLiteral("EAO_UTLEVAV_AN_ID"));
        extra->Name = text(rows, r, QStringLiteral("EAO_NAVN"));
        extra->Date = dateTime(rows, r, QStringLiteral("EAO_TIDSPUNKT"));
        settlement.ShopExtraEmployeeReconciliationDtos->append(extra);
    }
}

void TReconciliationMessage::addSignatures(TapiShopReconciliationDto& settlement) const
{
    // The inner join pairs each link with its picture. A link without a matching SIGNATUR row
    // yields nothing, and if that holds for all of a settlement's links, it counts as having no
    // signatures.
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT OPSI_OP_ID, OPSI_SI_ID, OPSI_SIT_ID, SI_BILDE FROM OPPGJORSIGNATUR "
                       "JOIN SIGNATUR ON OPSI_SI_ID = SI_ID WHERE OPSI_OP_ID = ? ORDER BY OPSI_SI_ID"),
        {settlement.Id});
    // The return has to come before the list is made, since an emplaced list counts as present
    // even when nothing is appended to it.
    if (rows.isEmpty())
        return;
    settlement.ShopReconciliationSignatureDtos.emplace();
    for (int r = 0; r < rows.size(); ++r) {
        // One row becomes two nested objects: the outer one ties the signature and its type to the
        // settlement, the inner one carries the picture, and both hold the same SignatureId. The
        // trailing underscore is needed because signed is a C++ keyword.
        IapiShopReconciliationSignatureDto signed_ = TapiShopReconciliationSignatureDto::Create();
        signed_->ReconciliationId = integer(rows, r, QStringLiteral("OPSI_OP_ID"));
        signed_->DepartmentId = FDepartmentId;
        signed_->CashPointId = FCashPointId;
        signed_->SignatureId = integer(rows, r, QStringLiteral("OPSI_SI_ID"));
        signed_->SignatureTypeId = integer(rows, r, QStringLiteral("OPSI_SIT_ID"));
        IapiShopSignatureDto signature = TapiShopSignatureDto::Create();
        signature->DepartmentId = FDepartmentId;
        signature->CashPointId = FCashPointId;
        signature->SignatureId = signed_->SignatureId;
        signature->SignatureContent = rows.value(r, QStringLiteral("SI_BILDE")).toByteArray();
        signed_->ShopSignature = signature;
        settlement.ShopReconciliationSignatureDtos->append(signed_);
    }
}

void TReconciliationMessage::addAttachments(TapiShopReconciliationDto& settlement) const
{
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT VLG_ID, VLG_OP_ID, VLG_FILNAVN, VLG_INNHOLD FROM VEDLEGG WHERE VLG_OP_ID = ? "
                       "ORDER BY VLG_ID"),
        {settlement.Id});
    // As with the signatures, leaving before the emplace is what keeps the list out of the
    // message.
    if (rows.isEmpty())
        return;
    settlement.ShopAttachmentDtos.emplace();
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopAttachmentDto attachment = TapiShopAttachmentDto::Create();
        attachment->Id = integer(rows, r, QStringLiteral("VLG_ID"));
        attachment->ReconciliationId = integer(rows, r, QStringLiteral("VLG_OP_ID"));
        attachment->DepartmentId = FDepartmentId;
        attachment->CashPointId = FCashPointId;
        attachment->Filename = text(rows, r, QStringLiteral("VLG_FILNAVN"));
        attachment->Content = optionalText(rows, r, QStringLiteral("VLG_INNHOLD"));
        settlement.ShopAttachmentDtos->append(attachment);
    }
}

void TReconciliationMessage::addGoodsReceipts(TapiShopReconciliationDto& settlement) const
{
    settlement.ShopGoodsReceiptDtos.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral(
            "SELECT VM_ID, VM_AN_ID, VM_TIDSPUNKT, VM_REFERANSE, VM_OP_ID, VM_STATUS FROM VAREMOTTAK "
            "WHERE VM_OP_ID = ? ORDER BY VM_ID"),
        {settlement.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopGoodsReceiptDto receipt = TapiShopGoodsReceiptDto::Create();
        receipt->Id = integer(rows, r, QStringLiteral("VM_ID"));
        receipt->EmployeeId = text(rows, r, QStringLiteral("VM_AN_ID"));
        receipt->ReconciliationId = integer(rows, r, QStringLiteral("VM_OP_ID"));
        receipt->DepartmentId = FDepartmentId;
        receipt->CashPointId = FCashPointId;
        receipt->Date = dateTime(rows, r, QStringLiteral("VM_TIDSPUNKT"));
        receipt->Reference = text(rows, r, QStringLiteral("VM_REFERANSE"));
        receipt->Status = optionalInteger(rows, r, QStringLiteral("VM_STATUS"));
        // Called only once the receipt's own fields are filled, because the line method queries by
        // the receipt's Id and copies its settlement, department and till numbers. Moved up, it
        // would copy fields not yet set.
        addGoodsReceiptLines(*receipt);
        settlement.ShopGoodsReceiptDtos->append(receipt);
    }
}

// Works on one goods receipt and reads nothing from the settlement itself, so what the lines say
// about their origin is exactly what the receipt says. A receipt without lines gets an empty list.
void TReconciliationMessage::addGoodsReceiptLines(TapiShopGoodsReceiptDto& receipt) const
{
    receipt.ShopGoodsReceiptLineDtos.emplace();
    const db::Rows rows =
        FSession.query(QStringLiteral("SELECT VML_ID, VML_VA_ID, VML_ANTALL, VML_PRIS, VML_PAKKSEDDEL_ANTALL "
                                      "FROM VAREMOTTAKLINJE WHERE VML_VM_ID = ? ORDER BY VML_ID"),
                       {receipt.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopGoodsReceiptLineDto line = TapiShopGoodsReceiptLineDto::Create();
        line->Id = integer(rows, r, QStringLiteral("VML_ID"));
        line->ShopGoodsReceiptId = receipt.Id;
        line->ReconciliationId = receipt.ReconciliationId;
        line->DepartmentId = receipt.DepartmentId;
        line->CashPointId = receipt.CashPointId;
        // Product, count, price and packing list count are all optional here. A line where they
        // are NULL is still sent, with those fields unset and its place in the VML_ID order kept.
        line->ProductItemId = optionalText(rows, r, QStringLiteral("VML_VA_ID"));
        line->Amount = optionalQuantity(rows, r, QStringLiteral("VML_ANTALL"));
        line->Price = optionalMoney(rows, r, QStringLiteral("VML_PRIS"));
        line->PackListAmount = optionalQuantity(rows, r, QStringLiteral("VML_PAKKSEDDEL_ANTALL"));
        receipt.ShopGoodsReceiptLineDtos->append(line);
    }
}

void TReconciliationMessage::addPurchaseOrders(TapiShopReconciliationDto& settlement) const
{
    settlement.ShopPurchaseOrderDtos.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT VB_ID, VB_AN_ID, VB_OP_ID, VB_TIDSPUNKT, VB_REFERANSE, VB_STATUS "
                       "FROM VAREBESTILLING WHERE VB_OP_ID = ? ORDER BY VB_ID"),
        {settlement.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopPurchaseOrderDto order = TapiShopPurchaseOrderDto::Create();
        order->Id = integer(rows, r, QStringLiteral("VB_ID"));
        order->DepartmentId = FDepartmentId;
        order->CashPointId = FCashPointId;
        order->ReconciliationId = integer(rows, r, QStringLiteral("VB_OP_ID"));
        order->EmployeeId = text(rows, r, QStringLiteral("VB_AN_ID"));
        order->Date = dateTime(rows, r, QStringLiteral("VB_TIDSPUNKT"));
        order->Reference = text(rows, r, QStringLiteral("VB_REFERANSE"));
        order->Status = optionalInteger(rows, r, QStringLiteral("VB_STATUS"));
        // Needs order->Id, which the line query uses and the lines repeat, so it must stay below
        // that assignment.
        addPurchaseOrderLines(*order);
        settlement.ShopPurchaseOrderDtos->append(order);
    }
}

// Unlike the goods receipt lines, these take department and till from the members and carry no
// settlement number; they lead to the settlement only through their order.
void TReconciliationMessage::addPurchaseOrderLines(TapiShopPurchaseOrderDto& order) const
{
    order.ShopPurchaseOrderLineDtos.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral("SELECT VBL_ID, VBL_VA_ID, VBL_ANTALL FROM VAREBESTILLINGLINJE WHERE VBL_VB_ID = ? "
                       "ORDER BY VBL_ID"),
        {order.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiShopPurchaseOrderLineDto line = TapiShopPurchaseOrderLineDto::Create();
        line->Id = integer(rows, r, QStringLiteral("VBL_ID"));
        line->DepartmentId = FDepartmentId;
        line->CashPointId = FCashPointId;
        line->ShopPurchaseOrderId = order.Id;
        line->ProductItemId = optionalText(rows, r, QStringLiteral("VBL_VA_ID"));
        line->Amount = optionalQuantity(rows, r, QStringLiteral("VBL_ANTALL"));
        order.ShopPurchaseOrderLineDtos->append(line);
    }
}

void TReconciliationMessage::addCashWithdrawals(TapiShopReconciliationDto& settlement) const
{
    settlement.PosCashWitdrawalDtos.emplace();
    const db::Rows rows = FSession.query(
        QStringLiteral(
            "SELECT KAU_ID, KAU_AN_ID, KAU_TIDSPUNKT, KAU_BELOP FROM KASSEUTTAK WHERE KAU_OP_ID = ? "
            "ORDER BY KAU_ID"),
        {settlement.Id});
    for (int r = 0; r < rows.size(); ++r) {
        IapiPosCashWithdrawalDto withdrawal = TapiPosCashWithdrawalDto::Create();
        withdrawal->Id = integer(rows, r, QStringLiteral("KAU_ID"));
        // The department number goes into InternalCustomerId here, the same value that the other
        // child records hold as DepartmentId. No settlement number is set on a withdrawal, so only
        // its place in this list ties it to the settlement.
        withdrawal->InternalCustomerId = FDepartmentId;
        withdrawal->CashPointId = FCashPointId;
        withdrawal->EmployeeId = text(rows, r, QStringLiteral("KAU_AN_ID"));
        withdrawal->OrderDate = dateTime(rows, r, QStringLiteral("KAU_TIDSPUNKT"));
        withdrawal->Amount = money(rows, r, QStringLiteral("KAU_BELOP"));
        settlement.PosCashWitdrawalDtos->append(withdrawal);
    }
}
