/*
 * Exchanges files with the handheld terminal in both directions. Reading copies the data file to
 * the program folder, backs it up, parses it and looks up its products before the receipt's tables
 * change. Sending builds a product file locally and copies it to the terminal. Both directions
 * report progress through the status callback, and let a failed connection reach the caller after
 * showing it.
 */
#include "stock/receipt/ApiGoodsReceiptHandheld.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "stock/receipt/ApiGoodsReceiptTables.h"
#include "stock/receipt/GoodsReceiptProducts.h"
#include "stock/receipt/HandheldDataFile.h"
#include "stock/receipt/HandheldProductFile.h"
#include "stock/receipt/TerminalBackup.h"

#include <QDir>
#include <QFile>

namespace {

const QString apiHandheldSection = QStringLiteral("CEDevice");
const QString apiNotConnected = QStringLiteral("Klarte ikke koble til terminalen");

// Whole percent, rounded down: 20 of 60 gives 33. Multiplying before dividing matters, since 20 /
// 60 in integers is 0. An empty total counts as finished and avoids a division by zero.
int shareOf(qsizetype done, qsizetype total)
{
    return total > 0 ? int(done * 100 / total) : 100;
}

} // namespace

QString ApiGoodsReceiptHandheld::file(const QString& name) const
{
    return QDir(s_.programFolder).filePath(name);
}

bool ApiGoodsReceiptHandheld::Enabled() const
{
    return s_.ini.ReadBool(apiHandheldSection, QStringLiteral("Enabled"), false);
}

void ApiGoodsReceiptHandheld::ReadTerminal(ApiGoodsReceiptTables& tables)
{
    s_.status(QStringLiteral("Kobler til terminalen..."), -1);
    const std::unique_ptr<IHandheldConnection> connection = s_.handheld.Create();
    try {
        connection->Connect();
    } catch (const Exception&) {
        // Only the status text is handled here; the exception goes on, so the caller learns that
        // nothing was read.
        s_.status(apiNotConnected, -1);
        throw;
    }
    s_.status(QStringLiteral("Kopierer data fra terminalen..."), -1);
    const QString remote = s_.ini.ReadString(apiHandheldSection, QStringLiteral("RemoteDataFileName"),
                                             QStringLiteral("\\My Documents\\data.txt"));
    const QString local = file(QStringLiteral("terminaldata_varemottak.txt"));
    connection->CopyFileFromTerminal(remote, local);
    // The copy is made before parsing and before the device's file is deleted, so the raw count is
    // kept if a later step fails.
    TerminalBackup::Copy(local, file(QStringLiteral("TerminalBackup")), s_.clock.now());
    const QList<HandheldDataFile::Entry> entries = HandheldDataFile::Parse(
        HandheldDataFile::ReadLines(local),
        s_.ini.ReadBool(apiHandheldSection, QStringLiteral("Convert9DigitsToEan13"), false),
        [this](const QString& warning) { s_.prompter.showMessage(warning, TMsgDlgType::mtWarning); });
    // Every number is looked up before the receipt changes, so a failure leaves it as it was and the
    // device keeps its file.
    GoodsReceiptProducts products(s_.connection);
    // Runs parallel to entries: one element for each, empty where the product was not found. The
    // last loop relies on both lists having the same index.
    QList<std::optional<GoodsReceiptProducts::Product>> found;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        found.append(products.Find(entries.at(index).Terminal_Va_Id));
        // Progress is shown for every tenth entry: 25 entries report at 0, 10 and 20, as 0, 40 and
        // 80 percent.
        if (index % 10 == 0)
            s_.status(QStringLiteral("Leser data fra fil (%1 prosent fullført)")
                          .arg(shareOf(index, entries.size())),
                      shareOf(index, entries.size()));
    }
    // Deleting comes before the tables change. If it raises, no quantity has been added, and
    // reading the same file again does not count it twice.
    if (connection->FileExistsOnTerminal(remote))
        connection->DeleteFileOnTerminal(remote);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const HandheldDataFile::Entry& entry = entries.at(index);
        // A known product adds to its existing line, also when the file names it several times. An
        // unknown number is cut to the 50 characters that VML_TERMINAL_VA_ID holds.
        if (found.at(index))
            tables.AddQuantity(found.at(index)->Va_Id, found.at(index)->Va_Navn, entry.Antall);
        else
            tables.AddUnknown(entry.Terminal_Va_Id.left(50).trimmed(), entry.Antall);
    }
    s_.status(QStringLiteral("Data hentet fra terminalen (%1 linjer)").arg(entries.size()), 100);
}

void ApiGoodsReceiptHandheld::SendProductFile()
{
    if (!s_.prompter.confirm(QStringLiteral("Overføre varer"),
                             QStringLiteral("Vil du oppdatere vareregisteret i terminalen?")))
        return;
    const std::unique_ptr<IHandheldConnection> connection = s_.handheld.Create();
    try {
        connection->Connect();
    } catch (const Exception&) {
        s_.status(apiNotConnected, -1);
        throw;
    }
    // The product list is read only after the connection succeeded, so an unreachable terminal
    // fails before that work is done.
    const QStringList lines = HandheldProductFile::Lines(
        GoodsReceiptProducts(s_.connection).ForHandheld(),
        s_.ini.ReadBool(apiHandheldSection, QStringLiteral("Convert9DigitsToEan13"), false),
        [this](qsizetype done, qsizetype total) {
            s_.status(QStringLiteral("Lager lokal fil (%1 prosent fullført)").arg(shareOf(done, total)),
                      shareOf(done, total));
        });
    const QString local = file(QStringLiteral("vare.txt"));
    HandheldProductFile::Write(local, lines);
    s_.status(QStringLiteral("Kopierer vareregister til terminalen..."), -1);
    connection->CopyFileToTerminal(
        local,
        s_.ini.ReadString(apiHandheldSection, QStringLiteral("RemoteVareFileName"),
                          QStringLiteral("\\My Documents\\vare.txt")),
        [this](qint64 sent, qint64 total) {
            s_.status(QStringLiteral("%1 prosent kopiert til terminal...").arg(shareOf(sent, total)),
                      shareOf(sent, total));
        });
    s_.status(QStringLiteral("Vareregisteret er kopiert til terminalen..."), 100);
}
