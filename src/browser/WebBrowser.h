#pragma once

#include "frame/mainwindow/MainWindowBrowsers.h"

#include <QDialog>
#include <QString>

class QWebEngineProfile;
class QWebEngineView;

// The system-browser window: intranet and product pages, modal, read past the cache and without the page
// bridge. An intranet address marked "?kasseinfo=true" is rewritten with the department and till number.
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

protected:
    void done(int result) override;

private:
    void load(const QString& address);
    void scroll(int across, int down);
    void loaded(bool ok);

    ChromeBrowserOptions options_;
    QWebEngineProfile* profile_;
    QWebEngineView* wbBrowser;
    QString szTempFileName;
    QString rewrittenAddress_;
};
