/*
 * Derives a local file name for a received attachment and decides by its extension whether it may
 * be opened or printed. Only the extension of the received name is used; extensionOf is the shared
 * filter.
 */
#include "services/MailAttachmentFile.h"

#include <QStringList>

namespace MailAttachmentFile {

namespace {

constexpr qsizetype LongestExtension = 10;

} // namespace

QString extensionOf(const QString& receivedName)
{
    const QString name = receivedName.trimmed();
    // Both separators count, whatever the platform: "a\b/Bill.v2.PDF" gives "Bill.v2.PDF", and
    // then ".PDF".
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString last = name.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString extension = last.mid(dot + 1);
    if (extension.isEmpty() || extension.size() > LongestExtension)
        return {};
    // Only ASCII letters and digits pass; one other character drops the whole extension.
    for (const QChar c : extension) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')))
            return {};
    }
    return QLatin1Char('.') + extension;
}

QString path(const QString& folder, qint64 attachmentId, const QString& receivedName)
{
    // Attachment 17 named "Bill.PDF" becomes "17.PDF" in the folder, so equal received names do
    // not collide.
    return folder + QLatin1Char('/') + QString::number(attachmentId) + extensionOf(receivedName);
}

bool mayOpen(const QString& receivedName)
{
    static const QStringList viewable = {
        QStringLiteral(".pdf"),  QStringLiteral(".txt"),  QStringLiteral(".csv"), QStringLiteral(".jpg"),
        QStringLiteral(".jpeg"), QStringLiteral(".png"),  QStringLiteral(".gif"), QStringLiteral(".odt"),
        QStringLiteral(".ods"),  QStringLiteral(".docx"), QStringLiteral(".xlsx")};
    // A name without a usable extension gives an empty string, which is not listed.
    return viewable.contains(extensionOf(receivedName).toLower());
}

bool mayPrint(const QString& receivedName)
{
    const QString extension = extensionOf(receivedName).toLower();
    return extension == QStringLiteral(".pdf") || extension == QStringLiteral(".txt");
}

} // namespace MailAttachmentFile
