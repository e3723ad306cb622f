/*
 * Connects customer handling and completed sales to the StickyStreet client, when the ini enables
 * it. Customer data takes one path to the service: CustomerChosen renames the register's columns,
 * Enrol passes its map on as it is, and both end in send. Sending a customer and recording a
 * purchase swallow the client's standard exceptions, so a failing service does not stop the work
 * at the till; a balance request lets them through to the caller.
 */
#include "sales/window/ProgramLoyalty.h"

#include "customers/LojaleKunderDlg.h"
#include "frame/config/IniAccess.h"

#include <QApplication>

#include <algorithm>

namespace {

// The row's value by column name without regard to case, trimmed; empty when the column is missing.
QString loyaltyField(const QVariantMap& row, const QString& name)
{
    // The map is sorted by key and the first match wins: with both KU_NAVN and Ku_Navn present,
    // KU_NAVN is used, even if its value is empty.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString().trimmed();
    return {};
}

} // namespace

ProgramLoyalty::ProgramLoyalty(std::unique_ptr<TStickyStreet> client, Prompter& prompter)
    : client_(std::move(client))
    , prompter_(prompter)
{}

// Gives null when the section is not enabled, so the caller must be ready for having no loyalty
// service.
std::shared_ptr<ProgramLoyalty> ProgramLoyalty::FromIni(const IniAccess& ini, Prompter& prompter)
{
    const QString section = QStringLiteral("StickyStreet");
    if (!ini.ReadBool(section, QStringLiteral("Enabled"), false))
        return nullptr;
    auto client = std::make_unique<TStickyStreet>();
    client->user_id = ini.ReadString(section, QStringLiteral("user_id"), QString());
    client->user_password = ini.ReadString(section, QStringLiteral("user_password"), QString());
    client->campaign_id = ini.ReadString(section, QStringLiteral("campaign_id"), QString());
    auto loyalty = std::make_shared<ProgramLoyalty>(std::move(client), prompter);
    if (ini.ReadBool(section, QStringLiteral("DebugWebBrowser"), false)) {
        loyalty->debug_ = std::make_unique<TfrmStickyStreetDebug>();
        // The callback only borrows the window that debug_ owns, so debug_ must not be reset while
        // the client can still call back.
        loyalty->client_->DebugWebBrowser = [window = loyalty->debug_.get()](const QString& reply) {
            window->ShowReply(reply);
        };
    }
    return loyalty;
}

LoyaltyBalance ProgramLoyalty::GetCampaignInfo(const QString& cardNumber)
{
    TSSCampaignInfo campaign;
    // Must run first: the code returned below is read from the customer the client holds after
    // this call.
    client_->Get_Campaign_info(cardNumber, campaign);
    return {client_->SSCustomerInfo().Code, campaign.Balance, campaign.Monetary_Balance};
}

void ProgramLoyalty::ShowMemberInfo(const QString& phone)
{
    TfrmLojaleKunderDlg dialog({TLoyaltyType::ltStickyStreet, OculosSettings(), prompter_, {}, 0},
                               QApplication::activeWindow());
    dialog.Execute(*client_, phone);
}

void ProgramLoyalty::send(const QVariantMap& values)
{
    TSSNewEditCustomerInfo info;
    // One number identifies the member everywhere: " 12345678 " is trimmed and becomes code,
    // account, card number and phone alike.
    info.Code = info.account_id = info.card_number = info.phone =
        loyaltyField(values, QStringLiteral("phone"));
    info.last_name = loyaltyField(values, QStringLiteral("last_name"));
    info.email = loyaltyField(values, QStringLiteral("email"));
    info.street1 = loyaltyField(values, QStringLiteral("street1"));
    info.street2 = loyaltyField(values, QStringLiteral("street2"));
    info.postal_code = loyaltyField(values, QStringLiteral("postal_code"));
    info.city = loyaltyField(values, QStringLiteral("city"));
    try {
        client_->NewUpdateCustomer(info);
    } catch (const std::exception&) {
        // The customer is chosen or created whatever the service says.
    }
}

void ProgramLoyalty::CustomerChosen(const QVariantMap& row)
{
    // Looks for the column, in any letter case, and not at its value. A row without it, such as an
    // empty one, is not sent.
    const bool hasPhone = std::any_of(row.keyBegin(), row.keyEnd(), [](const QString& key) {
        return key.compare(QLatin1String("Ku_Telefon"), Qt::CaseInsensitive) == 0;
    });
    if (!hasPhone)
        return;
    send({{QStringLiteral("phone"), loyaltyField(row, QStringLiteral("Ku_Telefon"))},
          {QStringLiteral("last_name"), loyaltyField(row, QStringLiteral("Ku_Navn"))},
          {QStringLiteral("email"), loyaltyField(row, QStringLiteral("Ku_Epost"))},
          {QStringLiteral("street1"), loyaltyField(row, QStringLiteral("Ku_Adresse1"))},
          {QStringLiteral("street2"), loyaltyField(row, QStringLiteral("Ku_Adresse2"))},
          {QStringLiteral("postal_code"), loyaltyField(row, QStringLiteral("Ku_Po_Id"))},
          {QStringLiteral("city"), loyaltyField(row, QStringLiteral("Ku_Po_Navn"))}});
}

// The map must already use the keys send reads, such as phone and last_name; a missing one goes
// out as empty text.
void ProgramLoyalty::Enrol(const QVariantMap& customer)
{
    send(customer);
}

void ProgramLoyalty::RecordPurchase(const QString& code, Money total)
{
    // A code of nothing but blanks counts as no member, and the service is not called.
    if (code.trimmed().isEmpty())
        return;
    try {
        client_->record_activity(code, QString(), total, QString());
    } catch (const std::exception&) {
        // The payment is complete; a purchase the service did not take is not the clerk's to mend.
    }
}
