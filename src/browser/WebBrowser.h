#pragma once

#include "browser/PicturePrint.h"
#include "frame/mainwindow/MainWindowBrowsers.h"

#include <memory>
#include <QDialog>
#include <QString>

class QPrinter;
class QWebEngineProfile;
class QWebEngineView;

// The system-browser window: intranet and product pages, modal, read past the cache and without the page
// bridge. An intranet address marked "?kasseinfo=true" is rewritten with the department and till number; one
// marked "&printfile=" prints the picture it names, and one marked "?printpage=" prints itself and goes back.
class TfrmWebBrowser final : public QDialog
{
    Q_OBJECT
public:
    TfrmWebBrowser(const ChromeBrowserOptions& options, QWidget* parent = nullptr);
    ~TfrmWebBrowser() override;

    // Shows the window modally; true when it was left with "Tilbake". With no target and no start page
    // the placeholder page shows.
    bool Execute(const QString& TargetURL);
    // The window's page without showing it; Execute then runs it modally.
    void Open(const QString& TargetURL);

    QString StartURL;
    QString TempFileName() const { return szTempFileName; }
    QWebEngineView* Browser() const { return wbBrowser; }
    // The caption while a page loads: the caption alone when the progress makes no sense, else with the share
    // loaded.
    static QString ProgressCaption(const QString& captionRoot, int progress, int maximum);
    // The printer a page or picture is printed on without asking: the default printer.
    PicturePrint::PrinterSource printers;

protected:
    void done(int result) override;

private:
    void load(const QString& address);
    void scroll(int across, int down);
    void loaded(bool ok);
    // The steps after a picture the page asked for has been printed, or given up.
    void afterPicture(const QString& address);
    void printPage();
    // "<": the site's back page when the page names one, else the page before.
    void backPage();

    ChromeBrowserOptions options_;
    QWebEngineProfile* profile_;
    QString CaptionRoot;
    QWebEngineView* wbBrowser;
    PicturePrint* picture_;
    std::unique_ptr<QPrinter> pagePrinter_;
    QString szTempFileName;
    QString rewrittenAddress_;
};
