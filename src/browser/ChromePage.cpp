/*
 * Passes a page's certificate errors, window requests and file inputs to the logger and to the two
 * callbacks given at construction.
 */
#include "browser/ChromePage.h"

#include "frame/log/Logger.h"

#include <QWebEngineCertificateError>

ChromePage::ChromePage(QWebEngineProfile* profile, TLogger& logger, PopupMaker popups, FileChooser files,
                       QObject* parent)
    : QWebEnginePage(profile, parent)
    , popups_(std::move(popups))
    , files_(std::move(files))
{
    // The logger is captured by reference, so it must outlive the page.
    connect(this, &QWebEnginePage::certificateError, this, [&logger](QWebEngineCertificateError error) {
        // The address is left out: it may carry the clerk's token.
        logger.LogError(QStringLiteral("Certificate error code:{Code}"), {static_cast<int>(error.type())});
        error.rejectCertificate();
    });
}

QWebEnginePage* ChromePage::createWindow(WebWindowType)
{
    // Without a maker, the null result means that no window opens.
    return popups_ ? popups_() : nullptr;
}

QStringList ChromePage::chooseFiles(FileSelectionMode mode, const QStringList&,
                                    const QStringList& acceptedMimeTypes)
{
    // An empty list counts as nothing chosen.
    return files_ ? files_(mode, acceptedMimeTypes) : QStringList();
}

#include "moc_ChromePage.cpp"
