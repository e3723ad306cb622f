#pragma once

#include <functional>
#include <QWebEnginePage>

class TLogger;

// A page of the Chromium window: a server certificate that does not verify refuses the page, a page's
// request for a new window is answered by the window's pop-up maker and its file inputs by the window's
// file dialogs.
class ChromePage : public QWebEnginePage
{
    Q_OBJECT
public:
    using PopupMaker = std::function<QWebEnginePage*()>;
    using FileChooser = std::function<QStringList(FileSelectionMode mode, const QStringList& accepted)>;

    ChromePage(QWebEngineProfile* profile, TLogger& logger, PopupMaker popups, FileChooser files,
               QObject* parent);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    PopupMaker popups_;
    FileChooser files_;
};
