#include "frame/sidewindows/WebEngineBackgroundBrowser.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

class WebEngineBackgroundBrowser final : public IBackgroundBrowser
{
public:
    explicit WebEngineBackgroundBrowser(QWidget* parent)
        : view_(new QWebEngineView(parent))
    {
        // Off the record and without a disk or memory cache: every load goes to the server.
        auto* profile = new QWebEngineProfile;
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        auto* page = new QWebEnginePage(profile, view_);
        // The page goes before its profile.
        profile->setParent(page);
        view_->setPage(page);
    }
    ~WebEngineBackgroundBrowser() override { delete view_.data(); }

    QWidget* Widget() override { return view_; }
    void NavigateWithoutCache(const QString& url) override { view_->load(QUrl::fromUserInput(url)); }

private:
    QPointer<QWebEngineView> view_;
};

} // namespace

std::unique_ptr<IBackgroundBrowser> WebEngineBackgroundBrowserFactory::Create(QWidget* parent)
{
    return std::make_unique<WebEngineBackgroundBrowser>(parent);
}
