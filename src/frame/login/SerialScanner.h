#pragma once

#include <functional>
#include <QString>

// What a window needs of the till's serial barcode scanner: the codes it has queued and the handler it calls
// once per code received, which a window may take over while it is open and give back afterwards.
class ISerialScanner
{
public:
    using Handler = std::function<void()>;

    virtual ~ISerialScanner() = default;

    virtual Handler BarcodeScanned() const = 0;
    virtual void SetBarcodeScanned(Handler handler) = 0;
    virtual bool HasBarcodes() const = 0;
    // Returns and removes the oldest queued code.
    virtual QString GetNextBarcode() = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};
