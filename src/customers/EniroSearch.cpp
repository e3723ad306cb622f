/*
 * Asks the phone directory for vCards over HTTP and keeps the parsed cards for reading by index.
 * Both public searches end in one private step that checks the address, builds the query with the
 * account in it, waits for the body and then replaces the list. The wait runs in a local event
 * loop, so the caller gets its answer synchronously while other events are still handled.
 */
#include "customers/EniroSearch.h"

#include "frame/Exception.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int DirectoryWaitMs = 30000;

// Cuts at the first colon: "a:b:c" gives "b:c", and a value without a colon comes back whole.
QString afterColon(const QString& value)
{
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    return colon < 0 ? value : value.mid(colon + 1);
}

// The reply's body; raises on any failure with a text that leaves out the address, which holds the
// password.
QByteArray fetch(const QUrl& url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // A transfer that stalls this long is aborted, which also emits finished; otherwise a silent
    // server would keep the loop below waiting.
    request.setTransferTimeout(DirectoryWaitMs);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Only queues the deletion, so the reply can still be read below.
    reply->deleteLater();
    // The attribute is missing, and so 0, when no HTTP answer arrived; that tells an error status
    // from a failed connection or certificate.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200)
        return reply->readAll();
    if (status != 0)
        throw Exception(QStringLiteral("Telefonkatalogen svarte med feil (HTTP-status %1)").arg(status));
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        throw Exception(QStringLiteral("Telefonkatalogens sertifikat kunne ikke godkjennes"));
    throw Exception(QStringLiteral("Telefonkatalogen svarer ikke"));
}

} // namespace

TEniroSearch::TEniroSearch(QString url, QString password, QString userName)
    : FeniroUrl(std::move(url))
    , FpassWord(std::move(password))
    , FuserName(std::move(userName))
{}

bool TEniroSearch::AllowedAddress(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && QHostAddress(parsed.host()).isLoopback());
}

void TEniroSearch::SearchByName(const QString& name)
{
    search("qry", name);
}

void TEniroSearch::SearchByNumber(const QString& number)
{
    search("Qnumber", QString(number).remove(QLatin1Char(' ')));
}

void TEniroSearch::search(const char* criterion, const QString& value)
{
    if (!AllowedAddress(FeniroUrl))
        throw Exception(QStringLiteral("Telefonkatalogen kan bare brukes over https. Sjekk adressen i "
                                       "innstillingen \"InTouch\"/\"URL\"."));
    // Values are percent-encoded, so an & or = inside a name or password cannot split the query.
    const QByteArray query = QByteArray(criterion) + '=' + QUrl::toPercentEncoding(value) +
                             "&format=bigvcard&username=" + QUrl::toPercentEncoding(FuserName) +
                             "&password=" + QUrl::toPercentEncoding(FpassWord);
    QUrl url(FeniroUrl.trimmed());
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    FListOfVCards = VCard::ReadAll(fetch(url));
}

std::optional<VCard> TEniroSearch::GetVCard(int index) const
{
    if (index < 0 || index >= FListOfVCards.size())
        return std::nullopt;
    // Works on a copy: cutting the stored card would turn "a:b:c" into "b:c" on the first call and
    // "c" on the second.
    VCard card = FListOfVCards.at(index);
    for (VCard::Address& address : card.Addresses) {
        address.PostalCode = afterColon(address.PostalCode);
        address.Locality = afterColon(address.Locality);
        address.StreetAddress = afterColon(address.StreetAddress);
    }
    card.FamilyName = afterColon(card.FamilyName);
    card.GivenName = afterColon(card.GivenName);
    return card;
}
