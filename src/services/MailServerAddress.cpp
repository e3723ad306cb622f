/*
 * Splits an account's server field into host, port and encryption mode.
 */
#include "services/MailServerAddress.h"

namespace {

constexpr quint16 SmtpSubmissionPort = 587;
constexpr quint16 SmtpsPort = 465;
constexpr quint16 Pop3Port = 110;
constexpr quint16 Pop3sPort = 995;

} // namespace

MailServerAddress MailServerAddress::parse(const QString& serverField, Protocol protocol)
{
    MailServerAddress address;
    address.Name = serverField.trimmed();
    address.Host = address.Name;
    address.Port = protocol == Protocol::Smtp ? SmtpSubmissionPort : Pop3Port;
    const qsizetype colon = address.Name.lastIndexOf(QLatin1Char(':'));
    // "host:995" gives the host "host" and port 995. With "host:0", "host:70000" or "host:abc" the
    // whole text stays the host and the protocol's default port stands.
    if (colon > 0) {
        bool ok = false;
        const uint port = address.Name.mid(colon + 1).toUInt(&ok);
        if (ok && port > 0 && port <= 0xFFFF) {
            address.Host = address.Name.left(colon);
            address.Port = quint16(port);
        }
    }
    // The port number alone decides, whichever protocol was asked for.
    address.ImplicitTls = address.Port == SmtpsPort || address.Port == Pop3sPort;
    return address;
}
