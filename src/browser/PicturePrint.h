#pragma once

#include <functional>
#include <memory>
#include <QNetworkAccessManager>
#include <QObject>

class QImage;
class QPrinter;
class QWebEngineCookieStore;

// A picture that a page asks to have printed: fetched with the page's cookies, read as a JPEG and printed
// fitted on one page of the printer.
class PicturePrint final : public QObject
{
    Q_OBJECT
public:
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;

    PicturePrint(QWebEngineCookieStore* cookies, QObject* parent);

    void Start(const QUrl& picture, PrinterSource printers);
    // Nothing is printed for an empty picture; false when the printer does not start.
    static bool Print(const QImage& picture, QPrinter& printer);

Q_SIGNALS:
    // The picture could not be fetched or read; why, for the clerk.
    void notFetched(const QString& error);
    void printed(bool ok);

private:
    QNetworkAccessManager network_;
};
