/*
 * Runs a look-up dialog modelled on VoucherLookup and translates its answer for the gift-card and
 * credit-note tenders. Each Execute reads the settings, builds a new VoucherLookup and a window on
 * top of it, runs the window, and copies out the voucher and the kind of key before both are
 * destroyed. The two window classes differ only in the dialog type, the voucher kind and the
 * result enum.
 */
#include "payment/VoucherLookupWindows.h"

#include "frame/config/IniAccess.h"
#include "frame/db/DataLink.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/ScopedWindow.h"
#include "payment/HentVoucher.h"

namespace {

template <class Window>
TfrmHentVoucher::Answer runLookup(const VoucherWindowServices& s, VoucherKind kind,
                                  std::optional<VoucherRow>& found, bool& keyIsIdOnly)
{
    // Declared before the window that is built on it, so it is destroyed after the window.
    VoucherLookup lookup(kind, s.shop, s.prompter, s.chooser, s.fetch, ReadVoucherLookupSettings(s.ini, kind),
                         s.textLog);
    ScopedWindow<Window> window(lookup, s.prompter, s.locale, s.parent);
    const TfrmHentVoucher::Answer answer = window->Run();
    // The look-up may have found a voucher before the operator chose the old type or cancelled; it
    // is dropped then, and so is one left from an earlier run.
    found = answer == TfrmHentVoucher::Answer::UseNew ? lookup.found() : std::nullopt;
    keyIsIdOnly = lookup.KeyIsIdOnly();
    return answer;
}

} // namespace

VoucherLookupSettings ReadVoucherLookupSettings(const IniAccess& ini, VoucherKind kind)
{
    const QString general = QStringLiteral("General");
    VoucherLookupSettings s;
    s.DisableGiftcardCheck = ini.ReadBool(general, QStringLiteral("DisableGiftcardCheck"), false);
    s.EnableLumoraHostLookup = ini.ReadBool(general, QStringLiteral("EnableLumoraHostLookup"), false);
    // Read as an integer: 1, also the default, shows the old-type button, and any other value
    // hides it.
    s.EnableOldType =
        ini.ReadInteger(general,
                        kind == VoucherKind::GiftCard ? QStringLiteral("EnableOldTypeGiftVoucher")
                                                      : QStringLiteral("EnableOldTypeCreditSlip"),
                        1) == 1;
    s.lumoraUdlPath = db::DataLink::findFile(ProgramFolder::path(), QStringLiteral("Lumora.UDL"));
    return s;
}

TGavekortResult GiftCardLookupWindow::Execute(const TenderPayment&)
{
    switch (runLookup<TfrmHentGavekort>(services_, VoucherKind::GiftCard, found_, keyIsIdOnly_)) {
    case TfrmHentVoucher::Answer::UseNew:
        return gkrUseNew;
    case TfrmHentVoucher::Answer::UseOld:
        return gkrUseOld;
    case TfrmHentVoucher::Answer::Cancel:
        break;
    }
    // Cancel leaves the switch and ends here.
    return gkrCancel;
}

TTilgodelappResult CreditNoteLookupWindow::Execute(const TenderPayment&)
{
    switch (runLookup<TfrmHentTilgodelapp>(services_, VoucherKind::CreditNote, found_, keyIsIdOnly_)) {
    case TfrmHentVoucher::Answer::UseNew:
        return tgrUseNew;
    case TfrmHentVoucher::Answer::UseOld:
        return tgrUseOld;
    case TfrmHentVoucher::Answer::Cancel:
        break;
    }
    return tgrCancel;
}
