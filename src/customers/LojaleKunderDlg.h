#pragma once

#include "customers/OculosSettings.h"
#include "frame/ui/Generic.h"

#include <functional>
#include <QList>
#include <QString>

class Prompter;
class QLabel;
class QPushButton;
class QScrollArea;
class QWebEngineProfile;
class QWebEngineView;
class TCouponPanel;
class TfraTastatur;
class TfraTastaturFull;
class TStickyStreet;
namespace db {
class MemTable;
}

// "Lojale kunder": a page of the loyalty service in the embedded browser. For StickyStreet it shows the
// member's reply; for Oculos it reads the member from the member page, or one coupon from the coupon page
// beside the tiles of the coupons already on the sale.
class TfrmLojaleKunderDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    enum TRunMode
    {
        rmMember,
        rmCoupon
    };

    struct Services
    {
        TLoyaltyType loyaltyType;
        OculosSettings settings; // of "Oculos"; unused by the other services
        Prompter& prompter;
        // The main window's text log, written at its log level above 2.
        std::function<void(const QString& line)> textLog;
        int logLevel = 0;
    };

    explicit TfrmLojaleKunderDlg(Services services, QWidget* parent = nullptr);
    ~TfrmLojaleKunderDlg() override;

    // StickyStreet: the member's reply of the client, from memory. True after OK.
    bool Execute(TStickyStreet& client, const QString& CardNumber);
    // Oculos: the member page; false without showing when its address is blank. True after OK.
    bool Execute(const QString& PhoneNumber, const QString& Dummy);
    // The member's coupon page beside the tiles of Kuponger ("Id", "Beskrivelse"); tiles the clerk removes
    // leave Kuponger. True after OK.
    bool OculosCoupons(const QString& MembershipNumber, db::MemTable& Kuponger);

    TLoyaltyType LoyaltyType() const { return s_.loyaltyType; }
    TRunMode RunMode() const { return fRunMode; }
    void SetRunMode(TRunMode mode);
    bool KeyboardVisible() const;
    void SetKeyboardVisible(bool visible);

    QString OculosKundenr() const { return fOculosKundenr; }
    void SetOculosKundenr(const QString& number);
    QString VoyadoKundenr() const { return fVoyadoKundenr; }
    QString Telephone() const { return fTelephone; }
    void SetTelephone(const QString& phone) { fTelephone = phone; }
    QString AvdNr() const { return fAvdNr; }
    void SetAvdNr(const QString& avdNr) { fAvdNr = avdNr; }
    QString Coupon_Id() const { return fCoupon_Id; }
    int Pr_Id() const { return fPr_Id; }
    int MaxUseCount() const { return fMaxUseCount; }
    QString Description() const { return fDescription; }

    QWebEngineView* Browser() const { return WebBrowser1; }
    QList<TCouponPanel*> CouponTiles() const { return tiles_; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trace(const QString& line);
    void navigate(const QString& address);
    void pageLoaded(bool ok);
    void readPage(const QString& page);
    void readOlderMemberPage(const QString& memberNumber);
    void readTaggedMemberPage(const QString& page);
    void readCouponPage(const QString& page);
    bool canceledPage(const QString& page);
    void startTabIntoPage();
    void pressTabIntoPage();
    void addCouponTile(const QString& caption, const QString& id, const QString& iconFile);
    void placeCouponTiles();
    void couponTileClicked(TCouponPanel* Sender);
    void btnDeselectClick();

    Services s_;
    TRunMode fRunMode = rmMember;
    QString fOculosKundenr;
    QString fVoyadoKundenr;
    int fPr_Id = -1;
    QString fCoupon_Id;
    QString fTelephone;
    int fMaxUseCount = -1;
    db::MemTable* fKuponger = nullptr;
    QString fDescription;
    QString fAvdNr;
    bool tabSent_ = false;
    QList<TCouponPanel*> tiles_;

    QWebEngineProfile* profile_;
    QWebEngineView* WebBrowser1;
    QPushButton* OKBtn;
    QPushButton* btnCancel;
    QPushButton* btnDeselect;
    QWidget* pnlOculosKundenr;
    QLabel* lblOculosKundenr;
    QWidget* pnlKeyboard;
    TfraTastatur* fraTastatur1;
    TfraTastaturFull* fraTastaturFull1;
    QWidget* pnlKeyboardFullTop;
    QLabel* lblKeyboardFullTop;
    QWidget* pnlKuponger;
    QLabel* lblKupongTittel;
    QScrollArea* pnlKupongerScroll;
    QWidget* pnlKupongerClient;
};
