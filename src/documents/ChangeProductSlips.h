#pragma once

#include "documents/PrintJob.h"

#include <QList>

class ReceiptDocuments;

// The exchange slips of the lines still marked for one: per line and copy the header, the title and the
// validity date, with the receipt's barcode; neither product nor price.
QList<PrintJob> PrintChangeProductSlips(ReceiptDocuments& documents, bool CurrentOnly);
