/*
 * Splits a raw mail into a tree of parts and answers questions about each one. parse() separates
 * header from body, reads the fields and, for a multipart, cuts the body at its boundary and
 * parses the pieces the same way. Bodies are stored undecoded; decodedBody() and text() undo the
 * encodings on each call, using the part's own header fields.
 */
#include "services/MimeEntity.h"

#include "services/MailTextCoding.h"

namespace {

// The mail itself decides how deep it nests, so this bounds the recursion; a multipart at depth 20
// keeps its body but gets no parts.
constexpr int DeepestNesting = 20;

// The header block ends at the first empty line; a mail without one is all header.
qsizetype bodyStart(const QByteArray& raw, qsizetype* headerEnd)
{
    qsizetype crlf = raw.indexOf("\r\n\r\n");
    qsizetype lf = raw.indexOf("\n\n");
    // A leading empty line means there are no fields, and must be tested before the searches
    // below, which could find a later empty line.
    if (raw.startsWith("\r\n")) {
        *headerEnd = 0;
        return 2;
    }
    if (raw.startsWith('\n')) {
        *headerEnd = 0;
        return 1;
    }
    // The earlier of the two kinds of empty line wins. With "\r\n\r\n" at 10 the header is bytes 0
    // to 9 and the body starts at 14.
    if (crlf >= 0 && (lf < 0 || crlf < lf)) {
        *headerEnd = crlf;
        return crlf + 4;
    }
    if (lf >= 0) {
        *headerEnd = lf;
        return lf + 2;
    }
    *headerEnd = raw.size();
    return raw.size();
}

// Text before the first delimiter and after the closing one is dropped. With boundary "b", the
// body "--b\r\nHi\r\n--b--" has partStart 5 and its second delimiter at 9; taking off the line
// break moves the end to 7, which leaves "Hi".
QList<QByteArray> splitParts(const QByteArray& body, const QByteArray& boundary)
{
    QList<QByteArray> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = 0;
    qsizetype partStart = -1;
    while (position <= body.size()) {
        qsizetype lineEnd = body.indexOf('\n', position);
        if (lineEnd < 0)
            lineEnd = body.size();
        QByteArray line = body.mid(position, lineEnd - position);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(delimiter)) {
            // "--b--" ends the list, while "--b" starts another part.
            const bool closing = line.mid(delimiter.size()).startsWith("--");
            if (partStart >= 0) {
                // The line break before the delimiter belongs to it.
                qsizetype partEnd = position;
                if (partEnd > partStart && body.at(partEnd - 1) == '\n')
                    --partEnd;
                if (partEnd > partStart && body.at(partEnd - 1) == '\r')
                    --partEnd;
                parts.append(body.mid(partStart, partEnd - partStart));
            }
            if (closing)
                return parts;
            partStart = lineEnd + 1;
        }
        position = lineEnd + 1;
    }
    // Without a closing delimiter, as in a mail cut short, the last part runs to the end of the
    // body.
    if (partStart >= 0 && partStart < body.size())
        parts.append(body.mid(partStart));
    return parts;
}

} // namespace

MimeEntity MimeEntity::parse(const QByteArray& raw)
{
    return parse(raw, 0);
}

MimeEntity MimeEntity::parse(const QByteArray& raw, int depth)
{
    MimeEntity entity;
    qsizetype headerEnd = 0;
    const qsizetype start = bodyStart(raw, &headerEnd);
    entity.readHeaders(raw.left(headerEnd));
    entity.body_ = raw.mid(start);
    if (entity.isMultipart() && depth < DeepestNesting) {
        // Taken raw, since the boundary must match the body byte for byte.
        const QByteArray boundary = entity.rawParameter("Content-Type", "boundary");
        // An empty boundary would make each line starting with "--" a delimiter, so such a
        // multipart gets no parts.
        if (!boundary.isEmpty())
            for (const QByteArray& part : splitParts(entity.body_, boundary))
                entity.parts_.append(parse(part, depth + 1));
    }
    return entity;
}

void MimeEntity::readHeaders(const QByteArray& block)
{
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A folded line joins the field before it, with one space in place of the break and its
        // indent.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !headers_.isEmpty()) {
            headers_.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // Names are stored in lower case to match the key in header(). Repeated fields are all
        // kept in order, and header() returns the first.
        headers_.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
}

QByteArray MimeEntity::header(const QByteArray& name) const
{
    const QByteArray key = name.toLower();
    for (const auto& [field, value] : headers_)
        if (field == key)
            return value;
    return {};
}

QByteArray MimeEntity::mediaType() const
{
    const QByteArray type = header("Content-Type").split(';').value(0).trimmed().toLower();
    return type.isEmpty() ? QByteArrayLiteral("text/plain") : type;
}

QByteArray MimeEntity::rawParameter(const QByteArray& field, const QByteArray& name) const
{
    const QByteArray value = header(field);
    const QByteArray key = name.toLower();
    // Parameters are split at semicolons outside quotes.
    qsizetype position = value.indexOf(';');
    // At the top of each round position stands on the semicolon before a parameter; -1 means there
    // are no more.
    while (position >= 0 && position < value.size()) {
        ++position;
        while (position < value.size() && (value.at(position) == ' ' || value.at(position) == '\t'))
            ++position;
        const qsizetype equals = value.indexOf('=', position);
        if (equals < 0)
            return {};
        const QByteArray parameterName = value.mid(position, equals - position).trimmed().toLower();
        QByteArray parameterValue;
        qsizetype next = equals + 1;
        if (next < value.size() && value.at(next) == '"') {
            ++next;
            // A semicolon inside quotes belongs to the value, so "a;b.pdf" stays whole, and a
            // backslash makes the next character literal.
            while (next < value.size() && value.at(next) != '"') {
                if (value.at(next) == '\\' && next + 1 < value.size())
                    ++next;
                parameterValue += value.at(next);
                ++next;
            }
            // Skips whatever stands between the closing quote and the next semicolon.
            next = value.indexOf(';', next);
        } else {
            const qsizetype end = value.indexOf(';', next);
            // Without a further semicolon the length -1 takes the rest of the field, and next
            // becomes -1, which ends the loop.
            parameterValue = value.mid(next, end < 0 ? -1 : end - next).trimmed();
            next = end;
        }
        if (parameterName == key)
            return parameterValue;
        position = next;
    }
    return {};
}

QString MimeEntity::parameter(const QByteArray& field, const QByteArray& name) const
{
    return MailTextCoding::decodeHeader(rawParameter(field, name));
}

QString MimeEntity::fileName() const
{
    const QString name = parameter("Content-Disposition", "filename");
    return name.isEmpty() ? parameter("Content-Type", "name") : name;
}

bool MimeEntity::isAttachment() const
{
    if (isMultipart())
        return false;
    const QByteArray disposition = header("Content-Disposition").split(';').value(0).trimmed().toLower();
    // One sign is enough: a text part with a file name is an attachment even when marked inline,
    // and so is an image without a name.
    return disposition == "attachment" || !fileName().isEmpty() || !mediaType().startsWith("text/");
}

QByteArray MimeEntity::decodedBody() const
{
    return MailTextCoding::decodeTransfer(body_, header("Content-Transfer-Encoding"));
}

QString MimeEntity::text() const
{
    // The transfer encoding must be undone first, as the character set describes the bytes beneath
    // it. Without a charset parameter decodeCharset() tries UTF-8 and then Windows-1252.
    return MailTextCoding::decodeCharset(decodedBody(), rawParameter("Content-Type", "charset"));
}
