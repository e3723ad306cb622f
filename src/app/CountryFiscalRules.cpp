/*
 * Connects the fiscal library's helper to the program: it turns the back-office facade, the device
 * manager and the settings row into the forms the helper takes. This class owns the control unit
 * client and the drawer, while the helper holds plain pointers to them. SetUp hands over whatever
 * is set at that time, so the API, hardware and exempt numbers belong before it.
 */
#include "app/CountryFiscalRules.h"

#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/ControlUnitApiClient.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "devices/TillHardware.h"
#include "frame/actions/SaleStartRules.h"

namespace {

// The receipt printer of the device manager as it is at each question: the devices open after start.
class DeviceManagerDrawer final : public IFiscalHardware
{
public:
    explicit DeviceManagerDrawer(IHardware& hardware)
        : hardware_(hardware)
    {}
    bool HasReceiptPrinter() const override { return printer() != nullptr; }
    TDrawerState GetDrawerState() override
    {
        TReceiptPrinter* device = printer();
        // Without a printer the drawer is reported as closed.
        return device ? device->GetDrawerState() : TDrawerState::drawerStateClosed;
    }

private:
    TReceiptPrinter* printer() const
    {
        // Each step may give null: other hardware than TillHardware, no devices yet, or no receipt
        // printer. All end as no printer.
        auto* till = dynamic_cast<TillHardware*>(&hardware_);
        THardware* devices = till ? till->Devices() : nullptr;
        return devices ? devices->ReceiptPrinter() : nullptr;
    }

    IHardware& hardware_;
};

// Keeps a database null apart from an empty text, which toString alone would not.
TNullable<QString> nullableText(const QVariant& value)
{
    if (value.isNull())
        return {};
    return value.toString();
}

} // namespace

CountryFiscalRules::CountryFiscalRules(QStringList exemptOrganisationNumbers)
{
    helper_.ExemptOrganisationNumbers = std::move(exemptOrganisationNumbers);
}

CountryFiscalRules::~CountryFiscalRules() = default;

void CountryFiscalRules::SetApi(IApiFacade* api)
{
    auto* backOffice = dynamic_cast<TapiWrapper*>(api);
    controlUnit_ = backOffice ? std::make_unique<TControlUnitApiClient>(*backOffice) : nullptr;
    // Replacing controlUnit_ destroyed the former client, so the helper's pointer must be renewed
    // straight away. It becomes null when there is no client.
    helper_.Api = controlUnit_.get();
}

void CountryFiscalRules::SetShopIdentity(const QString& departmentId, const QString& posId,
                                         const QString& organisationNumber)
{
    helper_.DepartmentId = departmentId;
    helper_.PosId = posId;
    helper_.OrganisationNumber = organisationNumber;
}

void CountryFiscalRules::SetHardware(IHardware* hardware)
{
    drawer_ = hardware ? std::make_unique<DeviceManagerDrawer>(*hardware) : nullptr;
    // Same pairing as in SetApi: the helper must not keep a pointer to the replaced drawer.
    helper_.Hardware = drawer_.get();
}

void CountryFiscalRules::SetUp(const ISettingsRow& settings)
{
    CertificationSettings values;
    values.IN_KASSENR = settings.Value(QStringLiteral("IN_KASSENR")).toString();
    values.IN_AVDNR = settings.Value(QStringLiteral("IN_AVDNR")).toString();
    values.IN_ORGNR = settings.Value(QStringLiteral("IN_ORGNR")).toString();
    values.IN_LA_ID = settings.Value(QStringLiteral("IN_LA_ID")).toString();
    // The one setting passed on as null when it is null; the others become empty text.
    values.IN_VU_ID = nullableText(settings.Value(QStringLiteral("IN_VU_ID")));
    values.IN_NAVN = settings.Value(QStringLiteral("IN_NAVN")).toString();
    values.exemptOrganisationNumbers = helper_.ExemptOrganisationNumbers;
    helper_.Setup(certification_, values, helper_.Api, helper_.Hardware);
}
