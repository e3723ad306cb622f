/*
 * Captures a signature on the pad, saves it and links it to the record it belongs to. The
 * configuration and the signature type are checked before the pad is asked for, so a till without
 * signatures never touches it. Errors derived from std::exception end up in the text log instead
 * of reaching the caller, who learns the outcome from the returned id.
 */
#include "frame/fiscalsetup/SignatureCapture.h"

#include "frame/config/IniAccess.h"
#include "frame/data/MainDataModule.h"
#include "frame/fiscalsetup/SignaturePad.h"
#include "frame/log/TextLog.h"

#include <QFileInfo>

SignatureCapture::SignatureCapture(const IniAccess& configuration, SignaturePadProperty& pad,
                                   std::function<TdmMainForm&()> dataModule, TextLog& textLog)
    : configuration_(configuration)
    , pad_(pad)
    , dataModule_(std::move(dataModule))
    , textLog_(textLog)
{}

// Returns -1 when signing is disabled, the type is inactive, no file came from the pad or an error
// struck before the signature was saved. With SaveToTable false the signature is saved but not
// linked, and the caller gets the id to link it later.
qint64 SignatureCapture::GetAndSaveAndLinkSignature(TSignatureType SignatureType, qint64 ForeignKey,
                                                    const QString& ATitle, bool SaveToTable)
{
    qint64 signatureId = -1;
    try {
        if (!configuration_.ReadBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), false))
            return signatureId;
        // The data module is fetched anew for each capture, and only once the pad is known to be
        // enabled.
        TdmMainForm& dataModule = dataModule_();
        if (!dataModule.IsSignatureTypeActive(SignatureType))
            return signatureId;

        ISignaturePad& pad = pad_.SignaturePad();
        QString fileName;
        pad.GetDigitalSignature(SignatureType, Prompt(SignatureType), fileName);
        // The pad reports its result through fileName; an empty name or a file that does not exist
        // leaves the id at -1, and then nothing is linked.
        if (!fileName.isEmpty() && QFileInfo::exists(fileName))
            signatureId = pad.SaveDigitalSignature(fileName);

        if (signatureId != -1 && SaveToTable)
            SignatureLinks(dataModule.adoMain()).Link(SignatureType, ForeignKey, ATitle, signatureId);
    } catch (const std::exception& error) {
        // If the linking fails, signatureId already holds the saved signature, so an id other than
        // -1 does not prove that a link exists.
        textLog_.AddToLogFile(
            QStringLiteral("Feil oppstod i \"function TfrmMain.GetAndSaveAndLinkSignature\" (%1)")
                .arg(QString::fromUtf8(error.what())));
    }
    return signatureId;
}

// A new signature type needs its own case here, or the pad is given an empty prompt.
QString SignatureCapture::Prompt(TSignatureType SignatureType)
{
    switch (SignatureType) {
    case sitSalesRepSignedCashCount:
        return QStringLiteral("Vennligst signer kasseoppgjør");
    case sitSalesRepSignedStockTaking:
        return QStringLiteral("Vennligst signer varetelling");
    case sitSalesRepSignedCreditSlip:
        return QStringLiteral("Vennligst signer utstedelse tilgodelapp");
    case sitSalesRepSignedCancelledSale:
        return QStringLiteral("Vennligst signer kansellert bong");
    case sitCustomerSignedPackingList:
        return QStringLiteral("Vennligt be kunde signere pakkseddel");
    case sitCustomerSignedDeliveryList:
        return QStringLiteral("Vennligst be kunde signere utleveringsseddel");
    case sitSalesRepSignedReturnOfGoods:
        return QStringLiteral("Vennligt signer retur av varer");
    case sitSalesRepSignedReimbursement:
        return QStringLiteral("Vennligst signer utbetaling til kunde sin konto");
    case sitCustomerSignedReimbursement:
        return QStringLiteral("Vennligst be kunde signere utbetaling til sin konto");
    case sitCustomerSignedReturnOfGoods:
        return QStringLiteral("Vennligst be kunde signere retur av varer");
    // These two types have no prompt text and get the empty string below.
    case sitUnknown:
    case sitCustomerSignedInternetDelivery:
        break;
    }
    return QString();
}
