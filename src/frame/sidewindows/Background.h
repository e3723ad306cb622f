#pragma once

#include <memory>
#include <QObject>
#include <QString>

class IBackgroundBrowser;
class IBackgroundBrowserFactory;
class Prompter;
class QLabel;
class QWidget;

// The main window's background: its picture, or a web page over the whole client panel in its place.
class Background final : public QObject
{
    Q_OBJECT

public:
    Background(QWidget* clientPanel, QLabel* picture, IBackgroundBrowserFactory& browsers,
               Prompter& prompter);
    ~Background() override;

    // The picture shows exactly while the address is empty; an address makes the browser control once and
    // loads the page, an empty one frees the control.
    void SetBackgroundURL(const QString& url);
    QString BackgroundURL() const { return fBackgroundURL; }
    IBackgroundBrowser* BackgroundWebBrowser() const { return browser_.get(); }

    // A click on the picture with Shift down tells the picture's best size.
    void Image1Click(Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* clientPanel_;
    QLabel* picture_;
    IBackgroundBrowserFactory& browsers_;
    Prompter& prompter_;
    QString fBackgroundURL;
    std::unique_ptr<IBackgroundBrowser> browser_;
};
