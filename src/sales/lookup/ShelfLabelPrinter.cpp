/*
 * Prints one shelf label at a time as a strict sequence of name, price, barcode, cut and feed. The
 * device is opened on the first label and kept for later ones, being enabled before each label and
 * disabled after it.
 */
#include "sales/lookup/ShelfLabelPrinter.h"

#include "devices/DeviceServices.h"
#include "devices/Opos.h"

ShelfLabelPrinter::ShelfLabelPrinter(OposDirectory& directory, const DeviceServices& services,
                                     QString logicalName)
    : directory_(directory)
    , services_(services)
    , logicalName_(std::move(logicalName))
{}

// Defined here because unique_ptr needs the complete OposPOSPrinter to delete it.
ShelfLabelPrinter::~ShelfLabelPrinter() = default;

bool ShelfLabelPrinter::Print(const ShelfLabelContent& label)
{
    if (!printer_) {
        // A printer that failed to open is not tried again while the window lives.
        printer_ = std::make_unique<OposPOSPrinter>(directory_, services_, nullptr);
        opened_ = printer_->OpenClaimEnable(logicalName_, services_);
    }
    if (!opened_)
        return false;
    printer_->SetDeviceEnabled(true);
    // After a failed step the remaining writes are skipped, but the disabling below still runs.
    bool ok = printer_->PrintNormal(PTR_S_RECEIPT, label.NameLine()) == OPOS_SUCCESS;
    ok = ok && printer_->PrintNormal(PTR_S_RECEIPT, label.PriceLine()) == OPOS_SUCCESS;
    ok = ok &&
         printer_->PrintBarCode(PTR_S_RECEIPT, label.barcode, label.ean13 ? PTR_BCS_EAN13 : PTR_BCS_Code39,
                                40, 10, PTR_BC_CENTER, PTR_BC_TEXT_BELOW) == OPOS_SUCCESS;
    // ESC followed by |fP is the OPOS sequence for feed and paper cut.
    ok = ok &&
         printer_->PrintNormal(PTR_S_RECEIPT, QString(QChar(27)) + QStringLiteral("|fP")) == OPOS_SUCCESS;
    ok = ok && printer_->MarkFeed(PTR_MF_TO_NEXT_TOF) == OPOS_SUCCESS;
    printer_->SetDeviceEnabled(false);
    return ok;
}
