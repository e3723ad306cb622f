#include "stock/handheld/HandheldDocumentExchange.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "stock/handheld/HandheldDataFetch.h"
#include "stock/handheld/HandheldProductFileBuilder.h"
#include "stock/handheld/HandheldProductLookup.h"
#include "stock/handheld/HandheldProductRegister.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

const QString handheldSettings = QStringLiteral("CEDevice");

HandheldCodePage codePageOf(const IniAccess& ini)
{
    return HandheldCodePage(
        ini.ReadString(handheldSettings, QStringLiteral("CodePage"), HandheldCodePage::defaultName()));
}

std::unique_ptr<IHandheldConnection> connected(IHandheldConnectionFactory& handheld,
                                               const HandheldDocumentExchange::Status& status)
{
    status(QStringLiteral("Kobler til terminalen..."), -1);
    std::unique_ptr<IHandheldConnection> connection = handheld.Create();
    try {
        connection->Connect();
    } catch (const Exception&) {
        status(QStringLiteral("Klarte ikke koble til terminalen"), -1);
        throw;
    }
    return connection;
}

} // namespace

HandheldDocumentExchange::HandheldDocumentExchange(db::Connection& connection, const IniAccess& ini,
                                                   IHandheldConnectionFactory& handheld, const Clock& clock,
                                                   QString programFolder, QString document)
    : connection_(connection)
    , ini_(ini)
    , handheld_(handheld)
    , clock_(clock)
    , programFolder_(std::move(programFolder))
    , document_(std::move(document))
{}

bool HandheldDocumentExchange::Enabled() const
{
    return ini_.ReadBool(handheldSettings, QStringLiteral("Enabled"), false);
}

// The setting is a moment in days since 30 December 1899; from then on the file goes by itself, below 0
// never.
bool HandheldDocumentExchange::AutoUpdateDue(const IniAccess& ini, const Clock& clock)
{
    const double setting = ini.ReadFloat(handheldSettings, QStringLiteral("AutoUpdateProducts"), -1);
    if (setting < 0)
        return false;
    const QDateTime now = clock.now();
    const double dayCount =
        double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
    return setting <= dayCount;
}

QString HandheldDocumentExchange::file(const QString& name) const
{
    return QDir(programFolder_).filePath(name);
}

void HandheldDocumentExchange::ReadTerminal(const Merge& merge, const Status& status, const Warning& warn)
{
    const std::unique_ptr<IHandheldConnection> connection = connected(handheld_, status);
    try {
        status(QStringLiteral("Kopierer data fra terminalen..."), -1);
        const HandheldDataReader reader(
            codePageOf(ini_),
            ini_.ReadBool(handheldSettings, QStringLiteral("Convert9DigitsToEan13"), false));
        HandheldDataFetch fetch(*connection, reader,
                                {ini_.ReadString(handheldSettings, QStringLiteral("RemoteDataFileName"),
                                                 QStringLiteral("\\My Documents\\data.txt")),
                                 file(QStringLiteral("terminaldata_%1.txt").arg(document_)),
                                 file(QStringLiteral("TerminalBackup"))},
                                clock_);
        const qsizetype count = fetch.Fetch(
            [this, &merge](const QList<HandheldDataReader::Line>& lines) {
                HandheldProductLookup products(connection_);
                QList<Scan> scans;
                for (const HandheldDataReader::Line& line : lines) {
                    Scan scan{line.Terminal_Va_Id, QString(), QString(), line.Antall};
                    if (const auto product = products.Find(line.Terminal_Va_Id)) {
                        scan.Va_Id = product->Va_Id.trimmed();
                        scan.Va_Navn = product->Va_Navn;
                    }
                    scans.append(scan);
                }
                merge(scans);
            },
            warn,
            [&status](int percent) {
                status(QStringLiteral("Leser data fra fil (%1 prosent fullført)").arg(percent), percent);
            });
        QFile::remove(file(QStringLiteral("terminaldata_%1_edited.txt").arg(document_)));
        status(QStringLiteral("Data hentet fra terminalen (%1 linjer)").arg(count), -1);
    } catch (const Exception&) {
        status(QStringLiteral("Klarte ikke å hente data fra terminalen"), -1);
    }
}

void HandheldDocumentExchange::SendProductFile(const Status& status)
{
    const std::unique_ptr<IHandheldConnection> connection = connected(handheld_, status);
    status(QStringLiteral("Henter data..."), -1);
    const bool convert = ini_.ReadBool(handheldSettings, QStringLiteral("Convert9DigitsToEan13"), false);
    const QList<HandheldProductFileBuilder::Product> products =
        HandheldProductRegister(connection_)
            .Products(ini_.ReadInteger(handheldSettings, QStringLiteral("ProductNumbersToInclude"), 0));
    const QStringList lines = HandheldProductFileBuilder::Lines(products, convert, [&status](int percent) {
        status(QStringLiteral("Lager lokal fil (%1 prosent fullført)").arg(percent), percent);
    });
    const QString local = file(QStringLiteral("vare.txt"));
    HandheldProductFileBuilder::Write(local, lines, codePageOf(ini_));
    status(QStringLiteral("Lokal fil klar"), -1);
    status(QStringLiteral("Kopierer vareregister til terminalen..."), -1);
    try {
        connection->CopyFileToTerminal(
            local,
            ini_.ReadString(handheldSettings, QStringLiteral("RemoteVareFileName"),
                            QStringLiteral("\\My Documents\\vare.txt")),
            [&status](qint64 sent, qint64 total) {
                const int percent = total > 0 ? int(sent * 100 / total) : 100;
                status(QStringLiteral("%1 prosent kopiert til terminal...").arg(percent), percent);
            });
    } catch (const Exception&) {
        status(QStringLiteral("Klarte ikke å kopiere vareregisteret til terminalen..."), -1);
        throw;
    }
    status(QStringLiteral("Vareregisteret er kopiert til terminalen..."), -1);
}
