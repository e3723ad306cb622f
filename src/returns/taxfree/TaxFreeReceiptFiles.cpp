/*
 * Exports stored tax-free forms to XML and uploads the waiting files, using the TF_SENT column and
 * the file name together as the record of progress. CreateXMLFile writes under a temporary name,
 * stamps the forms, then gives the file its real name, so an interruption at either point leaves
 * something finishLeftoverFiles can judge from the database. SendXMLFiles looks only at real names
 * in the Out folder and moves a file to Sent after its upload. The two steps share nothing but
 * that folder, so sending can run long after writing.
 */
#include "returns/taxfree/TaxFreeReceiptFiles.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/ProgramFolder.h"
#include "frame/WholeFile.h"
#include "returns/taxfree/FtpsUpload.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamWriter>

namespace {

// Keeps an unfinished file out of SendXMLFiles, which takes only names ending in .xml, while
// finishLeftoverFiles searches for exactly this ending.
const QString temporarySuffix = QStringLiteral(".tmp");

// A database null becomes an empty element rather than a zero amount. Tax rates go through here as
// well.
QString amount(const QVariant& value)
{
    return value.isNull() ? QString() : Money::fromSqlValue(value).toPlainString(2);
}

// Pads with leading zeros and never cuts: width 5 turns "123" into "00123", but leaves "1234567"
// whole.
QString padded(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char('0'));
}

// Builds the marks of an IN list: 3 gives "?, ?, ?". A count of 0 gives an empty text, which is no
// valid list, so the caller checks for ids first.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

} // namespace

QString TaxFreeReceiptFiles::OutFolder() const
{
    return ProgramFolder::filePath(QStringLiteral("TaxFree/Out"));
}

QString TaxFreeReceiptFiles::SentFolder() const
{
    return ProgramFolder::filePath(QStringLiteral("TaxFree/Sent"));
}

// Has to run before the unsent forms are selected: dropping a file relies on its forms still being
// unstamped and so picked up by the selection that follows.
void TaxFreeReceiptFiles::finishLeftoverFiles()
{
    // A file whose forms were stamped takes its name; one whose stamp never committed is dropped, as its
    // forms go into the next file.
    QDir out(OutFolder());
    for (const QString& name : out.entryList({QStringLiteral("REC*.xml") + temporarySuffix}, QDir::Files)) {
        const QString path = out.filePath(name);
        QFile file(path);
        QDomDocument document;
        // A file that cannot be opened or parsed counts as not stamped and is removed. One cut off
        // while being written belongs here, since stamping starts only after the write succeeded.
        bool stamped = file.open(QIODevice::ReadOnly) && document.setContent(&file);
        // Closed before the rename or removal below, because Windows refuses both on an open file.
        file.close();
        const QDomNodeList codes = document.elementsByTagName(QStringLiteral("ReferalCode"));
        // One code without a stamped row is enough to drop the file, and the loop stops there. A
        // readable file without codes, as written when no forms were waiting, stays true and gets
        // its name.
        for (int i = 0; stamped && i < codes.size(); ++i)
            stamped = !s_.connection
                           .query(QStringLiteral("SELECT TF_ID FROM TAXFREE WHERE TF_REFERRALCODE = ? AND "
                                                 "TF_SENT IS NOT NULL"),
                                  {codes.at(i).toElement().text()})
                           .isEmpty();
        // Cuts the suffix off again: "REC_N_00123_00000042.xml.tmp" becomes
        // "REC_N_00123_00000042.xml".
        const QString final = path.chopped(temporarySuffix.size());
        if (stamped) {
            // QFile::rename does not overwrite, so an existing file of that name has to go first.
            QFile::remove(final);
            QFile::rename(path, final);
        } else
            QFile::remove(path);
    }
}

QString TaxFreeReceiptFiles::CreateXMLFile()
{
    if (!QDir().mkpath(OutFolder()))
        throw Exception(QStringLiteral("Kan ikke opprette mappen %1").arg(OutFolder()));
    finishLeftoverFiles();
    // This result fixes which forms belong to the file; one stored after this point waits for the
    // next file.
    const db::Rows forms = s_.connection.query(QStringLiteral("SELECT * FROM TAXFREE WHERE TF_SENT IS NULL"));
    // The number is drawn even when no forms wait, because a file holding just the header is
    // written then too.
    const qint64 sequence = db::NumberSeries(s_.connection).GetID(QStringLiteral("TaxFreeSequenceNo"));
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("TFSReceiptFile"));
    w.writeStartElement(QStringLiteral("Header"));
    w.writeTextElement(QStringLiteral("Originator"), QStringLiteral("Partner"));
    w.writeTextElement(QStringLiteral("Receiver"), QStringLiteral("EuroRefund"));
    w.writeTextElement(QStringLiteral("GenerationTime"),
                       s_.clock.now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
    w.writeTextElement(QStringLiteral("SequenceNumber"), QString::number(sequence));
    w.writeEndElement();
    QVariantList ids;
    if (!forms.isEmpty()) {
        w.writeStartElement(QStringLiteral("Body"));
        w.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("EuroRefundv1.2"));
        for (int row = 0; row < forms.size(); ++row) {
            // Reads a column of the current form as text; a null column gives an empty element
            // instead of leaving the element out.
            const auto text = [&forms, row](const char* column) {
                return forms.value(row, QString::fromLatin1(column)).toString();
            };
            const QVariant id = forms.value(row, QStringLiteral("TF_ID"));
            // Collected while writing, so that the stamp below covers exactly the forms that are
            // in the file.
            ids.append(id);
            w.writeStartElement(QStringLiteral("ReceiptDataEntry"));
            w.writeTextElement(QStringLiteral("ReferalCode"), text("TF_REFERRALCODE"));
            w.writeTextElement(QStringLiteral("DataCode"), text("TF_DATACODE"));
            w.writeTextElement(
                QStringLiteral("DateOfSale"),
                forms.dateTime(row, QStringLiteral("TF_DATEOFSALE")).toString(QStringLiteral("yyyy-MM-dd")));
            w.writeTextElement(QStringLiteral("Currency"), text("TF_CURRENCY"));
            w.writeTextElement(QStringLiteral("TotalGrossAmount"),
                               amount(forms.value(row, QStringLiteral("TF_TOTALGROSSAMOUNT"))));
            w.writeTextElement(QStringLiteral("TotalRefundAmount"),
                               amount(forms.value(row, QStringLiteral("TF_TOTALREFUNDAMOUNT"))));
            w.writeTextElement(QStringLiteral("Identifier1"), text("TF_IDENTIFIER1"));
            w.writeTextElement(QStringLiteral("Identifier2"), text("TF_IDENTIFIER2"));
            // One query per form, with the items in the order of their TFI_ID.
            const db::Rows items = s_.connection.query(
                QStringLiteral("SELECT * FROM TAXFREEITEM WHERE TFI_TF_ID = ? ORDER BY TFI_ID"), {id});
            for (int item = 0; item < items.size(); ++item) {
                w.writeStartElement(QStringLiteral("ReceiptAmountEntry"));
                w.writeTextElement(QStringLiteral("TaxRate"),
                                   amount(items.value(item, QStringLiteral("TFI_TAXRATE"))));
                w.writeTextElement(QStringLiteral("GrossAmount"),
                                   amount(items.value(item, QStringLiteral("TFI_GROSSAMOUNT"))));
                w.writeTextElement(QStringLiteral("RefundAmount"),
                                   amount(items.value(item, QStringLiteral("TFI_REFUNDAMOUNT"))));
                w.writeTextElement(QStringLiteral("InvoiceNr"), QStringLiteral("Invalid"));
                w.writeEndElement();
            }
            w.writeStartElement(QStringLiteral("TouristInfo"));
            // The tourist elements are written empty; no values for them are read here.
            for (const char* field : {"fullname", "address1", "address2", "country", "passport", "email",
                                      "creditcard", "creditcardexp"})
                w.writeTextElement(QString::fromLatin1(field), QString());
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();

    // Country N, merchant 123 and sequence 42 give REC_N_00123_00000042.xml.
    const QString name =
        QStringLiteral("REC_%1_%2_%3.xml")
            .arg(s_.ini.ReadString(QStringLiteral("TaxFree"), QStringLiteral("CountryCode"),
                                   QStringLiteral("N")),
                 padded(s_.ini.ReadString(QStringLiteral("TaxFree"), QStringLiteral("MerchantId"), QString()),
                        5),
                 padded(QString::number(sequence), 8));
    const QString path = QDir(OutFolder()).filePath(name);
    // The complete file is on disk before a form is stamped. If writing fails, this raises with
    // the forms unstamped, and the next call selects them again.
    if (WholeFile::Failure failure; !WholeFile::write(path + temporarySuffix, xml, &failure))
        throw Exception(QStringLiteral("Kan ikke skrive Taxfree-filen %1 (%2)").arg(path, failure.reason));
    if (!ids.isEmpty()) {
        db::Transaction stamp(s_.connection);
        // Binds one id per mark. The TF_SENT IS NULL condition leaves the time of a form that has
        // been stamped meanwhile as it is.
        s_.connection.exec(
            QStringLiteral("UPDATE TAXFREE SET TF_SENT = %1 WHERE TF_SENT IS NULL AND TF_ID IN (%2)")
                .arg(s_.connection.dialect().now(), placeholders(int(ids.size()))),
            ids);
        stamp.commit();
    }
    // Clears the way, as the rename does not overwrite. Should the rename fail, the forms are
    // already stamped and the temporary file remains, so the next CreateXMLFile call gives it its
    // name.
    QFile::remove(path);
    if (!QFile::rename(path + temporarySuffix, path))
        throw Exception(QStringLiteral("Kan ikke gi Taxfree-filen navnet %1").arg(path));
    return path;
}

void TaxFreeReceiptFiles::SendXMLFiles()
{
    QDir out(OutFolder());
    QStringList files;
    // Sorted by name, and thanks to the zero padding that is sequence order within one country and
    // merchant: 00000009 comes before 00000010. Other files in the folder are ignored.
    for (const QString& name : out.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (name.startsWith(QLatin1String("REC"), Qt::CaseInsensitive) &&
            name.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive))
            files.append(out.filePath(name));
    s_.textLog(
        QStringLiteral("Det er %1 Taxfree filer som skal sendes fra %2")
            .arg(QString::number(files.size()), QDir::toNativeSeparators(OutFolder() + QLatin1Char('/'))));
    // With nothing to send, neither the upload settings are read nor the Sent folder created.
    if (files.isEmpty())
        return;
    const QString section = QStringLiteral("TaxFree");
    const FtpsUpload upload(
        FtpsTarget{s_.ini.ReadString(section, QStringLiteral("Host"), QString()),
                   s_.ini.ReadString(section, QStringLiteral("User"), QString()),
                   s_.ini.ReadString(section, QStringLiteral("Password"), QString()),
                   s_.ini.ReadString(section, QStringLiteral("TargetFolder"), QStringLiteral("IN")),
                   s_.ini.ReadString(section, QStringLiteral("CACertFile"), QString())});
    // Made before the first upload, so a folder that cannot be created stops the run while the
    // files are all still waiting.
    if (!QDir().mkpath(SentFolder()))
        throw Exception(QStringLiteral("Kan ikke opprette mappen %1").arg(SentFolder()));
    for (const QString& file : files) {
        // The loop runs in the calling thread, so pending window events are handled between the
        // steps to let the window repaint.
        QCoreApplication::processEvents();
        const QString name = QFileInfo(file).fileName();
        s_.textLog(QStringLiteral("Starter sending av %1").arg(file));
        s_.pause(1000);
        QCoreApplication::processEvents();
        s_.textLog(QStringLiteral("Sender %1 til %2").arg(file, name));
        try {
            upload.Store(file);
        } catch (...) {
            s_.pause(1000);
            // Rethrown unchanged after the pause; files sent earlier in this run have already been
            // moved to Sent.
            throw;
        }
        s_.textLog(QStringLiteral("Sendt %1 til %2").arg(file, name));
        s_.pause(1000);
        const QString sent = QDir(SentFolder()).filePath(name);
        // Reached only after the upload returned without raising. An older copy in Sent is
        // replaced, since the rename would otherwise fail on it.
        QFile::remove(sent);
        if (!QFile::rename(file, sent))
            throw Exception(QStringLiteral("Kan ikke flytte %1 til %2").arg(file, SentFolder()));
    }
}
