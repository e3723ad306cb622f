/*
 * Prints the A4 packing list of a saved order, with a place for the customer's signature. load
 * gathers the order and its lines into PackingListData, layout turns that into texts with a page
 * number and a rectangle, and print puts them on the device together with the frame, the logo and
 * the signature line. layout touches no device, so page breaks follow from the data alone. Its
 * item order matters, because print walks the pages forward and takes the last item as the
 * signature caption.
 */
#include "documents/TfrmPakkseddelQR.h"

#include "documents/PrintFormat.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "sales/LineAmounts.h"

#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A4 is 210 by 297 mm, turned into layout units at 25.4 mm to the inch; the 12.7 mm margin is half
// an inch.
constexpr double pageWidth = 210 / 25.4 * TfrmPakkseddelQR::PixelsPerInch;
constexpr double pageHeight = 297 / 25.4 * TfrmPakkseddelQR::PixelsPerInch;
constexpr double margin = 12.7 / 25.4 * TfrmPakkseddelQR::PixelsPerInch;
constexpr double contentWidth = pageWidth - 2 * margin;
constexpr double titleHeight = 300;
constexpr double logoHeight = 80;

// Columns of the line bands: product number, name, quantity, price, discount, line sum.
const double columnX[] = {0, 110, 390, 460, 550, 610};
// Each column but the last ends 5 units before the next begins, as in 110 + 275 = 385 against 390;
// the last takes the rest of the content width. A change here must be matched in columnX.
const double columnWidth[] = {105, 275, 65, 85, 55, contentWidth - 610};

} // namespace

// Adds the line sums as load stored them, so the total agrees with the amounts in the last
// column's data.
Money PackingListData::total() const
{
    Money sum;
    for (const PackingListLine& line : lines)
        sum += line.SumInklMva;
    return sum;
}

PackingListData PackingListData::load(db::Connection& connection, qint64 orId, const db::MemTable* saleLines)
{
    PackingListData data;
    const db::Rows head = connection.query(
        QStringLiteral(
            "SELECT ORDRE.*, KU_NAVN, KU_ADRESSE1, KU_ADRESSE2, KU_PO_ID, KU_PO_NAVN FROM ORDRE JOIN "
            "KUNDE ON ( OR_KU_ID=KU_ID ) WHERE OR_ID=?"),
        {orId});
    // The inner join means that an order whose customer row is missing also counts as not found;
    // layout then leaves the order and customer numbers blank.
    if (head.isEmpty())
        return data;
    data.found = true;
    data.OR_ID = head.first(QStringLiteral("OR_ID")).toLongLong();
    data.OR_KU_ID = head.first(QStringLiteral("OR_KU_ID")).toLongLong();
    data.OR_TIDSPUNKT = head.dateTime(0, QStringLiteral("OR_TIDSPUNKT"));
    data.OR_REKVISISJONSNUMMER = head.first(QStringLiteral("OR_REKVISISJONSNUMMER")).toString().trimmed();
    data.KU_NAVN = head.first(QStringLiteral("KU_NAVN")).toString().trimmed();
    data.KU_ADRESSE1 = head.first(QStringLiteral("KU_ADRESSE1")).toString().trimmed();
    data.KU_ADRESSE2 = head.first(QStringLiteral("KU_ADRESSE2")).toString().trimmed();
    data.KU_PO_ID = head.first(QStringLiteral("KU_PO_ID")).toString().trimmed();
    data.KU_PO_NAVN = head.first(QStringLiteral("KU_PO_NAVN")).toString().trimmed();

    // The line sum is worked out exactly here rather than in SQL, where it would be a float. A deleted line
    // and its correction left the sale: the customer signs for what is handed over.
    const db::Rows rows = connection.query(
        QStringLiteral(
            "SELECT OL_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, VA_NAVN FROM ORDRELINJE JOIN VARE "
            "ON ( OL_VA_ID=VA_ID ) WHERE OL_OR_ID=? AND OL_SLETTET=0 ORDER BY OL_ID"),
        {orId});
    // VARE is joined the same way, so a line whose product does not exist there is not on the
    // list.
    for (int row = 0; row < rows.size(); ++row) {
        PackingListLine line;
        line.Ol_Id = rows.value(row, QStringLiteral("OL_ID")).toLongLong();
        line.OL_VA_ID = rows.value(row, QStringLiteral("OL_VA_ID")).toString().trimmed();
        line.name = rows.value(row, QStringLiteral("VA_NAVN")).toString().trimmed();
        line.OL_ANTALL = Quantity::fromSqlValue(rows.value(row, QStringLiteral("OL_ANTALL")));
        line.OL_SALGSPRIS = Money::fromSqlValue(rows.value(row, QStringLiteral("OL_SALGSPRIS")));
        line.Ol_Rabatt = Percent::fromSqlValue(rows.value(row, QStringLiteral("OL_RABATT")));
        line.SumInklMva = LineAmounts::Linjesum(
            LineAmounts::LinjeSumEksRabatt(line.OL_ANTALL, line.OL_SALGSPRIS), line.Ol_Rabatt);
        // With the sale's rows at hand, the row with the same Ol_Id replaces the product name and
        // supplies the extra text. Quantity, price and discount stay those of the database.
        // Without saleLines the name from VARE stands.
        if (saleLines) {
            const int idField = saleLines->fieldIndex(QStringLiteral("Ol_Id"));
            for (int sale = 0; sale < saleLines->recordCount(); ++sale) {
                if (saleLines->valueAt(sale, idField).toLongLong() != line.Ol_Id)
                    continue;
                line.name = saleLines->valueAt(sale, saleLines->fieldIndex(QStringLiteral("Ol_Navn")))
                                .toString()
                                .trimmed();
                const QString extra =
                    saleLines->valueAt(sale, saleLines->fieldIndex(QStringLiteral("Ol_EkstraBongLinjer")))
                        .toString();
                // Text of blanks alone leaves extraText empty, which keeps the line at the low
                // band height in layout.
                if (!extra.trimmed().isEmpty())
                    line.extraText = PrintFormat::memoLines(extra);
                break;
            }
        }
        data.lines.append(line);
    }
    return data;
}

TfrmPakkseddelQR::TfrmPakkseddelQR(const ShopIdentity& shop, const IniAccess& ini, QLocale locale)
    : shop_(shop)
    , locale_(std::move(locale))
{
    const QString general = QStringLiteral("General");
    PackinglistShowPrice = ini.ReadBool(general, QStringLiteral("PackinglistShowPrice"), true);
    const QString logo = ini.ReadString(general, QStringLiteral("PackingListLogoFileName"), {});
    // A logo file that does not exist is treated like no logo: the name stays empty and print
    // skips the picture.
    if (!logo.isEmpty() && QFileInfo::exists(logo))
        logoFileName = logo;
}

QList<PageText> TfrmPakkseddelQR::layout(const PackingListData& data) const
{
    QList<PageText> items;
    int page = 0;
    double y = margin;
    // Both page and y are captured by reference, so an item gets the page current at the call. x
    // counts from the left margin, while top is measured from the edge of the page.
    auto text = [&](double x, double top, double width, double height, const QString& value,
                    int flags = Qt::AlignLeft, bool bold = false) {
        items.append(
            {page, QRectF(margin + x, top, width, height), value, flags | int(Qt::AlignVCenter), bold});
    };
    auto number = [&](const QString& value, int column, double top) {
        text(columnX[column], top, columnWidth[column], NormalBand, value, Qt::AlignRight);
    };
    // Used at the top of the line list and again after a page break among the lines. It moves y
    // past the heads, so the caller can place the next row at once.
    auto columnHeads = [&] {
        const QStringList heads{QStringLiteral("Varenummer"), QStringLiteral("Varenavn"),
                                QStringLiteral("Antall"),     QStringLiteral("Pris"),
                                QStringLiteral("Rabatt"),     QStringLiteral("Linjesum")};
        for (int column = 0; column < heads.size(); ++column) {
            // Columns 3 to 5 hold price, discount and line sum; the rows below leave out the same
            // three, so heads and figures stay in step.
            if (column >= 3 && !PackinglistShowPrice)
                continue;
            text(columnX[column], y, columnWidth[column], NormalBand, heads.at(column),
                 column >= 2 ? Qt::AlignRight : Qt::AlignLeft, true);
        }
        y += NormalBand + 4;
    };

    // Title band.
    const double half = contentWidth / 2;
    const double line = 17;
    text(0, y, contentWidth, 28,
         QStringLiteral("Pakkseddel, ordre %1").arg(data.found ? QString::number(data.OR_ID) : QString()),
         Qt::AlignLeft, true);
    // The shop's address begins below the space kept for the logo, 36 + 80 = 116 units under the
    // top margin, whether or not there is a logo.
    double shopY = y + 36 + logoHeight;
    for (const QString& value : {shop_.IN_NAVN, shop_.IN_ADR1, shop_.IN_ADR2, shop_.IN_ADR3}) {
        text(0, shopY, half, line, value);
        shopY += line;
    }
    text(0, shopY, half, line, QStringLiteral("Telefon: %1").arg(shop_.IN_TELEFON));
    text(0, shopY + line, half, line, QStringLiteral("Telefax: %1").arg(shop_.IN_TELEFAX));
    text(0, shopY + 2 * line, half, line, QStringLiteral("Org.nr.: %1").arg(shop_.IN_ORGNR));
    double customerY = y + 36;
    // Trimmed so that a missing postal code or place leaves no stray blank.
    const QString post = (data.KU_PO_ID + QLatin1Char(' ') + data.KU_PO_NAVN).trimmed();
    // An empty value still takes its line, so the date keeps its place: 36 + 5 * 17 + 17 = 138
    // units under the top margin.
    for (const QString& value : {data.KU_NAVN, data.found ? QString::number(data.OR_KU_ID) : QString(),
                                 data.KU_ADRESSE1, data.KU_ADRESSE2, post}) {
        text(half, customerY, half, line, value);
        customerY += line;
    }
    customerY += line;
    text(half, customerY, half, line,
         QStringLiteral("Dato: %1")
             .arg(data.OR_TIDSPUNKT.isValid()
                      ? locale_.toString(data.OR_TIDSPUNKT.date(), QStringLiteral("dd.MM.yyyy"))
                      : QString()));
    text(half, customerY + line, half, line, QStringLiteral("Rekv.nr. %1").arg(data.OR_REKVISISJONSNUMMER));
    // The title band has a fixed height, so the lines start at the same place however many address
    // fields are filled.
    y = margin + titleHeight;
    text(0, y - 26, contentWidth, line, QStringLiteral("Følgende varer er levert"));
    columnHeads();

    // Sub-detail bands, one per line.
    const QLocale& l = locale_;
    for (const PackingListLine& row : data.lines) {
        // The break is tested with the row's full height before any of it is placed, so a product
        // and its extra text stay on one page.
        const double height = row.extraText.isEmpty() ? NormalBand : TextBand;
        if (y + height > pageHeight - margin) {
            ++page;
            y = margin;
            columnHeads();
        }
        text(columnX[0], y, columnWidth[0], NormalBand, row.OL_VA_ID);
        text(columnX[1], y, columnWidth[1], NormalBand, row.name);
        number(l.toString(row.OL_ANTALL.toDouble(), 'f', 2), 2, y);
        if (PackinglistShowPrice) {
            number(PrintFormat::floatFormat(row.OL_SALGSPRIS, l), 3, y);
            number(PrintFormat::percent(row.Ol_Rabatt, l), 4, y);
            number(PrintFormat::floatFormat(row.SumInklMva, l), 5, y);
        }
        if (!row.extraText.isEmpty())
            text(columnX[1], y + NormalBand, contentWidth - columnX[1], TextBand - NormalBand,
                 row.extraText.join(u'\n'));
        y += height;
    }

    // Summary band.
    if (y + 90 > pageHeight - margin) {
        ++page;
        y = margin;
    }
    y += 6;
    if (PackinglistShowPrice) {
        text(columnX[4] - 60, y, 115, NormalBand, QStringLiteral("Totalt:"), Qt::AlignRight, true);
        number(PrintFormat::floatFormat(data.total(), l), 5, y);
    }
    y += 50;
    // Must remain the last item appended, because print takes the place of the signature line from
    // it.
    text(0, y, 250, NormalBand, QStringLiteral("Kundens signatur"));
    return items;
}

void TfrmPakkseddelQR::print(const PackingListData& data, QPagedPaintDevice& device) const
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    // The layout brings its own margins; device margins would be added to them and shift the
    // content.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&device))
        throw Exception(QStringLiteral("Kan ikke skrive ut pakkseddelen"));
    // Turns layout coordinates into device dots, each axis by its own resolution.
    const double scale = device.logicalDpiX() / PixelsPerInch;
    painter.scale(scale, device.logicalDpiY() / PixelsPerInch);
    QFont font = painter.font();
    font.setPointSizeF(9);
    const QList<PageText> items = layout(data);
    int page = 0;
    // The frame and the logo belong to the first page and are drawn before the loop can move on to
    // a later one.
    painter.drawRoundedRect(QRectF(margin - 6, margin - 6, contentWidth + 12, titleHeight - 10), 10, 10);
    if (!logoFileName.isEmpty()) {
        const QImage logo(logoFileName);
        // The height is fixed and the width follows the picture's proportions: 200 by 100 pixels
        // becomes 160 by 80 units. A file that cannot be read as an image is skipped.
        if (!logo.isNull())
            painter.drawImage(QRectF(margin, margin + 32,
                                     logoHeight * logo.width() / std::max(1, logo.height()), logoHeight),
                              logo);
    }
    // The signature line goes under the last text, "Kundens signatur".
    double lastY = 0;
    for (const PageText& item : items) {
        // Pages can only be added, not revisited, so this relies on page numbers that do not fall
        // from one item to the next. layout ensures it by appending as it goes.
        while (item.page > page) {
            device.newPage();
            ++page;
        }
        font.setBold(item.bold);
        painter.setFont(font);
        painter.drawText(item.rect, item.flags, item.text);
        lastY = item.rect.bottom();
    }
    painter.drawLine(QPointF(margin, lastY), QPointF(margin + 250, lastY));
    painter.end();
}

void PrintPakkseddelA4(const TfrmPakkseddelQR& form, const PackingListData& data, const QString& printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    // An empty name, or one that is not among the installed printers, leaves the printer that
    // QPrinter chose by default.
    if (!printerName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(printerName))
        printer.setPrinterName(printerName);
    form.print(data, printer);
}
