/*
 * Joins member lookup, coupon lists and redemption behind one object. Lookup and coupon picking
 * share one dialog, the automatic coupon list goes straight to the SOAP service, and redeeming is
 * left to redeemer_, which uses the same connection settings.
 */
#include "sales/window/OculosMemberWindow.h"

#include "customers/LojaleKunderDlg.h"
#include "customers/OculosAddress.h"
#include "customers/OculosSoap.h"
#include "frame/Exception.h"

// Members are initialised in the order they are declared, so s_ has to come before settings_, and
// settings_ before http_.
OculosMemberWindow::OculosMemberWindow(Services services)
    : s_(std::move(services))
    , settings_(OculosSettings::read(s_.ini))
    , http_(settings_.ConnectTimeout, settings_.ReadTimeout)
    , redeemer_({s_.connection, http_, settings_, s_.AvdNr, s_.textLog, s_.parent})
{}

OculosMemberWindow::~OculosMemberWindow() = default;

// Made at first use and kept, so Execute and OculosCoupons work on the same window and the
// department number is set once.
TfrmLojaleKunderDlg& OculosMemberWindow::dialog()
{
    if (!dialog_) {
        dialog_ = std::make_unique<TfrmLojaleKunderDlg>(
            TfrmLojaleKunderDlg::Services{LoyaltyTypeOf(s_.ini), settings_, s_.prompter, s_.textLog,
                                          s_.logLevel},
            s_.parent);
        dialog_->SetAvdNr(s_.AvdNr);
    }
    return *dialog_;
}

std::optional<OculosMember> OculosMemberWindow::Execute(const QString& telephone)
{
    TfrmLojaleKunderDlg& window = dialog();
    window.SetTelephone(telephone);
    // The window's values are read only after it was accepted; a cancel gives no member.
    if (!window.Execute(QString(), QString()))
        return std::nullopt;
    return OculosMember{window.OculosKundenr(), window.Telephone(), window.VoyadoKundenr()};
}

void OculosMemberWindow::RedeemBacklog()
{
    redeemer_.RedeemBacklog();
}

QList<OculosCoupon> OculosMemberWindow::GetAutoCouponList(const QString& memberNumber)
{
    // A blank member number gives an empty list without calling the service, and so without
    // needing an endpoint.
    if (memberNumber.trimmed().isEmpty())
        return {};
    // The configured address goes through Checked first; an empty result stops here with a message
    // naming the setting to fill in.
    const QString endpoint = OculosAddress::Checked(QStringLiteral("Endpoint"), settings_.Endpoint);
    if (endpoint.isEmpty())
        throw Exception(QStringLiteral("Du må definere Endpoint i Oculos seksjonen av LumoraPOS.ini"));
    QList<OculosCoupon> coupons;
    for (const CouponModel& model : OculosSoap(http_, endpoint).CouponList(memberNumber, s_.AvdNr)) {
        OculosCoupon coupon{model.CouponId, Quantity::fromUnits(model.UseCount), model.Description};
        // Not every coupon comes with an offer; without one the offer fields keep their defaults.
        if (model.LumoraSaleViewModel) {
            coupon.OfferId = model.LumoraSaleViewModel->Id;
            coupon.OfferTypeId = model.LumoraSaleViewModel->TypeId;
        }
        coupons.append(coupon);
    }
    return coupons;
}

std::optional<PickedCoupon> OculosMemberWindow::OculosCoupons(const QString& memberNumber,
                                                              db::MemTable& coupons)
{
    TfrmLojaleKunderDlg& window = dialog();
    // The table is handed to the dialog, and the picked coupon is taken from the window's own
    // values, with the use count turned into a quantity.
    if (!window.OculosCoupons(memberNumber, coupons))
        return std::nullopt;
    return PickedCoupon{window.Coupon_Id(), window.Pr_Id(), window.Description(),
                        Quantity::fromUnits(window.MaxUseCount())};
}

bool OculosMemberWindow::Redeem(const QString& couponId, const QString& memberNumber)
{
    return redeemer_.Redeem(couponId, memberNumber);
}
