/*
 * Gives the gift-card and credit-note tenders their look-up dialogs behind the interfaces of
 * VoucherDialogs.h. Execute runs a dialog and stores its outcome; Found and KeyIsIdOnly then
 * report on that latest run, so they are to be read after Execute. The payment passed to Execute
 * is not used.
 */
#pragma once

#include "payment/VoucherDialogs.h"

#include <functional>
#include <QLocale>

// Declarations are enough, as the services hold these types by reference or pointer.
class IniAccess;
class Prompter;
class QWidget;
namespace db {
class Connection;
}

// The look-up settings of "General" for one kind; Lumora.UDL in the program folder.
VoucherLookupSettings ReadVoucherLookupSettings(const IniAccess& ini, VoucherKind kind);

// The references must stay valid for as long as a window object holding this struct is used. An
// empty textLog is allowed: the look-up tests it before writing.
struct VoucherWindowServices
{
    db::Connection& shop;
    Prompter& prompter;
    IVoucherChooser& chooser;
    IVoucherFetch& fetch;
    const IniAccess& ini;
    std::function<void(const QString&)> textLog;
    QLocale locale;
    QWidget* parent = nullptr;
};

// The gift-card tender's look-up: a window of its own for each press.
class GiftCardLookupWindow final : public IHentGavekort
{
public:
    explicit GiftCardLookupWindow(VoucherWindowServices services)
        : services_(std::move(services))
    {}
    TGavekortResult Execute(const TenderPayment& payment) override;
    std::optional<VoucherRow> Found() const override { return found_; }
    bool KeyIsIdOnly() const override { return keyIsIdOnly_; }

private:
    VoucherWindowServices services_;
    // Replaced by each Execute; empty unless the answer was to use the new-type voucher.
    std::optional<VoucherRow> found_;
    // Also set when the dialog is cancelled, so it has meaning only together with found_.
    bool keyIsIdOnly_ = false;
};

// The credit-note tender's look-up.
class CreditNoteLookupWindow final : public IHentTilgodelapp
{
public:
    explicit CreditNoteLookupWindow(VoucherWindowServices services)
        : services_(std::move(services))
    {}
    TTilgodelappResult Execute(const TenderPayment& payment) override;
    std::optional<VoucherRow> Found() const override { return found_; }
    bool KeyIsIdOnly() const override { return keyIsIdOnly_; }

private:
    VoucherWindowServices services_;
    std::optional<VoucherRow> found_;
    bool keyIsIdOnly_ = false;
};
