#include "browser/ChromePage.h"

#include "frame/log/Logger.h"

#include <QWebEngineCertificateError>

ChromePage::ChromePage(QWebEngineProfile* profile, TLogger& logger, PopupMaker popups, QObject* parent)
    : QWebEnginePage(profile, parent)
    , popups_(std::move(popups))
{
    connect(this, &QWebEnginePage::certificateError, this, [&logger](QWebEngineCertificateError error) {
        // The address is left out: it may carry the clerk's token.
        logger.LogError(QStringLiteral("Certificate error code:{Code}"), {static_cast<int>(error.type())});
        error.rejectCertificate();
    });
}

QWebEnginePage* ChromePage::createWindow(WebWindowType)
{
    return popups_ ? popups_() : nullptr;
}

#include "moc_ChromePage.cpp"
