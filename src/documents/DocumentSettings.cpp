/*
 * Reads the document settings from the ini file into one plain struct, giving each a default for
 * when its key is absent. The struct is filled anew on each call and nothing is written back.
 */
#include "documents/SaleDocumentContext.h"

#include "frame/config/IniAccess.h"

DocumentSettings DocumentSettings::read(const IniAccess& ini)
{
    const QString general = QStringLiteral("General");
    DocumentSettings s;
    // The hand-out documents know the layouts 0, 1 and 2; with another value their delivery slip
    // prints no product lines.
    s.ReceiptLayout = ini.ReadInteger(general, QStringLiteral("ReceiptLayout"), 0);
    s.DisplayDiscountOnReceipt = ini.ReadBool(general, QStringLiteral("DisplayDiscountOnReceipt"), false);
    s.DisplayRetailPriceOnReceipt =
        ini.ReadBool(general, QStringLiteral("DisplayRetailPriceOnReceipt"), false);
    s.PrintBalanceOnReceipt = ini.ReadBool(general, QStringLiteral("PrintBalanceOnReceipt"), false);
    // The ini key lacks the "Do" of the field name, so searching for the field name will not find
    // it in the file.
    s.DoDisplayTotalInOtherCurrencies =
        ini.ReadBool(general, QStringLiteral("DisplayTotalInOtherCurrencies"), true);
    s.AliasNameOnReceipt = ini.ReadString(general, QStringLiteral("AliasNameOnReceipt"), {});
    s.UseEncoding = ini.ReadBool(QStringLiteral("Printer"), QStringLiteral("UseEncoding"), true);
    s.StripUnprintableCharacters =
        ini.ReadBool(QStringLiteral("BankTerminal"), QStringLiteral("StripUnprintableCharacters"), false);
    s.TrimReceipt = ini.ReadBool(QStringLiteral("BankTerminal"), QStringLiteral("TrimReceipt"), false);
    s.SignaturePadEnabled = ini.ReadBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), false);
    s.PrintReceiptNoAsBarCode = ini.ReadBool(general, QStringLiteral("PrintReceiptNoAsBarCode"), false);
    // The default of 0 means no delivery lists are printed until the key is set, whereas exchange
    // slips default to one copy.
    s.DeliveryListCopies = ini.ReadInteger(general, QStringLiteral("DeliveryListCopies"), 0);
    s.ChangeProductSlipCopies = ini.ReadInteger(general, QStringLiteral("ChangeProductSlipCopies"), 1);
    s.EnableAutomaticReimbursement =
        ini.ReadBool(general, QStringLiteral("EnableAutomaticReimbursement"), false);
    s.SignaturePrintWidth =
        ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("SignaturePrintWidth"), 0);
    return s;
}
