#pragma once

#include "sales/ProductSearch.h"

#include <memory>
#include <QString>

class OposDirectory;
class OposPOSPrinter;
struct DeviceServices;

// The shelf-label printer: an OPOS receipt printer opened by its logical name on the first label.
class ShelfLabelPrinter
{
public:
    ShelfLabelPrinter(OposDirectory& directory, const DeviceServices& services, QString logicalName);
    ~ShelfLabelPrinter();
    ShelfLabelPrinter(const ShelfLabelPrinter&) = delete;
    ShelfLabelPrinter& operator=(const ShelfLabelPrinter&) = delete;

    // False when the printer could not be opened (the message was shown) or a write failed.
    bool Print(const ShelfLabelContent& label);

private:
    OposDirectory& directory_;
    const DeviceServices& services_;
    QString logicalName_;
    std::unique_ptr<OposPOSPrinter> printer_;
    bool opened_ = false;
};
