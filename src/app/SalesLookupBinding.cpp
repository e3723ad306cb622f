#include "app/SalesLookupBinding.h"

#include "frame/mainwindow/MainWindowParts.h"
#include "sales/window/SalesLookupWindows.h"

void BindSalesLookup(MainWindowParts& parts, std::function<THardware*()> devices)
{
    parts.saleLookupWindows = [devices = std::move(devices)](std::unique_ptr<ISalesWindows> standIn,
                                                             std::function<SalesScreenContext()> context) {
        return std::make_unique<SalesLookupWindows>(std::move(standIn), std::move(context), devices);
    };
}
