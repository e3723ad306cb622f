/*
 * Talks to the loyalty service by form posts with XML replies. Each operation calls start() to
 * reset the fields to the credentials, adds its own with setParam() and calls send(), which waits
 * for the reply and raises an exception on failure. The reply stays in fHtml and fXMLDocument,
 * which the customer and campaign lookups then read. The fields, the reply and the customer are
 * shared state, so a new operation overwrites what the one before left.
 */
#include "customers/StickyStreet.h"

#include "frame/Exception.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace {

constexpr int StickyStreetWaitMs = 30000;
const QString accountId = QStringLiteral("Vever1");

// The text of the direct child with the name, compared without regard to case; empty when none.
QString childText(const QDomElement& parent, const QString& name)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.tagName().compare(name, Qt::CaseInsensitive) == 0)
            return child.text();
    return {};
}

// Counts from zero and over elements only, so text and comments between them do not shift the
// index. The result is a null element when the parent has too few children.
QDomElement nthChild(const QDomElement& parent, int index)
{
    QDomElement child = parent.firstChildElement();
    for (int i = 0; i < index && !child.isNull(); ++i)
        child = child.nextSiblingElement();
    return child;
}

} // namespace

TStickyStreet::TStickyStreet()
    : api_url(QStringLiteral("https://api.stickystreet.com/api.php"))
{}

void TStickyStreet::start()
{
    // Without this, fields of the former request, such as an amount, would go out again.
    fParams.clear();
    setParam(QStringLiteral("user_id"), user_id);
    setParam(QStringLiteral("user_password"), user_password);
}

// A name already present gets the new value in its old place, so no field is sent twice and the
// order stays that of the first setting.
void TStickyStreet::setParam(const QString& name, const QString& value)
{
    for (auto& param : fParams)
        if (param.first == name) {
            param.second = value;
            return;
        }
    fParams.append({name, value});
}

void TStickyStreet::send()
{
    QByteArray body;
    for (const auto& [name, value] : fParams) {
        if (!body.isEmpty())
            body += '&';
        // Encoding both sides keeps separators inside a value from splitting it: "A&B" goes out as
        // "A%26B".
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(api_url)};
    // Aborts when no data has moved for 30 seconds. The reply then finishes with an error, so the
    // event loop below ends even if the server goes silent.
    request.setTransferTimeout(StickyStreetWaitMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // Given roots replace the system's for this request; they are not added to them.
    if (!trustedRoots.isEmpty())
        tls.setCaCertificates(trustedRoots);
    request.setSslConfiguration(tls);
    QNetworkReply* reply = network.post(request, body);
    // Makes the asynchronous post wait for its end. Other events of the application are still
    // handled meanwhile, so its slots can run before send() returns.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // The deletion waits for an event loop, so the reads below are still valid. The reply is also
    // a child of the local manager and goes with it at the latest.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order of the checks decides the message. Qt reports an error for a status such as 500
    // too, so the status is tested before the general error; it is 0 when no HTTP answer came, and
    // that case falls to the last check.
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        throw Exception(QStringLiteral("StickyStreet sitt sertifikat kunne ikke godkjennes"));
    if (status != 0 && status != 200)
        throw Exception(QStringLiteral("StickyStreet svarte med feil (HTTP-status %1)").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        throw Exception(QStringLiteral("StickyStreet svarer ikke: %1").arg(reply->errorString()));
    // Set before the parsing, so Html() and the debug view have the text even when it is not valid
    // XML. The parsed document is replaced only after success and otherwise remains that of an
    // earlier reply.
    fHtml = QString::fromUtf8(reply->readAll());
    if (DebugWebBrowser)
        DebugWebBrowser(fHtml);
    QDomDocument document;
    QString problem;
    if (!document.setContent(fHtml, &problem))
        throw Exception(QStringLiteral("Svaret fra StickyStreet er ikke gyldig XML: %1").arg(problem));
    fXMLDocument = document;
}

void TStickyStreet::NewUpdateCustomer(const TSSNewEditCustomerInfo& CustomerInfo)
{
    start();
    setParam(QStringLiteral("account_id"), accountId);
    setParam(QStringLiteral("type"), QStringLiteral("record_customer"));
    setParam(QStringLiteral("customer_action"), QStringLiteral("edit"));
    setParam(QStringLiteral("card_number"), CustomerInfo.card_number);
    setParam(QStringLiteral("code"), CustomerInfo.Code);
    setParam(QStringLiteral("last_name"), CustomerInfo.last_name);
    setParam(QStringLiteral("phone"), CustomerInfo.phone);
    setParam(QStringLiteral("email"), CustomerInfo.email);
    setParam(QStringLiteral("street1"), CustomerInfo.street1);
    setParam(QStringLiteral("street2"), CustomerInfo.street2);
    setParam(QStringLiteral("city"), CustomerInfo.city);
    setParam(QStringLiteral("postal_code"), CustomerInfo.postal_code);
    // A blank campaign falls back to the client's own campaign_id.
    setParam(QStringLiteral("campaign_id"),
             CustomerInfo.campaign_id.trimmed().isEmpty() ? campaign_id : CustomerInfo.campaign_id);
    send();
}

// The card number is used only when the code is blank. The stored customer is cleared first, so a
// failed call leaves no earlier member's code behind.
bool TStickyStreet::Get_customer_info(const QString& code, const QString& card_number)
{
    fSSCustomerInfo.Clear();
    start();
    if (!code.trimmed().isEmpty())
        setParam(QStringLiteral("code"), code);
    else
        setParam(QStringLiteral("card_number"), card_number);
    setParam(QStringLiteral("type"), QStringLiteral("customer_info"));
    send();
    // The first element under the root is taken as the member, whatever its tag.
    const QDomElement member = fXMLDocument.documentElement().firstChildElement();
    if (member.isNull())
        throw Exception(QStringLiteral("Svaret fra StickyStreet mangler medlemmet"));
    fSSCustomerInfo.Code = childText(member, QStringLiteral("code"));
    return true;
}

// Looks the member up by card number, since the same reply also holds the campaigns, as the second
// element under the root. The stored customer is therefore replaced as well.
void TStickyStreet::Get_Campaign_info(const QString& CardNumber, TSSCampaignInfo& ASSCampaignInfo)
{
    ASSCampaignInfo.Clear();
    Get_customer_info(QString(), CardNumber);
    const QDomElement campaigns = nthChild(fXMLDocument.documentElement(), 1);
    // No second element is not an error: the call returns with the balance cleared. An empty one
    // raises an exception.
    if (campaigns.isNull())
        return;
    const QDomElement campaign = campaigns.firstChildElement();
    if (campaign.isNull())
        throw Exception(QStringLiteral("Svaret fra StickyStreet mangler kampanjen"));
    ASSCampaignInfo.Id = childText(campaign, QStringLiteral("id"));
    ASSCampaignInfo.Name = childText(campaign, QStringLiteral("name"));
    const QString balance = childText(campaign, QStringLiteral("balance")).trimmed();
    // The C locale reads "12.50" with a point whatever the till uses. A balance that cannot be
    // read raises an exception, while the monetary balance below becomes zero.
    const std::optional<Quantity> points = Quantity::tryParse(balance, QLocale::c());
    if (!points)
        throw Exception(QStringLiteral("Saldoen \"%1\" fra StickyStreet er ikke et tall").arg(balance));
    ASSCampaignInfo.Balance = *points;
    ASSCampaignInfo.Monetary_Balance =
        Money::tryParse(childText(campaign, QStringLiteral("monetary_balance")).trimmed(), QLocale::c())
            .value_or(Money());
}

// The second argument is ignored and the fixed accountId is sent. The result is always true, as
// failures arrive as exceptions.
bool TStickyStreet::record_activity(const QString& code, const QString&, Money amount,
                                    const QString& Acampaign_id)
{
    start();
    if (!code.isEmpty())
        setParam(QStringLiteral("code"), code);
    setParam(QStringLiteral("account_id"), accountId);
    setParam(QStringLiteral("type"), QStringLiteral("record_activity"));
    setParam(QStringLiteral("campaign_id"), Acampaign_id.trimmed().isEmpty() ? campaign_id : Acampaign_id);
    setParam(QStringLiteral("amount"), amount.toPlainString(2));
    send();
    return true;
}

bool TStickyStreet::redeem(const QString& code, const QString&, Money amount)
{
    start();
    if (!code.isEmpty())
        setParam(QStringLiteral("code"), code);
    setParam(QStringLiteral("account_id"), accountId);
    setParam(QStringLiteral("type"), QStringLiteral("redeem"));
    // Unlike record_activity, the campaign is always the client's own.
    setParam(QStringLiteral("campaign_id"), campaign_id);
    setParam(QStringLiteral("custom_dollars_redeem"), amount.toPlainString(2));
    send();
    return true;
}
