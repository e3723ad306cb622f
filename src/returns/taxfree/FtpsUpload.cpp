/*
 * Uploads one local file over FTPS with libcurl, blocking until the transfer ends, and raises on
 * any failure. Store opens the file first, builds the address from the target's host, folder and
 * the file's bare name, then lets libcurl pull the bytes through the read callback. HostAndPort
 * settles the port before the address is put together.
 */
#include "returns/taxfree/FtpsUpload.h"

#include "frame/Exception.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// The buffer holds size * count bytes. Returning 0 at the end of the file ends the upload; a read
// error of -1 must become the abort code, since cast to size_t it would look like a huge byte
// count.
size_t readFromFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

} // namespace

QString FtpsUpload::HostAndPort(const QString& host)
{
    // "host" becomes "host:990" and "host:2121" stays as it is. A bracketed IPv6 literal has a
    // port only if "]:" occurs, because its own colons prove nothing.
    const QString trimmed = host.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')))
        return trimmed.contains(QLatin1String("]:")) ? trimmed : trimmed + QStringLiteral(":990");
    const qsizetype colons = trimmed.count(QLatin1Char(':'));
    if (colons > 1) // an IPv6 address alone
        return QLatin1Char('[') + trimmed + QStringLiteral("]:990");
    return colons == 1 ? trimmed : trimmed + QStringLiteral(":990");
}

void FtpsUpload::Store(const QString& fileName) const
{
    // Global initialisation has to come before the first handle, and call_once keeps simultaneous
    // first uploads from running it twice.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese %1 (%2)").arg(fileName, file.errorString()));
    // Declared after file, so the handle is released before the file that it reads from is closed.
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw Exception(QStringLiteral("FTPS-forbindelsen kunne ikke lages"));
    QString folder = target_.folder.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The slash is exempt from encoding in the folder, so it still separates levels: "in/my files"
    // becomes "in/my%20files". The file name gets no exemption.
    const QByteArray url = "ftps://" + HostAndPort(target_.host).toUtf8() + "/" +
                           QUrl::toPercentEncoding(folder, "/") +
                           QUrl::toPercentEncoding(QFileInfo(fileName).fileName());
    const QByteArray user = target_.user.toUtf8();
    const QByteArray password = target_.password.toUtf8();
    const QByteArray caFile = target_.caFile.toLocal8Bit();
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 6000L);
    // A server that stops answering gives the settlement back after a minute instead of holding it.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // No limit is set on the whole transfer, so a slow one that keeps moving may take as long as
    // it needs.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl's timeouts from using signals, which are unsuitable in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(c);
    // The error buffer has the more specific text but can stay empty; the code's general text then
    // takes its place.
    if (result != CURLE_OK)
        throw Exception(QStringLiteral("Overføringen av %1 til %2 feilet (%3)")
                            .arg(QFileInfo(fileName).fileName(), target_.host,
                                 QString::fromUtf8(*error ? error : curl_easy_strerror(result))));
}
