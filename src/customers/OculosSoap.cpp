/*
 * Asks the coupon service for a customer's coupons over SOAP and turns the XML answer into models.
 * CouponList() builds the envelope, posts it through OculosHttp and gives body and status to
 * readCouponListReply(), which calls readCoupon() for each coupon, and that in turn
 * readSaleViewModel(). The readers share one QXmlStreamReader, so each must start on its element's
 * start tag and leave the reader on the matching end tag.
 */
#include "customers/OculosSoap.h"

#include "customers/OculosHttp.h"
#include "frame/Exception.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString soapEnvelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Text that is no integer, or one beyond the range of int, gives 0 instead of an error.
int soapInt(const QString& text)
{
    return text.trimmed().toInt();
}

// Accepts times with or without milliseconds; text that does not parse gives an invalid QDateTime.
QDateTime soapDateTime(const QString& text)
{
    return QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
}

ItemSaleViewModel readSaleViewModel(QXmlStreamReader& xml)
{
    ItemSaleViewModel model;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (name == QLatin1String("Id"))
            model.Id = soapInt(text);
        else if (name == QLatin1String("Name"))
            model.Name = text;
        else if (name == QLatin1String("Info"))
            model.Info = text;
        else if (name == QLatin1String("TypeId"))
            model.TypeId = soapInt(text);
    }
    return model;
}

// The attribute is looked up by namespace, so the prefix used in the reply does not matter.
bool isNil(const QXmlStreamReader& xml)
{
    return xml.attributes().value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                                  QStringLiteral("nil")) == QLatin1String("true");
}

CouponModel readCoupon(QXmlStreamReader& xml)
{
    CouponModel coupon;
    // The loop ends at the coupon's own end tag. Every pass must therefore consume its child
    // completely, or the next call would step into that child instead of on to its sibling.
    while (xml.readNextStartElement()) {
        // Copied, because readElementText() moves the reader on before the name is compared.
        const QString name = xml.name().toString();
        if (name == QLatin1String("LumoraSaleViewModel")) {
            // A nil element still has to be skipped to its end tag; the model then keeps its
            // default values.
            if (isNil(xml))
                xml.skipCurrentElement();
            else
                coupon.LumoraSaleViewModel = readSaleViewModel(xml);
            continue;
        }
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        // These tables pair an element name with the member it fills, so a new field of these
        // types needs only a new entry. Names without a match are ignored, and a repeated element
        // overwrites the earlier value.
        const std::pair<const char*, int*> integers[] = {{"Id", &coupon.Id},
                                                         {"CampaignId", &coupon.CampaignId},
                                                         {"DomainId", &coupon.DomainId},
                                                         {"StoreId", &coupon.StoreId},
                                                         {"CashRegisterId", &coupon.CashRegisterId},
                                                         {"CashierId", &coupon.CashierId},
                                                         {"UseCount", &coupon.UseCount},
                                                         {"CreatedBy", &coupon.CreatedBy},
                                                         {"UpdatedBy", &coupon.UpdatedBy},
                                                         {"Revoked", &coupon.Revoked},
                                                         {"Redeemed", &coupon.Redeemed}};
        const std::pair<const char*, QString*> texts[] = {
            {"CouponId", &coupon.CouponId},       {"Email", &coupon.Email},
            {"MobilePhone", &coupon.MobilePhone}, {"Barcode", &coupon.Barcode},
            {"Description", &coupon.Description}, {"ImageUrl", &coupon.ImageUrl}};
        const std::pair<const char*, QDateTime*> times[] = {{"ValidFrom", &coupon.ValidFrom},
                                                            {"ValidTo", &coupon.ValidTo},
                                                            {"CreatedAt", &coupon.CreatedAt},
                                                            {"UpdatedAt", &coupon.UpdatedAt}};
        for (const auto& [field, target] : integers)
            if (name == QLatin1String(field))
                *target = soapInt(text);
        for (const auto& [field, target] : texts)
            if (name == QLatin1String(field))
                *target = text;
        for (const auto& [field, target] : times)
            if (name == QLatin1String(field))
                *target = soapDateTime(text);
        // Kept out of the integer table because a number such as 3000000000 does not fit an int
        // and would come out of soapInt() as 0.
        if (name == QLatin1String("MembershipNumber"))
            coupon.MembershipNumber = text.trimmed().toLongLong();
    }
    return coupon;
}

// The coupons of the answer; raises for a fault or a reply that is no answer.
ArrayOfCouponModel readCouponListReply(const QByteArray& body, int status)
{
    QXmlStreamReader xml(body);
    ArrayOfCouponModel coupons;
    bool answered = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Faults are looked for whatever the HTTP status is, so the service's own text reaches the
        // user instead of a bare status number.
        if (xml.name() == QLatin1String("Fault") && xml.namespaceUri() == soapEnvelopeNamespace) {
            QString fault;
            while (xml.readNextStartElement())
                if (xml.name() == QLatin1String("faultstring"))
                    fault = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    xml.skipCurrentElement();
            throw Exception(QStringLiteral("Oculos avviste forespørselen: %1").arg(fault.trimmed()));
        }
        if (xml.name() == QLatin1String("CouponListResult") &&
            xml.namespaceUri() == OculosSoap::TargetNamespace) {
            answered = true;
            // A nil result is a valid answer without coupons, so answered is already set and the
            // empty list is returned.
            if (isNil(xml))
                break;
            while (xml.readNextStartElement())
                if (xml.name() == QLatin1String("CouponModel"))
                    coupons.append(readCoupon(xml));
                else
                    xml.skipCurrentElement();
            break;
        }
    }
    // A reply cut off inside the list sets the reader's error, so a partial list is never
    // returned. An answer that was found counts whatever the status: status 500 raises here only
    // when no result element was read.
    if (xml.hasError() || (!answered && status != 200))
        throw Exception(QStringLiteral("Svaret fra Oculos kunne ikke leses (HTTP-status %1)").arg(status));
    // Reached without an answer only for well-formed XML with status 200.
    if (!answered)
        throw Exception(QStringLiteral("Svaret fra Oculos mangler kupongene"));
    return coupons;
}

} // namespace

// Serves three uses that must agree: the elements of the request, the SOAPAction value and the
// match on the reply's result element.
const QString OculosSoap::TargetNamespace = QStringLiteral("http://tempuri.org/");

OculosSoap::OculosSoap(OculosHttp& http, QString EndpointAddress)
    : http_(http)
    , EndpointAddress_(std::move(EndpointAddress))
{}

QByteArray OculosSoap::CouponListEnvelope(const QString& id, const QString& departmentId)
{
    QByteArray envelope;
    QXmlStreamWriter xml(&envelope);
    xml.writeStartDocument();
    xml.writeNamespace(soapEnvelopeNamespace, QStringLiteral("soap"));
    xml.writeStartElement(soapEnvelopeNamespace, QStringLiteral("Envelope"));
    xml.writeStartElement(soapEnvelopeNamespace, QStringLiteral("Body"));
    // Declared before CouponList is written, so that element and its two children go out in the
    // target namespace without a prefix.
    xml.writeDefaultNamespace(TargetNamespace);
    xml.writeStartElement(TargetNamespace, QStringLiteral("CouponList"));
    xml.writeTextElement(TargetNamespace, QStringLiteral("id"), id);
    xml.writeTextElement(TargetNamespace, QStringLiteral("departmentId"), departmentId);
    // Closes the elements still open: CouponList, Body and Envelope.
    xml.writeEndDocument();
    return envelope;
}

ArrayOfCouponModel OculosSoap::CouponList(const QString& id, const QString& departmentId)
{
    // PostSoap() does not raise for an HTTP error status, which lets a fault sent with status 500
    // reach the reader.
    const OculosHttp::Reply reply = http_.PostSoap(EndpointAddress_, CouponListEnvelope(id, departmentId),
                                                   TargetNamespace + QStringLiteral("CouponList"));
    return readCouponListReply(reply.body, reply.status);
}
