/*
 * Wires the price offers and the loyalty members to one receipt and hooks the offers into its
 * discount passes. The constructor reads the settings, builds the offers on their source, gives
 * them to the members and last sets the callback that runs offers_.Apply(). That callback holds
 * this object's address, so the object must stay alive and in place for as long as the discount
 * rules may run a pass.
 */
#include "sales/window/SaleOffers.h"

#include "frame/config/IniAccess.h"
#include "sales/DiscountRules.h"
#include "sales/window/OculosMemberWindow.h"
#include "sales/window/SalesScreenLinks.h"

#include <QApplication>

namespace {

PriceOfferSettings offerSettings(const IniAccess& ini, bool useRetailPriceAndDiscount)
{
    PriceOfferSettings s = PriceOfferSettings::read(ini);
    // The caller's flag replaces whatever read() put in this field.
    s.UseRetailPriceAndDiscount = useRetailPriceAndDiscount;
    return s;
}

LoyaltySettings loyaltySettings(const IniAccess& ini)
{
    // With the keys absent both clubs are off and the parse method is 1.
    LoyaltySettings s;
    s.OculosEnabled = ini.ReadBool(QStringLiteral("Oculos"), QStringLiteral("Enabled"), false);
    s.OculosParseMethod = ini.ReadInteger(QStringLiteral("Oculos"), QStringLiteral("ParseMethod"), 1);
    s.BemberEnabled = ini.ReadBool(QStringLiteral("Bember"), QStringLiteral("Enabled"), false);
    return s;
}

} // namespace

// Initialisation follows the declaration order in the class: bember_ is filled before
// bember_.get() is taken, and offers_ exists before members_ refers to it. The maximum discount is
// passed as a function, so a later change in discounts is seen.
SaleOffers::SaleOffers(Ordre& ordre, DiscountRules& discounts, db::Connection& connection, Prompter& prompter,
                       const IniAccess& ini, bool useRetailPriceAndDiscount, const SalesScreenLinks& links,
                       std::function<void(bool member)> showMemberMark, std::unique_ptr<IBemberWindow> bember)
    : bember_(std::move(bember))
    , source_(connection)
    , offers_(ordre, source_, prompter, offerSettings(ini, useRetailPriceAndDiscount),
              [&discounts] { return discounts.An_Maks_Rabatt; })
    , members_(
          LoyaltyServices{ordre, offers_, connection, prompter,
                          [&connection, &ini, &prompter, textLog = links.textLog, logLevel = links.logLevel](
                              const QString& department) -> std::unique_ptr<IOculosMemberWindow> {
                              // The active window is looked up when a member window is made, not
                              // when this object is constructed.
                              return std::make_unique<OculosMemberWindow>(
                                  OculosMemberWindow::Services{connection, ini, prompter, department, textLog,
                                                               logLevel, QApplication::activeWindow()});
                          },
                          bember_.get(), links.textLog, links.logLevel, std::move(showMemberMark)},
          loyaltySettings(ini))
{
    discounts.OffersAfterPass = [this] { offers_.Apply(); };
}
