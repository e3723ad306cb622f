#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

// One part of a received mail as it travels: its header fields and its body, and for a multipart its
// parts in order. Parsing never fails: what cannot be read is kept as plain body text.
class MimeEntity
{
public:
    static MimeEntity parse(const QByteArray& raw);

    // The unfolded value of the first field of that name, empty when there is none.
    QByteArray header(const QByteArray& name) const;
    // The media type in lower case ("text/plain" when none is given).
    QByteArray mediaType() const;
    // A parameter of a structured field ("charset" of Content-Type), unquoted, encoded words decoded.
    QString parameter(const QByteArray& field, const QByteArray& name) const;
    // The file name of an attachment (Content-Disposition filename, else Content-Type name).
    QString fileName() const;
    bool isAttachment() const;
    bool isMultipart() const { return mediaType().startsWith("multipart/"); }
    const QVector<MimeEntity>& parts() const { return parts_; }
    // The body with its transfer encoding undone.
    QByteArray decodedBody() const;
    // The body of a text part in its character set.
    QString text() const;

private:
    static MimeEntity parse(const QByteArray& raw, int depth);
    void readHeaders(const QByteArray& block);
    QByteArray rawParameter(const QByteArray& field, const QByteArray& name) const;

    QList<QPair<QByteArray, QByteArray>> headers_;
    QByteArray body_;
    QVector<MimeEntity> parts_;
};
