#pragma once

#include <functional>
#include <QWebEnginePage>

class TLogger;

// A page of the Chromium window: a server certificate that does not verify refuses the page, and a page's
// request for a new window is answered by the window's pop-up maker.
class ChromePage : public QWebEnginePage
{
    Q_OBJECT
public:
    using PopupMaker = std::function<QWebEnginePage*()>;

    ChromePage(QWebEngineProfile* profile, TLogger& logger, PopupMaker popups, QObject* parent);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    PopupMaker popups_;
};
