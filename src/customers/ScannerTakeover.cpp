/*
 * Puts a dialog's handler in the scanner's place for the lifetime of the object and drains the
 * queue through it, one trimmed code at a time.
 */
#include "customers/ScannerTakeover.h"

ScannerTakeover::ScannerTakeover(ISerialScanner* scanner, CodeHandler handler)
    : scanner_(scanner)
    , handler_(std::move(handler))
{
    if (!scanner_)
        return;
    saved_ = scanner_->BarcodeScanned();
    scanner_->SetBarcodeScanned([this] { takeCodes(); });
    if (scanner_->HasBarcodes())
        takeCodes();
}

ScannerTakeover::~ScannerTakeover()
{
    if (scanner_)
        scanner_->SetBarcodeScanned(saved_);
}

void ScannerTakeover::takeCodes()
{
    while (scanner_->HasBarcodes()) {
        QString code = scanner_->GetNextBarcode();
        code.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        // Enabled again after each code and also when the handler throws, or the scanner would
        // stay disabled.
        scanner_->SetEnabled(false);
        try {
            handler_(code.trimmed());
        } catch (...) {
            scanner_->SetEnabled(true);
            throw;
        }
        scanner_->SetEnabled(true);
    }
}
