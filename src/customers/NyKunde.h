#pragma once

#include "customers/NewCustomerFields.h"
#include "frame/ui/ModalForms.h"

#include <functional>
#include <memory>
#include <optional>
#include <QPair>
#include <QString>

class BackOfficeCustomerCreation;
class ICustomerLoyalty;
class IniAccess;
class INewCustomerApi;
class Prompter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TfraTastaturFull;
struct EniroHit;
namespace db {
class Connection;
}

// What the new-customer window reaches beyond itself.
struct NyKundeServices
{
    db::Connection& shop;
    const IniAccess& ini;
    Prompter& prompter;
    // The back-office API; none when none is configured.
    INewCustomerApi* api = nullptr;
    // The full path of Lumora.UDL; empty when there is none.
    QString backOfficeFile;
    // The settings row's IN_AVDNR, IN_KASSENR and IN_LA_ID.
    QString department, cashPoint, shopCountry;
    // The login of the employee who registers, at least of the level; the employee's number and name, none
    // when nobody logged in.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggestedAn_Id)> login;
    std::function<void(const QString& line)> textLog;
    ICustomerLoyalty& loyalty;
};

// "Registrere ny kunde": a new customer through the back-office API, in the back-office database, or in the
// shop database with a number and a name only.
class TfrmNyKunde : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmNyKunde(NyKundeServices services, QWidget* parent = nullptr);
    ~TfrmNyKunde() override;

    // The new customer's number, -1 when nothing was created; creation errors are raised after the window
    // closed.
    int Execute(const QString& An_Id);

    bool EnableLumoraCustomerCreation() const { return fEnableLumoraCustomerCreation; }
    void SetEnableLumoraCustomerCreation(bool enable);

    QString An_Id, An_Navn;

    QTabWidget* pcMain;
    QLineEdit* meCustomerName;
    QPushButton* btnFindByName;
    QWidget* pnlLumora;
    QLineEdit* meKu_Adresse1;
    QLineEdit* meKu_Adresse2;
    QLineEdit* meKu_Po_Id;
    QLineEdit* meKu_Po_Navn;
    QComboBox* lcLand;
    QWidget* pnlPhoneAndEmail;
    QLineEdit* meEmail;
    QLineEdit* meMobile;
    QPushButton* btnFindByNumber;
    QComboBox* lcmemOrganisasjonsform;
    QLineEdit* meMvaNummer;
    QLineEdit* meFakturareferanse;
    QLineEdit* mePeppolId;
    QLineEdit* meOrgNr;
    QCheckBox* cbSticktStreet;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHelp;
    TfraTastaturFull* fraTastaturFull1;

protected:
    // Entering a text field binds the keyboard to it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool apiAvailable() const;
    NewCustomerFields fields() const;
    void updateOk();
    void OKBtnClick();
    // Raises the first rule the fields break, with its field focused; false when the clerk declined.
    bool validate();
    void postCodeChanged();
    void findInDirectory(bool byNumber);
    void takeHit(const EniroHit& hit, bool storePlace);
    void loadOrganizationForms();
    int create();

    NyKundeServices s_;
    bool fEnableLumoraCustomerCreation = false;
    const bool fInTouchEnabled;
    const bool fInTouchAutoFind;
    const bool fAddressIsMandatory, fMobileIsMandatory, fEMailIsMandatory, fVatNoIsMandatory,
        fOrganizationStructureIsMandatory;
    int fCreateAsCustomerType;
    std::unique_ptr<db::Connection> adoConnLumora;
    std::unique_ptr<BackOfficeCustomerCreation> backOffice_;
};
