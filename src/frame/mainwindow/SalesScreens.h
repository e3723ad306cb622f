#pragma once

#include <QList>
#include <QString>

class QWidget;

// One window of the program as the main window's rules see it.
struct OpenForm
{
    QString className;
    bool modal = false;
    bool visible = false;
};

// The windows the main window's close and the automatic settlement look at. The sales screen registers its
// class names; the windows are found among the application's own.
class ISalesScreens
{
public:
    virtual ~ISalesScreens() = default;

    // Every sales screen, a hidden spare included.
    virtual int GetOrderCount() = 0;
    // Frees the hidden spare sales screen when there is one.
    virtual void FreeInvisibleOrder() = 0;
    virtual bool ComplaintOpen() = 0;
    virtual bool GoodsReceiptOpen() = 0;
    // The application's windows in their order.
    virtual QList<OpenForm> Forms() = 0;
};

// The windows of the running program, found by their class names ("TfrmOrdre", "TfrmReklamasjon",
// "TfrmVaremottak", "TfrmVaremottakAPI").
class ApplicationSalesScreens final : public ISalesScreens
{
public:
    int GetOrderCount() override;
    void FreeInvisibleOrder() override;
    bool ComplaintOpen() override;
    bool GoodsReceiptOpen() override;
    QList<OpenForm> Forms() override;

private:
    static QList<QWidget*> windowsOf(const QStringList& classNames);
};
