#pragma once

#include "frame/DrawerState.h"
#include "frame/Nullable.h"

#include <QString>
#include <QStringList>

class IControlUnitClient;

enum class TCertificationType
{
    certNone,
    certNorway,
    certSweden,
    certFinland,
    certEstonia
};

// What the fiscal rules read of the till's devices.
class IFiscalHardware
{
public:
    virtual ~IFiscalHardware() = default;
    virtual bool HasReceiptPrinter() const = 0;
    virtual TDrawerState GetDrawerState() = 0;
};

// The country whose rules apply.
struct TCertification
{
    TCertificationType CertificationType = TCertificationType::certNone;

    // The currency decides first: "NOK" or none is Norway whatever the country code says.
    static TCertificationType FromSettings(const QString& IN_LA_ID, const TNullable<QString>& IN_VU_ID);
};

// The settings-row values the rules are set up from.
struct CertificationSettings
{
    QString IN_KASSENR;
    QString IN_AVDNR;
    QString IN_ORGNR;
    QString IN_LA_ID;
    TNullable<QString> IN_VU_ID;
    QString IN_NAVN;
    // Organisation numbers exempt from the control unit, written "NNNNNN-NNNN".
    QStringList exemptOrganisationNumbers;
};

// Whether the till may do something now under its country's rules; a refusal raises with the rule's text.
class TCertificationHelper
{
public:
    IFiscalHardware* Hardware = nullptr;
    TCertification* Certification = nullptr;
    bool CashLess = false;
    IControlUnitClient* Api = nullptr;
    QString PosId;
    QString DepartmentId;
    QString TaxSwedenPosId;
    QString OrganisationNumber;
    QString TaxSwedenUnitId;
    bool TaxSwedenControlUnitExempt = false;
    QStringList ExemptOrganisationNumbers;
    // Sale and return lines may share a receipt: no country's rules forbid it today.
    bool SellAndReturnOnSameOrder = true;

    // The main window's set-up at start.
    void Setup(TCertification& certification, const CertificationSettings& settings, IControlUnitClient* api,
               IFiscalHardware* hardware);

    void CheckCanStartOrder();
    void CheckCanSaveOrder();
    bool CheckCanChangeItemName(QString& AMessage) const;
    void CheckCanPrintReceiptCopy() const;
    bool SeparateOrderNoSequenceForCancelledReceipts() const { return IsGreenGateNeeded(); }
    bool IsGreenGateNeeded() const;
    bool IsOfferModuleAvailable() const;
    bool CanSellAndReturnOnSameOrder() const { return SellAndReturnOnSameOrder; }
    bool CanCompleteSaleWithoutReceipt() const;
    bool IsTaxSwedenControlUnitExempt() const;
    [[noreturn]] static void DisplayMessage(const QString& AMessage, TCertificationType ACertificationType,
                                            const QString& AParagraph);
    static QString FormatCertificationMessage(const QString& AMessage, TCertificationType ACertificationType,
                                              const QString& AParagraph);
    void CheckApiAvailable(bool MustBeAvailable);
    void CheckGreenGateAvailable(bool ASilent);

private:
    TCertificationType country() const;
    bool countrySet() const { return country() != TCertificationType::certNone; }
};
