/*
 * Builds the text of the stock count slip and sends it to the receipt printer. Print takes the
 * lines from Heading, which starts with ShopLines, then adds the signature and ends the paper.
 * ShopLines also opens the printed overview in StockCountList, so a change to it shows on both.
 */
#include "stock/count/StockCountSlip.h"

#include "frame/actions/ReceiptPrinter.h"

#include <QLocale>

QStringList StockCountSlip::ShopLines(const StockCountShop& shop)
{
    QStringList lines{shop.IN_NAVN.trimmed()};
    // Blank address lines are skipped so that they leave no gap; the name line is kept even when
    // blank.
    for (const QString& address : {shop.IN_ADR1, shop.IN_ADR2, shop.IN_ADR3})
        if (!address.trimmed().isEmpty())
            lines.append(address.trimmed());
    lines << QString() << QStringLiteral("Org.nr. %1").arg(shop.IN_ORGNR)
          << QStringLiteral("Telefon: %1").arg(shop.IN_TELEFON.trimmed()) << QString();
    return lines;
}

QStringList StockCountSlip::Heading(const StockCountShop& shop, const Count& count)
{
    const QLocale locale;
    const QString stars = QStringLiteral("* * * * * * * * * * * * * * * * * * * *");
    QStringList lines = ShopLines(shop);
    lines << stars << QStringLiteral("* * *         VARETELLING         * * *") << stars << QString();
    lines << QStringLiteral("Tidspunkt   : %1")
                 .arg(locale.toString(count.time, QStringLiteral("dd MMM yyyy hh:mm:ss")))
          << QStringLiteral("Utført av   : %1").arg(count.An_Navn)
          << QStringLiteral("Kasse nr    : %1").arg(shop.IN_KASSENR.trimmed()) << QString() << QString();
    // The width of 8 pads on the left and never cuts: "1234,50" gets one blank before it, and a
    // longer amount pushes the line out.
    lines << QStringLiteral("OMSETNING            : %1").arg(count.sum.toString(locale, 2), 8)
          << QStringLiteral("ANTALL EKSPEDERINGER : %1").arg(count.lines, 8) << QString() << QString()
          << QString();
    return lines;
}

void StockCountSlip::Print(IReceiptPrinter& printer, const StockCountShop& shop, const Count& count,
                           const std::function<Signature()>& takeSignature)
{
    for (const QString& line : Heading(shop, count))
        printer.Print(line);
    // The signature is asked for after the heading has been sent to the printer. Without a
    // callback, or when it returns no picture file, a line to sign by hand is printed instead.
    const Signature signature = takeSignature ? takeSignature() : Signature();
    if (!signature.pictureFile.isEmpty()) {
        printer.PrintBitMap(signature.pictureFile, signature.printWidth);
    } else {
        printer.Print(QStringLiteral("_______________________________________"));
        printer.Print(QStringLiteral("       EKSPEDITØRENS SIGNATUR"));
    }
    for (int i = 0; i < 3; ++i)
        printer.Print(QString());
    // The order matters: the buffer is flushed before the cut, so that the whole slip is out when
    // the paper is cut.
    printer.PrintAndFeed();
    printer.FlushBuffer();
    printer.CutPaper();
}
