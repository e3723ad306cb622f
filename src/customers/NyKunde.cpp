/*
 * Shows the form for a new customer, checks what was typed and creates the customer in one of
 * three places. Execute logs the employee in, may search the directory first, runs the window and
 * calls create() after OK. The choice of place rests on apiAvailable(), then on
 * fEnableLumoraCustomerCreation, and the same state decides who looks up postcodes and which
 * panels show. Changes to the name, postcode or place must end in updateOk(), which governs the OK
 * button. Rules are broken by exception: refuse() throws, and the button handlers turn the
 * exception into a message while the window stays open.
 */
#include "customers/NyKunde.h"

#include "customers/BackOfficeCustomerCreation.h"
#include "customers/CustomerLoyalty.h"
#include "customers/EniroSearch.h"
#include "customers/EniroSearchResult.h"
#include "customers/NewCustomerApi.h"
#include "customers/ShopCustomerCreation.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QStringList nyKundeCountries{QStringLiteral("EE"), QStringLiteral("FI"), QStringLiteral("NO"),
                                   QStringLiteral("SE")};

// The parent owns the field. The length limit also cuts texts set by code, such as those of a
// directory hit, and not only what is typed.
QLineEdit* nyKundeField(const QString& name, int maxLength, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    return field;
}

// A rule of the form broken: its text, raised with the field focused.
[[noreturn]] void refuse(QWidget* field, const QString& text)
{
    // The focus has to move before the throw, which leaves the function. The window's handlers
    // catch the exception and show its text, so the clerk returns to the field at fault.
    field->setFocus();
    throw Exception(text);
}

} // namespace

// The settings are read through s_ because the parameter has been moved from by then. This relies
// on s_ being declared before the constant flags in the class, as members are initialised in the
// order of declaration.
TfrmNyKunde::TfrmNyKunde(NyKundeServices services, QWidget* parent)
    : TModalForm(parent)
    , s_(std::move(services))
    , fInTouchEnabled(s_.ini.ReadBool(QStringLiteral("InTouch"), QStringLiteral("Enabled"), false))
    , fInTouchAutoFind(s_.ini.ReadBool(QStringLiteral("InTouch"), QStringLiteral("AutoFind"), true))
    , fAddressIsMandatory(
          s_.ini.ReadBool(QStringLiteral("Customer"), QStringLiteral("AddressIsMandatory"), false))
    , fMobileIsMandatory(
          s_.ini.ReadBool(QStringLiteral("Customer"), QStringLiteral("MobileIsMandatory"), false))
    , fEMailIsMandatory(
          s_.ini.ReadBool(QStringLiteral("Customer"), QStringLiteral("EmailIsMandatory"), false))
    , fVatNoIsMandatory(
          s_.ini.ReadBool(QStringLiteral("Customer"), QStringLiteral("VatNoIsMandatory"), false))
    , fOrganizationStructureIsMandatory(s_.ini.ReadBool(
          QStringLiteral("Customer"), QStringLiteral("OrganizationStructureIsMandatory"), false))
{
    setObjectName(QStringLiteral("frmNyKunde"));
    setWindowTitle(QStringLiteral("Registrere ny kunde"));
    const int type =
        s_.ini.ReadInteger(QStringLiteral("Customer"), QStringLiteral("CreateAsCustomerType"), 2);
    // Any value but 1 counts as 2, so a setting of 0 or 7 gives a customer of type 2, without the
    // details tab.
    fCreateAsCustomerType = type == 1 ? 1 : 2;

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    auto* information = new QWidget;
    information->setObjectName(QStringLiteral("tsCustomerInformation"));
    meCustomerName = nyKundeField(QStringLiteral("meCustomerName"), 50, information);
    btnFindByName =
        TouchControls::button(QStringLiteral("Finn..."), QStringLiteral("btnFindByName"), information);
    pnlLumora = new QWidget(information);
    pnlLumora->setObjectName(QStringLiteral("pnlLumora"));
    meKu_Adresse1 = nyKundeField(QStringLiteral("meKu_Adresse1"), 50, pnlLumora);
    meKu_Adresse2 = nyKundeField(QStringLiteral("meKu_Adresse2"), 50, pnlLumora);
    meKu_Po_Id = nyKundeField(QStringLiteral("meKu_Po_Id"), 15, pnlLumora);
    meKu_Po_Navn = nyKundeField(QStringLiteral("meKu_Po_Navn"), 50, pnlLumora);
    // The clerk can't type a place. It comes from a postcode lookup or a directory hit, and while
    // the address panel is in use OK stays off until there is one.
    meKu_Po_Navn->setReadOnly(true);
    lcLand = new QComboBox(pnlLumora);
    lcLand->setObjectName(QStringLiteral("lcLand"));
    lcLand->addItems(nyKundeCountries);
    // A shop country outside the list falls back to Norway: "SE" is kept, while "DK" selects "NO".
    lcLand->setCurrentText(nyKundeCountries.contains(s_.shopCountry) ? s_.shopCountry : QStringLiteral("NO"));
    auto* address = new QFormLayout(pnlLumora);
    address->addRow(QStringLiteral("Adresse:"), meKu_Adresse1);
    address->addRow(QString(), meKu_Adresse2);
    address->addRow(QStringLiteral("Postnr:"), meKu_Po_Id);
    address->addRow(QString(), meKu_Po_Navn);
    address->addRow(QStringLiteral("Land"), lcLand);
    pnlPhoneAndEmail = new QWidget(information);
    pnlPhoneAndEmail->setObjectName(QStringLiteral("pnlPhoneAndEmail"));
    meEmail = nyKundeField(QStringLiteral("meEmail"), 255, pnlPhoneAndEmail);
    meMobile = nyKundeField(QStringLiteral("meMobile"), 30, pnlPhoneAndEmail);
    btnFindByNumber =
        TouchControls::button(QStringLiteral("Finn..."), QStringLiteral("btnFindByNumber"), pnlPhoneAndEmail);
    auto* phone = new QHBoxLayout;
    phone->addWidget(meMobile, 1);
    phone->addWidget(btnFindByNumber);
    auto* contact = new QFormLayout(pnlPhoneAndEmail);
    contact->addRow(QStringLiteral("Epost:"), meEmail);
    contact->addRow(QStringLiteral("Telefon:"), phone);
    auto* name = new QHBoxLayout;
    name->addWidget(meCustomerName, 1);
    name->addWidget(btnFindByName);
    auto* informationLayout = new QFormLayout(information);
    informationLayout->addRow(QStringLiteral("Navn:"), name);
    informationLayout->addRow(pnlLumora);
    informationLayout->addRow(pnlPhoneAndEmail);
    pcMain->addTab(information, QStringLiteral("Kundeinformasjon"));

    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("tsMoreDetails"));
    lcmemOrganisasjonsform = new QComboBox(details);
    lcmemOrganisasjonsform->setObjectName(QStringLiteral("lcmemOrganisasjonsform"));
    // Stays hidden until loadOrganizationForms() has filled it, which happens just when the API is
    // available.
    lcmemOrganisasjonsform->setVisible(false);
    meMvaNummer = nyKundeField(QStringLiteral("meMvaNummer"), 50, details);
    meFakturareferanse = nyKundeField(QStringLiteral("meFakturareferanse"), 50, details);
    mePeppolId = nyKundeField(QStringLiteral("mePeppolId"), 50, details);
    meOrgNr = nyKundeField(QStringLiteral("meOrgNr"), 50, details);
    auto* detailsLayout = new QFormLayout(details);
    detailsLayout->addRow(QStringLiteral("Organisasjonsform:"), lcmemOrganisasjonsform);
    detailsLayout->addRow(QStringLiteral("MVA nummer"), meMvaNummer);
    detailsLayout->addRow(QStringLiteral("Fakturareferanse:"), meFakturareferanse);
    detailsLayout->addRow(QStringLiteral("Peppol-ID"), mePeppolId);
    detailsLayout->addRow(QStringLiteral("Org. nr."), meOrgNr);
    // Only a customer of type 1 has the further details.
    if (fCreateAsCustomerType == 1)
        pcMain->addTab(details, QStringLiteral("Flere detaljer"));
    else {
        // Without a tab the page would have no owner. The form takes it over, so it is deleted
        // with the form and its fields can still be read by fields().
        details->setParent(this);
        details->hide();
    }

    cbSticktStreet = new QCheckBox(QStringLiteral("Meld inn i fordelsprogram"), this);
    cbSticktStreet->setObjectName(QStringLiteral("cbSticktStreet"));
    cbSticktStreet->setVisible(s_.loyalty.Enabled());
    // The tick has to follow Enabled() as well as the visibility, because create() looks at the
    // tick alone when it decides whether to enrol the customer.
    cbSticktStreet->setChecked(s_.loyalty.Enabled());
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnHelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHelp"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbSticktStreet);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));
    fraTastaturFull1->Initialize();
    fraTastaturFull1->SetEditControl(meCustomerName);
    // This has to run after the fields are built and placed under the form, as findChildren sees
    // just what exists by then. It reaches the fields on both pages, hidden or not. The read-only
    // place is left out so that the keyboard is never bound to it.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        if (!field->isReadOnly())
            field->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addWidget(fraTastaturFull1, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    btnFindByName->setVisible(fInTouchEnabled);
    btnFindByNumber->setVisible(fInTouchEnabled);
    for (QLineEdit* field : {meCustomerName, meMvaNummer, meFakturareferanse, mePeppolId, meOrgNr})
        connect(field, &QLineEdit::textChanged, this, &TfrmNyKunde::updateOk);
    // Runs at every key and uses the back-office database; the API is asked separately in askApi.
    connect(meKu_Po_Id, &QLineEdit::textChanged, this, &TfrmNyKunde::postCodeChanged);
    // The same postcode can mean another place in another country, so a change of country repeats
    // the lookup. With no postcode there is nothing to look up.
    connect(lcLand, &QComboBox::currentTextChanged, this, [this] {
        if (!meKu_Po_Id->text().trimmed().isEmpty())
            postCodeChanged();
    });
    // The API is asked once the clerk leaves the postcode or the country, not at every key.
    const auto askApi = [this] {
        const QString postCode = meKu_Po_Id->text().trimmed();
        if (!apiAvailable() || postCode.isEmpty())
            return;
        // An exception must not leave a slot, since Qt doesn't support throwing through its signal
        // handling. The error is shown and the place keeps its former text.
        try {
            meKu_Po_Navn->setText(s_.api->PostCity(postCode, lcLand->currentText()));
        } catch (const std::exception& e) {
            s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
        }
        // The place field has no connection of its own to updateOk(), so a place set by code has
        // to be followed by this call.
        updateOk();
    };
    connect(meKu_Po_Id, &QLineEdit::editingFinished, this, askApi);
    // activated comes from a choice by the clerk and not from a change made by code, so setting
    // the country in the program doesn't call the API.
    connect(lcLand, &QComboBox::activated, this, askApi);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmNyKunde::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        Functions::ShowHelp(QStringLiteral("TfrmNyKunde"));
        meCustomerName->setFocus();
        meCustomerName->selectAll();
    });
    // Catches the refusal of an empty search text as well as errors of the search itself, as both
    // arrive as exceptions inside a slot.
    const auto find = [this](bool byNumber) {
        try {
            findInDirectory(byNumber);
        } catch (const std::exception& e) {
            s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
        }
    };
    connect(btnFindByName, &QPushButton::clicked, this, [find] { find(false); });
    connect(btnFindByNumber, &QPushButton::clicked, this, [find] { find(true); });

    // Comes last because it shows or hides the panels and calls updateOk(), which need the widgets
    // built above.
    SetEnableLumoraCustomerCreation(
        s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableLumoraCustomerCreation"), false));
    resize(900, 760);
}

TfrmNyKunde::~TfrmNyKunde() = default;

bool TfrmNyKunde::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: it goes on to the base class, so the field still gets its focus
    // as usual.
    if (event->type() == QEvent::FocusIn)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            fraTastaturFull1->SetEditControl(field);
    return TModalForm::eventFilter(watched, event);
}

bool TfrmNyKunde::apiAvailable() const
{
    // False both when no API is configured and when the configured one doesn't answer as
    // available. Callers may use s_.api without a null check after a true result.
    return s_.api && s_.api->Available();
}

// Switches the address and contact panels on or off. The database is opened only when the API
// can't be used; if its file is missing too, the clerk is told and the request to enable becomes a
// disable.
void TfrmNyKunde::SetEnableLumoraCustomerCreation(bool enable)
{
    if (enable && !apiAvailable()) {
        if (s_.backOfficeFile.isEmpty()) {
            s_.prompter.showMessage(
                QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"),
                TMsgDlgType::mtError);
            enable = false;
        } else {
            // The connection is made first because the creation object is built on a reference to
            // it. The members are declared in the same order, so at destruction the connection
            // outlives its user.
            adoConnLumora = std::make_unique<db::Connection>(db::DataLink::read(s_.backOfficeFile));
            backOffice_ =
                std::make_unique<BackOfficeCustomerCreation>(*adoConnLumora, s_.department, s_.textLog);
        }
    }
    fEnableLumoraCustomerCreation = enable;
    pnlLumora->setVisible(enable);
    pnlPhoneAndEmail->setVisible(enable);
    // Hiding the address panel lifts the demand for a place, so the OK button has to be judged
    // again.
    updateOk();
}

// Takes the texts as they stand, without trimming. validate() trims for its own tests, and
// NewCustomerMessage trims some of the texts when it builds the message.
NewCustomerFields TfrmNyKunde::fields() const
{
    NewCustomerFields f;
    f.Name = meCustomerName->text();
    f.Address1 = meKu_Adresse1->text();
    f.Address2 = meKu_Adresse2->text();
    f.PostCode = meKu_Po_Id->text();
    f.City = meKu_Po_Navn->text();
    f.Country = lcLand->currentText();
    f.Email = meEmail->text();
    f.Phone = meMobile->text();
    f.VatNo = meMvaNummer->text();
    f.InvoiceReference = meFakturareferanse->text();
    f.PeppolId = mePeppolId->text();
    f.OrganizationNumber = meOrgNr->text();
    // With no forms loaded the id stays empty, which validate() treats as none chosen.
    if (lcmemOrganisasjonsform->count() > 0)
        f.OrganizationFormId = lcmemOrganisasjonsform->currentData().toString();
    return f;
}

void TfrmNyKunde::updateOk()
{
    // isHidden() tells whether the panel itself was switched off. isVisible() would also be false
    // before the window is shown, and this runs in the constructor and before exec(). A name with
    // no place leaves OK off while the panel is in use, but is enough when the panel is hidden.
    OKBtn->setEnabled(!meCustomerName->text().trimmed().isEmpty() &&
                      (!meKu_Po_Navn->text().isEmpty() || pnlLumora->isHidden()));
}

void TfrmNyKunde::postCodeChanged()
{
    const QString postCode = meKu_Po_Id->text().trimmed();
    if (postCode.isEmpty())
        meKu_Po_Navn->clear();
    else if (backOffice_ && !apiAvailable())
        meKu_Po_Navn->setText(backOffice_->PlaceOf(postCode, lcLand->currentText()));
    updateOk();
}

// Searches by the phone or the name field, lets the clerk pick a hit and copies it into the form.
// An empty field is refused by exception, so every caller has to catch.
void TfrmNyKunde::findInDirectory(bool byNumber)
{
    QLineEdit* field = byNumber ? meMobile : meCustomerName;
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        refuse(field, byNumber ? QStringLiteral("Du må først skrive inn et telefonnummer")
                               : QStringLiteral("Du må først skrive inn et navn"));
    QList<EniroHit> hits;
    if (apiAvailable()) {
        const std::optional<QList<EniroHit>> found = s_.api->IntouchSearch(text);
        // None means the search didn't succeed. The form is left untouched, and no result window
        // opens.
        if (!found)
            return;
        hits = *found;
    } else {
        TEniroSearch directory(
            s_.ini.ReadString(QStringLiteral("InTouch"), QStringLiteral("URL"), QString()),
            s_.ini.ReadString(QStringLiteral("InTouch"), QStringLiteral("Password"), QString()),
            s_.ini.ReadString(QStringLiteral("InTouch"), QStringLiteral("UserName"), QString()));
        if (byNumber)
            directory.SearchByNumber(text);
        else
            directory.SearchByName(text);
        hits = EniroHit::FromDirectory(directory);
    }
    ScopedWindow<TfrmEniroSearchResult> result(this);
    result->DisplayEvenOnNoMatch = false;
    // A hit of the back office's own search comes with its place; the directory's is checked against it.
    if (result->Execute(hits))
        takeHit(result->Current(), !apiAvailable());
    // takeHit() sets the name before the place, so the check started by the name's change can
    // still see the old place. This call judges the finished form.
    updateOk();
}

// Copies a hit over the name and address, replacing what was typed. storePlace is false when the
// hit came through the API.
void TfrmNyKunde::takeHit(const EniroHit& hit, bool storePlace)
{
    meCustomerName->setText(hit.Navn.trimmed());
    meKu_Adresse1->setText(hit.Adresse1);
    meKu_Adresse2->setText(hit.Adresse2);
    // Without a back office the hit's place is all there is; nothing is stored.
    if (!storePlace || !backOffice_) {
        // The blocker keeps the new postcode from starting postCodeChanged(); the hit's own place
        // is set directly after it.
        QSignalBlocker quiet(meKu_Po_Id);
        meKu_Po_Id->setText(hit.Postnr);
        meKu_Po_Navn->setText(hit.Poststed);
    } else {
        // Setting the postcode already runs postCodeChanged(), which looks up the place as the
        // database knows it now. When StorePlace answers true the lookup is repeated, because the
        // first one ran before the store. A blank postcode is never stored.
        meKu_Po_Id->setText(hit.Postnr);
        if (!hit.Postnr.trimmed().isEmpty() &&
            backOffice_->StorePlace(hit.Postnr.trimmed(), QStringLiteral("NO"), hit.Poststed.trimmed()))
            postCodeChanged();
    }
    // A number the clerk has typed is kept, even if the hit has another one.
    if (meMobile->text().trimmed().isEmpty())
        meMobile->setText(hit.TelefonMobil);
}

// Uses s_.api directly, so it may be called only after apiAvailable() was true.
void TfrmNyKunde::loadOrganizationForms()
{
    // Emptied first, so that a second Execute on the same window doesn't list the forms twice.
    lcmemOrganisasjonsform->clear();
    for (const auto& [id, name] : s_.api->OrganizationForms(s_.cashPoint))
        lcmemOrganisasjonsform->addItem(name, id);
    if (lcmemOrganisasjonsform->count() > 0)
        lcmemOrganisasjonsform->setCurrentIndex(0);
    lcmemOrganisasjonsform->setVisible(true);
}

// The rules are tested in a fixed order and the first broken one throws, so the clerk sees one
// message at a time. True lets the window close; false comes only from the question at the end.
bool TfrmNyKunde::validate()
{
    const NewCustomerFields f = fields();
    if (fAddressIsMandatory && f.Address1.trimmed().isEmpty())
        refuse(meKu_Adresse1, QStringLiteral("Du må oppgi adresse for å registrere ny kunde"));
    if (fAddressIsMandatory && f.PostCode.trimmed().isEmpty())
        refuse(meKu_Po_Id, QStringLiteral("Du må oppgi postnummer for å registrere ny kunde"));
    // Enrolment needs a phone number even where the settings don't demand one. The tick counts
    // only while the box is shown.
    if (cbSticktStreet->isVisible() && cbSticktStreet->isChecked() && f.Phone.trimmed().isEmpty())
        refuse(meMobile,
               QStringLiteral("Du må oppgi et telefonnummer for å melde kunden inn i lojalitetsprogrammet"));
    if (fEMailIsMandatory && f.Email.trimmed().isEmpty())
        refuse(meEmail, QStringLiteral("Du må oppgi e-postadresse for å registrere ny kunde"));
    if (fMobileIsMandatory && f.Phone.trimmed().isEmpty())
        refuse(meMobile, QStringLiteral("Du må oppgi mobil-telefonnummer for å registrere ny kunde"));
    // Brings the details page to the front so that the focused field can be seen. When the page
    // isn't among the tabs, indexOf gives -1 and the current page stays.
    const auto details = [this] {
        if (QWidget* tab = findChild<QWidget*>(QStringLiteral("tsMoreDetails"));
            tab && pcMain->indexOf(tab) >= 0)
            pcMain->setCurrentWidget(tab);
    };
    if (fVatNoIsMandatory && f.VatNo.trimmed().isEmpty()) {
        details();
        refuse(meMvaNummer, QStringLiteral("Du må oppgi MVA-nummer for å registrere ny kunde"));
    }
    if (fOrganizationStructureIsMandatory && f.OrganizationFormId.isEmpty()) {
        details();
        refuse(lcmemOrganisasjonsform,
               QStringLiteral("Du må oppgi organisasjonsform for å registrere ny kunde"));
    }
    const QString peppolId = f.PeppolId.trimmed();
    if (peppolId.isEmpty())
        return true;
    // Has three states: true, false, and none for no API, a failed call or a reply without
    // success.
    std::optional<bool> valid;
    try {
        if (s_.api)
            valid = s_.api->PeppolIdValid(peppolId);
    } catch (const std::exception&) {
        valid.reset();
    }
    // Compared with true and false explicitly, because an empty optional equals neither. Testing
    // the optional itself would only tell that there was an answer, and an invalid id would pass.
    if (valid == true)
        return true;
    if (valid == false) {
        details();
        refuse(mePeppolId, QStringLiteral("Peppol-ID %1 er ikke gyldig").arg(peppolId));
    }
    if (s_.textLog)
        s_.textLog(
            QStringLiteral("An error occured while trying to validate the Peppol-ID %1").arg(peppolId));
    // A check that couldn't be made doesn't stop the sale of the customer's details to the
    // register; the clerk decides, and a no returns to the open window.
    return s_.prompter.confirm(
        QStringLiteral("Peppol-ID"),
        QStringLiteral("Klarte ikke å validere Peppol-ID %1. Vil du likevel registrere kunden?")
            .arg(peppolId));
}

// accept() only ends exec(); the customer is created afterwards by Execute. A broken rule skips
// accept(), so the window stays open with the typed texts.
void TfrmNyKunde::OKBtnClick()
{
    try {
        if (validate())
            accept();
    } catch (const std::exception& e) {
        s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
    }
}

int TfrmNyKunde::create()
{
    const NewCustomerFields f = fields();
    if (apiAvailable())
        return s_.api->Create(NewCustomerMessage(f, s_.api->PosInternalCustomerId(), fCreateAsCustomerType));
    // The shop database gets the name alone; the other fields aren't passed on.
    if (!fEnableLumoraCustomerCreation)
        return ShopCustomerCreation::Create(s_.shop, f.Name);
    const int id = backOffice_->Create(f);
    // Enrolment comes after the creation, so a customer whose creation throws isn't enrolled. The
    // window is closed by now and isVisible() would be false, which is why only the tick is
    // tested.
    if (cbSticktStreet->isChecked())
        s_.loyalty.Enrol({{QStringLiteral("phone"), f.Phone},
                          {QStringLiteral("last_name"), f.Name},
                          {QStringLiteral("email"), f.Email},
                          {QStringLiteral("street1"), f.Address1},
                          {QStringLiteral("street2"), f.Address2},
                          {QStringLiteral("postal_code"), f.PostCode},
                          {QStringLiteral("city"), f.City}});
    return id;
}

int TfrmNyKunde::Execute(const QString& An_IdGiven)
{
    // A configured API that is down stops the registration here and doesn't fall back to a
    // database. Past this point the API is either absent or was available a moment ago.
    if (s_.api && !s_.api->Available())
        throw Exception(
            QStringLiteral("Kan ikke opprette ny kunde nå, fordi Lumora.Api er ikke tilgjengelig"));
    An_Id = An_IdGiven;
    const int level =
        s_.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("CreateNewCustomerLevel"), 0);
    // With no login function there is no employee, which ends the call with -1 just as a cancelled
    // login does.
    const std::optional<QPair<QString, QString>> employee =
        s_.login ? s_.login(level, An_IdGiven) : std::nullopt;
    if (!employee)
        return -1;
    An_Id = employee->first;
    An_Navn = employee->second;
    if (fInTouchEnabled && fInTouchAutoFind) {
        // Texts put in the fields before Execute start the search, and a phone number goes before
        // a name. With both empty no search is made.
        const bool byNumber = !meMobile->text().trimmed().isEmpty();
        if (byNumber || !meCustomerName->text().trimmed().isEmpty()) {
            try {
                findInDirectory(byNumber);
            } catch (const std::exception& e) {
                s_.prompter.showMessage(QString::fromUtf8(e.what()), TMsgDlgType::mtError);
            }
        }
    }
    // Not caught here: an exception from this call leaves Execute before the window opens.
    if (apiAvailable())
        loadOrganizationForms();
    updateOk();
    meCustomerName->setFocus();
    if (exec() != QDialog::Accepted)
        return -1;
    return create();
}

#include "moc_NyKunde.cpp"
