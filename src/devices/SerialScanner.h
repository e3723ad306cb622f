#pragma once

#include "devices/ConfigSection.h"

#include <functional>
#include <QObject>
#include <QStringList>

class ByteTransport;
class OposScanner;
class THardware;

// The barcode scanner on a serial line or OPOS. Codes wait in a list, oldest first, until fetched; the
// handler in BarcodeScanned is called after every reception while the scanner is enabled.
class TSerialScanner : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    // Raises on bad port settings, after showing them.
    TSerialScanner(THardware& owner, const QString& AConfigurationFileName, const QString& SectionKey);
    ~TSerialScanner() override;

    bool Enabled() const { return Enabled_; }
    void SetEnabled(bool enabled);
    const QString& OPosLogicalName() const { return OPosLogicalName_; }
    const Handler& BarcodeScanned() const { return BarcodeScanned_; }
    void SetBarcodeScanned(Handler handler) { BarcodeScanned_ = std::move(handler); }
    OposScanner* Opos() const { return opos_; }
    ByteTransport* CommPortDriver() const { return CommPortDriver_; }

    void OpenSerialScanner();
    bool HasBarcodes() const { return !ScannedCodeList_.isEmpty(); }
    // The oldest code not yet fetched, carriage returns and tabs made blanks and trimmed; empty when none.
    QString GetNextBarcode();
    void ClearBarcodes() { ScannedCodeList_.clear(); }
    const QStringList& ScannedCodeList() const { return ScannedCodeList_; }

private:
    void received(const QByteArray& bytes);
    void oposData();

    THardware& owner_;
    ConfigSection Configuration_;
    bool Enabled_ = true;
    QString OPosLogicalName_;
    Handler BarcodeScanned_;
    QStringList ScannedCodeList_;
    QByteArray Buf_;
    ByteTransport* CommPortDriver_;
    OposScanner* opos_ = nullptr;
};
