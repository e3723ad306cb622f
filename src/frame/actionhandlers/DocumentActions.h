#pragma once

#include "frame/actionhandlers/MainWindowState.h"

#include <functional>
#include <QString>

class IBackOfficeStatus;
class IEmployeeWindow;
class IGoodsReceiptWindows;
class IMainWindowServices;
class IStockWindows;
class ReusedWindows;

// The stock documents: goods receipt, product orders, display products, internal transfer and consumption,
// stock discrepancies and the handheld terminal. Each document window stays open and is brought back.
class DocumentActions
{
public:
    DocumentActions(IMainWindowServices& window, IGoodsReceiptWindows& goodsReceipt, IStockWindows& stock,
                    IBackOfficeStatus& backOffice, ReusedWindows& windows, EmployeeIdSource employee);

    void actiVaremottakExecute();
    // The groups close only when the group button started it.
    void actiVarebestillingExecute(bool fromGroupButton);
    void actiVarebestillingsoversiktExecute();
    void actiShowOrderExecute();
    void actiInternflyttingExecute();
    void actiInternforbrukExecute();
    void actiBeholdningsavvikExecute();
    void actiHaandTerminalExecute();
    // The open purchase-order window, or a new one, not shown yet; null when there is none.
    IEmployeeWindow* GetVarebestilling();

private:
    void showForEmployee(const QString& kind, const std::function<IEmployeeWindow*()>& create);

    IMainWindowServices& window_;
    IGoodsReceiptWindows& goodsReceipt_;
    IStockWindows& stock_;
    IBackOfficeStatus& backOffice_;
    ReusedWindows& windows_;
    EmployeeIdSource employee_;
};
