#pragma once

#include "frame/Money.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

class Prompter;
namespace db {
class Connection;
}

enum class VoucherKind
{
    GiftCard,  // GAVEKORT, GA_ columns
    CreditNote // TILGODELAPP, TG_ columns
};

enum TGavekortResult
{
    gkrUseNew,
    gkrUseOld,
    gkrCancel
};
enum TTilgodelappResult
{
    tgrUseNew,
    tgrUseOld,
    tgrCancel
};

// One row of GAVEKORT or TILGODELAPP.
struct VoucherRow
{
    QString Id, AvdNr, Kassenr, AnId;
    Money Belop;
    QDateTime GyldigTil;
    bool redeemed = false; // GA_BT_ID / TG_BT_ID filled
    // Department, till and number, each right-trimmed, one after the other.
    QString ID() const;
};

// One way to read a short number: department, till, voucher number.
struct VoucherSplit
{
    QString avdNr, kasseNr, id;
    bool operator==(const VoucherSplit&) const = default;
};

// TfrmVelgGavekort / TfrmVelgTilgodelapp: the index of the chosen row, none when cancelled.
class IVoucherChooser
{
public:
    virtual ~IVoucherChooser() = default;
    virtual std::optional<int> Execute(VoucherKind kind, const QList<VoucherRow>& rows) = 0;
};

// The background copy of a voucher from the back-office database (TSyncThread with saHentGavekort or
// saHentTilgodelapp) in the main window's thread list.
class IVoucherFetch
{
public:
    virtual ~IVoucherFetch() = default;
    virtual bool IsRunning(VoucherKind kind, const QString& number) const = 0;
    virtual void Start(VoucherKind kind, const QString& number, const QString& description) = 0;
};

struct VoucherLookupSettings
{
    bool DisableGiftcardCheck = false;   // "General"/"DisableGiftcardCheck"
    bool EnableLumoraHostLookup = false; // "General"/"EnableLumoraHostLookup"
    bool EnableOldType = true;           // "General"/"EnableOldTypeGiftVoucher" or "EnableOldTypeCreditSlip"
    QString lumoraUdlPath;               // Lumora.UDL in the program folder
};

// The rules of the look-up dialogs TfrmHentGavekort and TfrmHentTilgodelapp: finds the voucher for the typed
// number in the shop database and refuses a used one. A refusal is raised; the dialog stays open.
class VoucherLookup
{
public:
    VoucherLookup(VoucherKind kind, db::Connection& connection, Prompter& prompter, IVoucherChooser& chooser,
                  IVoucherFetch& fetch, VoucherLookupSettings settings,
                  std::function<void(const QString&)> textLog);

    // The number field and the confirmation field; each change runs the look-up.
    void setNumber(const QString& text);
    void setConfirmation(const QString& text);

    bool okEnabled() const { return okEnabled_; }
    bool confirmationVisible() const { return confirmationVisible_; }
    bool checkDigitMessageVisible() const { return checkDigitMessageVisible_; }
    bool oldTypeVisible() const { return settings_.EnableOldType; }
    // The number alone names the voucher: the confirmation field is hidden.
    bool KeyIsIdOnly() const { return !confirmationVisible_; }
    // The voucher the query stands on.
    const std::optional<VoucherRow>& found() const { return found_; }

    // btnOldGift: true when the dialog closes with the old-type answer.
    bool OldTypeClick();

    static QList<VoucherSplit> splits(const QString& text);
    // The gift-card number inside a scanned code of 35 to 37 characters.
    static QString giftCardNumberOfLongCode(const QString& text);

private:
    void lookup();
    QList<VoucherRow> candidates(const QString& number);
    void startBackOfficeFetch(const QString& number);

    VoucherKind kind_;
    db::Connection& connection_;
    Prompter& prompter_;
    IVoucherChooser& chooser_;
    IVoucherFetch& fetch_;
    VoucherLookupSettings settings_;
    std::function<void(const QString&)> textLog_;
    QString number_, confirmation_;
    bool okEnabled_ = false;
    bool confirmationVisible_ = true;
    bool checkDigitMessageVisible_ = false;
    std::optional<VoucherRow> found_;
};
