/*
 * Checks a SAF-T cash register file with outside tools: xmllint holds it against the schema, and
 * openssl verifies the chain of signatures over its transactions. Both checks answer with a text
 * that is empty when no error was found. chainErrors() walks the transactions with elements() and
 * childText() and stops at the first that does not match.
 */
#include "support/SaftFileChecks.h"
#include "support/HangGuard.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace SaftFileChecks {

QString schemaFile()
{
    return TestEnvironment::standardsDir() +
           QStringLiteral("/saft-cash-register/Norwegian_SAF-T_Cash_Register_Schema_v_1.00.xsd");
}

QString schemaErrors(const QString& file)
{
    QProcess xmllint;
    // xmllint reports its errors on the error channel, and readAll() reads the standard one, so
    // the two are merged.
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaFile(), file});
    xmllint.waitForFinished(60000);
    return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAll());
}

// Takes direct children only and keeps the document's order, which the chain of signatures depends
// on.
QList<QDomElement> elements(const QDomNode& parent, const QString& name)
{
    QList<QDomElement> found;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        found.append(e);
    return found;
}

// A missing child gives an empty text.
QString childText(const QDomElement& parent, const QString& name)
{
    return parent.firstChildElement(name).text();
}

// Each signed text begins with the signature before it, so a transaction that is changed, removed
// or moved breaks the chain. The work folder must be writable.
QString chainErrors(const QByteArray& xml, const QString& publicKeyFile, const QString& workFolder)
{
    QDomDocument document;
    // Namespace processing is off, so n1: stays part of the tag names, as they are spelled below.
    if (!document.setContent(xml, false))
        return QStringLiteral("not XML");
    const QDomElement cashRegister = document.documentElement()
                                         .firstChildElement(QStringLiteral("n1:company"))
                                         .firstChildElement(QStringLiteral("n1:location"))
                                         .firstChildElement(QStringLiteral("n1:cashregister"));
    // The first transaction has none before it and is signed with 0 in that place.
    QString previous = QStringLiteral("0");
    for (const QDomElement& t : elements(cashRegister, QStringLiteral("n1:cashtransaction"))) {
        // The fields are joined in this order, such as 0;2026-03-05;14:30:00;1;125.00;100.00 for a
        // first transaction. The amounts are taken as the file spells them, since another spelling
        // would not match.
        const QString text = QStringList{previous,
                                         childText(t, QStringLiteral("n1:transDate")),
                                         childText(t, QStringLiteral("n1:transTime")),
                                         childText(t, QStringLiteral("n1:nr")),
                                         childText(t, QStringLiteral("n1:transAmntIn")),
                                         childText(t, QStringLiteral("n1:transAmntEx"))}
                                 .join(QLatin1Char(';'));
        const QString signature = childText(t, QStringLiteral("n1:signature"));
        QFile textFile(QDir(workFolder).filePath(QStringLiteral("text")));
        QFile signatureFile(QDir(workFolder).filePath(QStringLiteral("sig")));
        if (!textFile.open(QIODevice::WriteOnly) || !signatureFile.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write");
        textFile.write(text.toUtf8());
        // The file holds the signature as base64, but openssl wants the raw bytes.
        signatureFile.write(QByteArray::fromBase64(signature.toLatin1()));
        // Closing writes out what is still buffered, before openssl opens the files.
        textFile.close();
        signatureFile.close();
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"),
                       publicKeyFile, QStringLiteral("-signature"), signatureFile.fileName(),
                       textFile.fileName()});
        openssl.waitForFinished(HangGuardMs);
        if (openssl.exitCode() != 0)
            return QStringLiteral("no match: ") + text;
        // The next text takes the signature in its base64 form, not decoded.
        previous = signature;
    }
    return {};
}

} // namespace SaftFileChecks
