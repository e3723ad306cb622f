/*
 * Decides which documents follow a completed sale and then prints them. The payment rows are
 * reduced to yes-or-no facts, make turns the facts into an ordered list, asking the clerk where
 * the mode says so, and run calls the printer registered for each entry. Building the list prints
 * nothing. run does not look at printerDisabled, which is left for the holder of the plan to act
 * on.
 */
#include "documents/SalePrintPlan.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"
#include "sales/PaymentSums.h"

void PrintPlanFacts::readPayments(db::MemTable& payments)
{
    // Tests the tender's total, not the presence of a row: a zero total reads as unused, a
    // negative one as used.
    auto paid = [&payments](qint64 Bf_Id) {
        return !PaymentSums::PaymentTotalByTender(payments, Bf_Id).isZero();
    };
    // A bank card, a chain card, a purse or a mobile payment needs no receipt; every other tender does.
    tenderNeedsReceipt = !PaymentSums::OnlyCardLikeTenders(payments);
    giftCardTender = paid(4) || paid(7);
    creditTypeTender = paid(6) || paid(12) || paid(9);
}

SalePrintPlan SalePrintPlan::make(const PrintPlanFacts& facts, Prompter& prompter)
{
    SalePrintPlan plan;
    // Leaves before the question below, so the clerk is not asked about a receipt that was not
    // saved.
    if (!facts.saved)
        return plan;
    if (facts.PrintReceiptMode == 2)
        plan.printerDisabled = true;
    else if (facts.PrintReceiptMode == 1)
        plan.printerDisabled = !prompter.confirm(QStringLiteral("Utskrift av kvittering"),
                                                 QStringLiteral("Skal kvittering skrives ?"));
    // The override beats both the mode and the clerk's answer: in mode 1 a "no" sets
    // printerDisabled, and a tender that needs a receipt clears it again.
    plan.OverridePrintReceiptMode = facts.OverridePrintReceiptMode || facts.tenderNeedsReceipt;
    if (plan.printerDisabled && plan.OverridePrintReceiptMode)
        plan.printerDisabled = false;

    auto add = [&plan](SaleDocument document, int copy = 0, bool shown = true) {
        plan.documents.append({document, copy, shown});
    };
    add(SaleDocument::Receipt);
    bool copyPrinted = false;
    if (facts.hasReturnLines && !facts.LumoraInternetOrderPaymentOnly) {
        if (facts.Or_Status == 0)
            add(SaleDocument::Copy);
        // Set even when Or_Status is not 0 and no copy was added, so a sale with return lines that
        // gets here has no gift card copy either.
        copyPrinted = true;
    }
    if (!copyPrinted && facts.giftCardTender)
        add(SaleDocument::Copy);
    // The two backup copies do not depend on copyPrinted or on each other: with both flags set,
    // two are added on top of an earlier copy.
    if (facts.pointBackup && facts.AdditionalCopyIfBankOffline)
        add(SaleDocument::Copy);
    if (facts.baxiBackup && facts.AdditionalCopyIfBankOffline)
        add(SaleDocument::Copy);
    if (facts.PackinglistFormat == 2) {
        for (int copy = 1; copy <= facts.PackinglistCopies; ++copy)
            add(SaleDocument::PackingSlipA4, copy, false);
    }
    if (!facts.PickListFormName.isEmpty())
        add(SaleDocument::PickListA4, 0, false);
    if (!facts.ReceiptFormName.isEmpty() && !facts.ReceiptA4CopyOnly)
        add(SaleDocument::ReceiptA4, 0, false);
    // Format 2 was planned above whatever the tender, and adds nothing here. With format 1 and two
    // copies, this appends PackingSlipA4 numbered 1 and 2.
    if (facts.Or_Status == 0 && facts.creditTypeTender && facts.PackinglistCopies > 0) {
        for (int copy = 1; copy <= facts.PackinglistCopies; ++copy) {
            if (facts.PackinglistFormat == 0)
                add(SaleDocument::HandOutReceipt, copy);
            else if (facts.PackinglistFormat == 1)
                add(SaleDocument::PackingSlipA4, copy);
        }
    }
    if (!facts.LumoraInternetOrderPaymentOnly)
        add(SaleDocument::ReturnReceipt);
    // These last three are planned for any saved sale; whether there is something to print is left
    // to their printers.
    add(SaleDocument::PayoutReceipt);
    add(SaleDocument::GiftCards);
    add(SaleDocument::ChangeProductSlips);
    return plan;
}

void SalePrintPlan::run(const QMap<SaleDocument, std::function<void(int copyNumber)>>& printers,
                        qint64 orderId, TLogger* log, Prompter& prompter) const
{
    for (const PlannedDocument& planned : documents) {
        // A kind without a registered printer yields an empty function and is skipped without a
        // log entry.
        const auto printer = printers.value(planned.document);
        if (!printer)
            continue;
        try {
            printer(planned.copyNumber);
        } catch (const std::exception& e) {
            QString logTemplate;
            switch (planned.document) {
            case SaleDocument::Receipt:
            case SaleDocument::Copy:
                logTemplate = QStringLiteral("PrintReceipt {OrderId}");
                break;
            case SaleDocument::PackingSlipA4:
            case SaleDocument::HandOutReceipt:
                logTemplate = QStringLiteral("PrintPakkseddelA4 {OrderId}");
                break;
            case SaleDocument::PickListA4:
                logTemplate = QStringLiteral("PrintPlukklisteA4 {OrderId}");
                break;
            case SaleDocument::ReceiptA4:
                logTemplate = QStringLiteral("PrintReceiptA4 {OrderId}");
                break;
            case SaleDocument::ReturnReceipt:
                logTemplate = QStringLiteral("PrintReturnReceipt {OrderId}");
                break;
            case SaleDocument::PayoutReceipt:
                logTemplate = QStringLiteral("PrintPayToCustomerReceipt {OrderId}");
                break;
            case SaleDocument::GiftCards:
                logTemplate = QStringLiteral("ProcessGavekort {OrderId}");
                break;
            case SaleDocument::ChangeProductSlips:
                logTemplate = QStringLiteral("PrintChangeProductSlips {OrderId}");
                break;
            }
            if (log)
                log->LogError(e, logTemplate, {TLogValue(orderId)});
            if (planned.showError) {
                // The program's own exceptions carry their text as a QString; for others what() is
                // read as UTF-8.
                const Exception* known = dynamic_cast<const Exception*>(&e);
                prompter.showMessage(known ? known->message() : QString::fromUtf8(e.what()),
                                     TMsgDlgType::mtError);
            }
        }
    }
}
