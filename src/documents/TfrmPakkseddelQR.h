#pragma once

#include "documents/SaleDocumentContext.h"
#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class MemTable;
} // namespace db
class IniAccess;
class QPagedPaintDevice;

// One receipt line of the packing list.
struct PackingListLine
{
    qint64 Ol_Id = 0;
    QString OL_VA_ID;
    QString name;
    Quantity OL_ANTALL;
    Money OL_SALGSPRIS;
    Percent Ol_Rabatt;
    Money SumInklMva;
    QStringList extraText;
};

// The receipt and its customer as the packing list reads them; found is false for a receipt that is not
// in the database or has no customer.
struct PackingListData
{
    bool found = false;
    qint64 OR_ID = 0;
    qint64 OR_KU_ID = 0;
    QDateTime OR_TIDSPUNKT;
    QString OR_REKVISISJONSNUMMER;
    QString KU_NAVN, KU_ADRESSE1, KU_ADRESSE2, KU_PO_ID, KU_PO_NAVN;
    QList<PackingListLine> lines;
    Money total() const;

    // With the sales screen's lines, names and extra texts are those printed on the receipt.
    static PackingListData load(db::Connection& connection, qint64 orId, const db::MemTable* saleLines);
};

// A text placed on a page, in report pixels (1/96 inch) from the page's top left corner.
struct PageText
{
    int page = 0;
    QRectF rect;
    QString text;
    int flags = 0; // Qt::AlignmentFlag
    bool bold = false;
};

// The A4 packing list ("Pakkseddel A4") of a completed sale: laid out as texts on pages, then painted
// on a printer or a PDF.
class TfrmPakkseddelQR
{
public:
    static constexpr double PixelsPerInch = 96;
    static constexpr double NormalBand = 18;
    static constexpr double TextBand = 33;

    TfrmPakkseddelQR(const ShopIdentity& shop, const IniAccess& ini, QLocale locale = QLocale());

    bool PackinglistShowPrice = true;
    QString logoFileName; // empty when the file is not there

    QList<PageText> layout(const PackingListData& data) const;
    // A4 portrait with margins of 12.7 mm; raises when the device cannot be painted on.
    void print(const PackingListData& data, QPagedPaintDevice& device) const;

private:
    ShopIdentity shop_;
    QLocale locale_;
};

// One copy on the named Windows printer, the default printer when the name is empty or not installed.
void PrintPakkseddelA4(const TfrmPakkseddelQR& form, const PackingListData& data, const QString& printerName);
