/*
 * Fetches a picture over its own network manager, whose cookie jar follows the browser's cookie
 * store, and prints it on one page. Each finished fetch ends in one signal: notFetched when
 * loading or decoding fails, otherwise printed with the outcome.
 */
#include "browser/PicturePrint.h"

#include "browser/PictureFit.h"

#include <QApplication>
#include <QImage>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPainter>
#include <QPrinter>
#include <QWebEngineCookieStore>

PicturePrint::PicturePrint(QWebEngineCookieStore* cookies, QObject* parent)
    : QObject(parent)
{
    // The page's session goes along, so a picture behind its login is fetched as the page sees it.
    auto* jar = new QNetworkCookieJar(&network_);
    // The manager takes over the jar. The jar is also the context of both connections, so they end
    // when it is destroyed.
    network_.setCookieJar(jar);
    connect(cookies, &QWebEngineCookieStore::cookieAdded, jar,
            [jar](const QNetworkCookie& cookie) { jar->insertCookie(cookie); });
    connect(cookies, &QWebEngineCookieStore::cookieRemoved, jar,
            [jar](const QNetworkCookie& cookie) { jar->deleteCookie(cookie); });
}

void PicturePrint::Start(const QUrl& picture, PrinterSource printers)
{
    QNetworkReply* reply = network_.get(QNetworkRequest(picture));
    connect(reply, &QNetworkReply::finished, this, [this, reply, printers = std::move(printers)] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            Q_EMIT notFetched(QStringLiteral("bildet kan ikke hentes (%1)").arg(reply->errorString()));
            return;
        }
        QImage image;
        if (!image.loadFromData(reply->readAll(), "JPEG")) {
            Q_EMIT notFetched(QStringLiteral("bildet er ikke et JPEG-bilde"));
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The printer is asked for only once there is a picture to print. The function must return
        // a printer, as the result is used without a check.
        std::unique_ptr<QPrinter> printer = printers();
        const bool ok = Print(image, *printer);
        QApplication::restoreOverrideCursor();
        Q_EMIT printed(ok);
    });
}

bool PicturePrint::Print(const QImage& picture, QPrinter& printer)
{
    if (picture.isNull())
        return true;
    // The orientation must be set before painting begins, and pageRect below already depends on
    // it.
    printer.setPageOrientation(PictureFit::OrientationFor(picture.size()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSize page = printer.pageRect(QPrinter::DevicePixel).toRect().size();
    painter.drawImage(PictureFit::Fitted(picture.size(), page),
                      picture.convertToFormat(QImage::Format_RGB888));
    // end() finishes the job, so its result is part of the answer.
    return painter.end();
}

#include "moc_PicturePrint.cpp"
