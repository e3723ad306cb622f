#pragma once

#include "devices/AdvertScreen.h"

#include <memory>
#include <QWidget>

class IniAccess;
class QLabel;
class QWebEngineView;

// The overlay that repeats the customer display's lines over the advert page.
class TfrmCustomerDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCustomerDisplay(QWidget* parent = nullptr);
    void SetFontName(const QString& name);
    void SetFontSize(int size);
    void Write(AdvertScreen::Label label, const QString& text);
    QLabel* lblLine1;
    QLabel* lblLine2;
    QLabel* lblLine1Right;
    QLabel* lblLine2Right;

private:
    QList<QLabel*> labels() const { return {lblLine1, lblLine2, lblLine1Right, lblLine2Right}; }
};

// "Kundeskjerm": the advert pages on the customer's screen.
class TfrmAdvertDisplay : public QWidget, public IAdvertWindow
{
    Q_OBJECT
public:
    TfrmAdvertDisplay(const IniAccess& ini, const Clock& clock, QWidget* parent = nullptr);
    ~TfrmAdvertDisplay() override;

    AdvertScreen& Screen() { return screen_; }
    IAdvertLines& Lines() override { return screen_; }
    QString DefaultURL() const override { return screen_.DefaultURL(); }
    // Places the window, makes and shows the overlay, opens "StartURL".
    void ShowOnCustomerScreen() override;
    void DisplayAdvert(const QString& SaleURL) override;

private:
    const IniAccess& ini_;
    AdvertScreen screen_;
    QWebEngineView* wbBrowser;
    std::unique_ptr<TfrmCustomerDisplay> overlay_;
};
