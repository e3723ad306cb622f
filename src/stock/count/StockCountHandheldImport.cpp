/*
 * Moves stock-count data between a handheld terminal and the database. Import is the outer shell
 * that turns errors into a rollback and a message, while importInTransaction does the work: fetch
 * the scan file, back it up, register the scans as count lines, compare the totals, delete the
 * file on the terminal and commit. SendProductFile goes the other way, writing the product
 * register to a local file and copying it to the terminal. Both report through status, with -1
 * where there is no percentage to give.
 */
#include "stock/count/StockCountHandheldImport.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "stock/count/StockCountLines.h"
#include "stock/handheld/HandheldDataReader.h"
#include "stock/handheld/HandheldProductFileBuilder.h"
#include "stock/handheld/HandheldProductLookup.h"
#include "stock/handheld/HandheldProductRegister.h"
#include "stock/handheld/TerminalDataBackup.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

const QString countHandheldSection = QStringLiteral("CEDevice");

// The count's figures as the till shows them, two decimals in the till's locale.
QString countFigure(Quantity quantity)
{
    return quantity.toString(QLocale(), 2);
}

// Whole percent, rounded down: 7 of 30 gives 23. A total of zero counts as finished and gives 100,
// which also avoids the division by zero.
int countPercent(qsizetype done, qsizetype total)
{
    return total > 0 ? int(done * 100 / total) : 100;
}

} // namespace

StockCountHandheldImport::StockCountHandheldImport(db::Connection& connection, const IniAccess& ini,
                                                   IHandheldConnectionFactory& handheld, const Clock& clock,
                                                   Prompter& prompter, QString programFolder, QString An_Id)
    : connection_(connection)
    , ini_(ini)
    , handheld_(handheld)
    , clock_(clock)
    , prompter_(prompter)
    , programFolder_(std::move(programFolder))
    , An_Id_(std::move(An_Id))
{}

bool StockCountHandheldImport::Enabled() const
{
    return ini_.ReadBool(countHandheldSection, QStringLiteral("Enabled"), false);
}

QString StockCountHandheldImport::DataFileName() const
{
    return file(QStringLiteral("terminaldata_telling.txt"));
}

QString StockCountHandheldImport::DataSetFileName() const
{
    return file(QStringLiteral("terminaldata_telling_edited.txt"));
}

QString StockCountHandheldImport::LocalVareFileName() const
{
    return file(QStringLiteral("vare.txt"));
}

QString StockCountHandheldImport::file(const QString& name) const
{
    return QDir(programFolder_).filePath(name);
}

QString StockCountHandheldImport::setting(const QString& key, const QString& fallback) const
{
    return ini_.ReadString(countHandheldSection, key, fallback);
}

// Returns nullopt when importInTransaction threw; the error has then already been shown to the
// user. done runs after success and failure alike, once the transaction is settled and before the
// messages here. It may be empty, but status must be callable.
std::optional<StockCountHandheldImport::Result>
StockCountHandheldImport::Import(const QString& zone, const Status& status, const std::function<void()>& done)
{
    std::optional<Result> result;
    QString failure;
    try {
        result = importInTransaction(zone, status);
    } catch (const Exception& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Rolled back before anything is shown, so that what the window shows next is what the count holds.
    if (!result)
        connection_.rollback();
    if (done)
        done();
    if (!result) {
        prompter_.showMessage(
            QStringLiteral("Klarte ikke å hente data fra terminalen. Feil: %1").arg(failure),
            TMsgDlgType::mtError);
        status(QStringLiteral("Klarte ikke å hente data fra terminalen"), -1);
    }
    // Asks the stored lines and not this import's result, so lines still lacking a product number
    // from an earlier import bring the warning up again, even when this import failed.
    if (StockCountLines(connection_, An_Id_).CountWithoutProduct() > 0)
        prompter_.showMessage(
            QStringLiteral("Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett "
                           "linje\" for å korrigere. Må gjøres før du kan registrere flere varer."),
            TMsgDlgType::mtWarning);
    return result;
}

// Hands over a connected device that the caller owns. On failure the status text is set and the
// same exception goes on: Import turns it into a message, while SendProductFile passes it to its
// own caller.
std::unique_ptr<IHandheldConnection> StockCountHandheldImport::connectedDevice(const Status& status)
{
    status(QStringLiteral("Kobler til terminalen..."), -1);
    std::unique_ptr<IHandheldConnection> device = handheld_.Create();
    try {
        device->Connect();
    } catch (const Exception&) {
        status(QStringLiteral("Klarte ikke koble til terminalen"), -1);
        throw;
    }
    return device;
}

StockCountHandheldImport::Result StockCountHandheldImport::importInTransaction(const QString& zone,
                                                                               const Status& status)
{
    const std::unique_ptr<IHandheldConnection> device = connectedDevice(status);
    StockCountLines lines(connection_, An_Id_);
    // Taken before the first scan is registered, as the starting point for CheckQuantities() at
    // the end.
    const Quantity before = lines.TotalQuantity();
    // Begun only after the terminal has answered, so no transaction is held open while connecting.
    connection_.beginTransaction();

    status(QStringLiteral("Kopierer data fra terminalen..."), -1);
    const QString remote =
        setting(QStringLiteral("RemoteDataFileName"), QStringLiteral("\\My Documents\\data.txt"));
    device->CopyFileFromTerminal(remote, DataFileName());
    // Copied aside before the file is parsed, so the raw scans are kept even if a later step
    // fails.
    TerminalDataBackup::Copy(DataFileName(), DataFileName(), file(QStringLiteral("TerminalBackup")),
                             clock_.now());

    const HandheldDataReader reader(
        HandheldCodePage(setting(QStringLiteral("CodePage"), HandheldCodePage::defaultName())),
        ini_.ReadBool(countHandheldSection, QStringLiteral("Convert9DigitsToEan13"), false),
        HandheldDataReader::LineWithoutComma::Fails);
    const QList<HandheldDataReader::Line> scans = reader.Read(
        DataFileName(),
        [this](const QString& text) { prompter_.showMessage(text, TMsgDlgType::mtConfirmation); },
        [&status](int percent) {
            status(QStringLiteral("Leser data fra fil (%1 prosent fullført)").arg(percent), percent);
        });
    status(QStringLiteral("Fullført innlesing fra fil"), 100);
    Result result;
    result.records = scans.size();
    // Summed from the file itself, independently of what RegisterScan() does with the lines, which
    // is what gives the later comparison its worth.
    for (const HandheldDataReader::Line& scan : scans)
        result.read += scan.Antall;

    HandheldProductLookup products(connection_);
    // One batch number is drawn for the whole import and goes with each of its scans.
    const qint64 batch = db::NumberSeries(connection_).GetID(QStringLiteral("VL_BUNT"));
    for (qsizetype index = 0; index < scans.size(); ++index) {
        const HandheldDataReader::Line& scan = scans.at(index);
        const std::optional<HandheldProductLookup::Product> product = products.Find(scan.Terminal_Va_Id);
        // A scan whose number is not found is still registered, with empty product number and name
        // but with the number from the terminal. Its quantity therefore counts in the totals, and
        // the clerk can correct the line afterwards.
        lines.RegisterScan(product ? product->Va_Id.trimmed() : QString(), scan.Terminal_Va_Id,
                           product ? product->Va_Navn : QString(), scan.Antall, zone, batch);
        // Reports at each tenth scan only: 25 scans give 40 percent after the tenth and 80 after
        // the twentieth, and the closing status brings 100.
        if ((index + 1) % 10 == 0) {
            const int percent = countPercent(index + 1, scans.size());
            status(QStringLiteral("Oppdaterer (%1 prosent fullført)").arg(percent), percent);
        }
    }

    CheckQuantities(before, lines.TotalQuantity(), result.read);
    // Deleted only once the lines are merged and add up, so that a failed import can be read again.
    if (device->FileExistsOnTerminal(remote))
        device->DeleteFileOnTerminal(remote);
    // The result is ignored, so a file that does not exist is no error.
    QFile::remove(DataSetFileName());
    // Comes after the deletion on the terminal: if deleting throws, the lines are rolled back, and
    // reading the same file again does not count its scans twice.
    connection_.commit();
    status(QStringLiteral("Data hentet fra terminalen (%1 linjer, antall: %2)")
               .arg(result.records)
               .arg(countFigure(result.read)),
           100);
    return result;
}

// The count must have grown by what was read. With 10 before and 4.5 read, 14.5 after gives a
// difference of 0 and passes; 14 after gives -0.5, whose absolute value is held against the
// tolerance. Both lost and doubled quantities are caught this way, and a difference equal to the
// tolerance passes. The exception makes Import roll back.
void StockCountHandheldImport::CheckQuantities(Quantity before, Quantity after, Quantity read)
{
    if ((after - before - read).abs() > Quantity::fromThousandths(AllowedDifferenceThousandths))
        throw Exception(QStringLiteral("Antall innlest stemmer ikke. Antall før innlesing: %1, Antall etter "
                                       "innlesing: %2, Antall innlest nå: %3")
                            .arg(countFigure(before), countFigure(after), countFigure(read)));
}

// Only asks; SendProductFile() does not call it, so the question is up to the caller.
bool StockCountHandheldImport::ConfirmSend()
{
    return prompter_.confirm(QStringLiteral("Overføre varer"),
                             QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"));
}

void StockCountHandheldImport::SendProductFile(const Status& status)
{
    // Connecting comes first, so an unreachable terminal fails before the register is read and the
    // file built.
    const std::unique_ptr<IHandheldConnection> device = connectedDevice(status);
    status(QStringLiteral("Henter data..."), -1);
    // The count sends every alias number, whatever its kind.
    const QList<HandheldProductFileBuilder::Product> products =
        HandheldProductRegister(connection_).Products(0);
    const QStringList lines = HandheldProductFileBuilder::Lines(
        products, ini_.ReadBool(countHandheldSection, QStringLiteral("Convert9DigitsToEan13"), false),
        [&status](int percent) {
            status(QStringLiteral("Lager lokal fil (%1 prosent fullført)").arg(percent), percent);
        });
    // Uses the same CodePage setting as the import, so both directions share one encoding.
    HandheldProductFileBuilder::Write(
        LocalVareFileName(), lines,
        HandheldCodePage(setting(QStringLiteral("CodePage"), HandheldCodePage::defaultName())));
    status(QStringLiteral("Lokal fil klar"), -1);
    status(QStringLiteral("Kopierer vareregister til terminalen..."), -1);
    // The catch only sets the status text; the exception goes on to the caller, as this method
    // shows no message box.
    try {
        device->CopyFileToTerminal(
            LocalVareFileName(),
            setting(QStringLiteral("RemoteVareFileName"), QStringLiteral("\\My Documents\\vare.txt")),
            [&status](qint64 sent, qint64 total) {
                const int percent = countPercent(sent, total);
                status(QStringLiteral("%1 prosent kopiert til terminal...").arg(percent), percent);
            });
    } catch (const Exception&) {
        status(QStringLiteral("Klarte ikke å kopiere vareregisteret til terminalen..."), -1);
        throw;
    }
    status(QStringLiteral("Vareregisteret er kopiert til terminalen..."), -1);
}
