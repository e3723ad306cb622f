/*
 * Moves files between the handheld terminal and the program folder, reporting progress through the
 * status callback. Both directions open their own connection and pass through a local file, so
 * data is never streamed straight between device and database. When fetching, the order protects
 * the scanned data: copy, back up, parse, and only then delete on the device.
 */
#include "stock/adjustment/StockAdjustmentHandheld.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "stock/receipt/GoodsReceiptProducts.h"
#include "stock/receipt/HandheldProductFile.h"
#include "stock/receipt/TerminalBackup.h"

#include <QDir>
#include <QFile>

namespace {

const QString adjustmentHandheldSection = QStringLiteral("CEDevice");

// Multiplying before dividing keeps the integer result useful: 50 of 200 gives 5000 / 200 = 25,
// where 50 / 200 would give 0. A total of 0 counts as finished and avoids a division by zero.
int adjustmentPercent(qsizetype done, qsizetype total)
{
    return total > 0 ? int(done * 100 / total) : 100;
}

} // namespace

// An exception from any step before the deletion leaves the function at once, so the device keeps
// its file and the fetch can be repeated.
QList<HandheldDataFile::Entry> StockAdjustmentHandheld::Fetch(const QString& dataFileName)
{
    status_(QStringLiteral("Kobler til terminalen..."), -1);
    const std::unique_ptr<IHandheldConnection> connection = handheld_.Create();
    connection->Connect();
    status_(QStringLiteral("Kopierer data fra terminalen..."), -1);
    const QString remote = ini_.ReadString(adjustmentHandheldSection, QStringLiteral("RemoteDataFileName"),
                                           QStringLiteral("\\My Documents\\data.txt"));
    const QString local = QDir(programFolder_).filePath(dataFileName);
    connection->CopyFileFromTerminal(remote, local);
    // The backup is taken before parsing, so a file that turns out to be unreadable has already
    // been put aside.
    TerminalBackup::Copy(local, QDir(programFolder_).filePath(QStringLiteral("TerminalBackup")),
                         clock_.now());
    // Warnings are shown to the clerk while parsing goes on; the callback itself does not stop it.
    const QList<HandheldDataFile::Entry> entries = HandheldDataFile::Parse(
        HandheldDataFile::ReadLines(local),
        ini_.ReadBool(adjustmentHandheldSection, QStringLiteral("Convert9DigitsToEan13"), false),
        [this](const QString& warning) { prompter_.showMessage(warning, TMsgDlgType::mtWarning); });
    // Read and understood: only now may the device forget it.
    if (connection->FileExistsOnTerminal(remote))
        connection->DeleteFileOnTerminal(remote);
    status_(QStringLiteral("Data hentet fra terminalen (%1 linjer)").arg(entries.size()), 100);
    return entries;
}

// Connecting comes before the product list is built, so a terminal that does not answer is found
// out before the shop's products are read. The connection is held until the function ends, also
// when it ends by an exception.
void StockAdjustmentHandheld::SendProductFile(db::Connection& shop)
{
    status_(QStringLiteral("Kobler til terminalen..."), -1);
    const std::unique_ptr<IHandheldConnection> connection = handheld_.Create();
    connection->Connect();
    // The conversion setting is the same key that Fetch reads, so one switch governs the numbers
    // in both directions.
    const QStringList lines = HandheldProductFile::Lines(
        GoodsReceiptProducts(shop).ForHandheld(),
        ini_.ReadBool(adjustmentHandheldSection, QStringLiteral("Convert9DigitsToEan13"), false),
        [this](qsizetype done, qsizetype total) {
            status_(
                QStringLiteral("Lager lokal fil (%1 prosent fullført)").arg(adjustmentPercent(done, total)),
                adjustmentPercent(done, total));
        });
    const QString local = QDir(programFolder_).filePath(QStringLiteral("vare.txt"));
    HandheldProductFile::Write(local, lines);
    status_(QStringLiteral("Kopierer vareregister til terminalen..."), -1);
    // The progress callback gets amounts sent and total, which adjustmentPercent turns into both
    // the text and the bar: 1 of 3 shows as 33.
    connection->CopyFileToTerminal(
        local,
        ini_.ReadString(adjustmentHandheldSection, QStringLiteral("RemoteVareFileName"),
                        QStringLiteral("\\My Documents\\vare.txt")),
        [this](qint64 sent, qint64 total) {
            status_(QStringLiteral("%1 prosent kopiert til terminal...").arg(adjustmentPercent(sent, total)),
                    adjustmentPercent(sent, total));
        });
    status_(QStringLiteral("Vareregisteret er kopiert til terminalen..."), 100);
}
