/*
 * Owns the main database connection of the till and what is loaded from it at start-up.
 * ConnectToDB creates or reopens the connection and then runs adoMainAfterConnect, which upgrades
 * the schema once, opens the settings and coin queries and fills the values other code asks for.
 * If any of this raises, the connection is closed again and the caller gets false. The remaining
 * methods are lookups and thin wrappers that reach the connection through adoMain, which raises as
 * long as none has been created.
 */
#include "frame/data/MainDataModule.h"

#include "frame/config/IniAccess.h"
#include "frame/data/ApiFacade.h"
#include "frame/data/BinaryObjects.h"
#include "frame/data/CertificationSetup.h"
#include "frame/data/CoinPictures.h"
#include "frame/data/CustomerFromLumora.h"
#include "frame/data/ExtraCards.h"
#include "frame/data/ShopDataLink.h"
#include "frame/data/SQLServerSettings.h"
#include "frame/db/Connection.h"
#include "frame/db/DatabaseServer.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/SchemaUpgrade.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/db/ServerCheck.h"
#include "frame/db/SqlHelpers.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "frame/Prompter.h"
#include "frame/routines/RoutineInstaller.h"
#include "frame/routines/SqlFunctions.h"
#include "frame/ServiceControl.h"

#include <QFile>
#include <QLocale>

namespace {

QString trimmedField(TMyQuery& query, const QString& field)
{
    return query.FieldByName(field).toString().trimmed();
}

} // namespace

// dataLinkFile_ is built from the member programFolder_, not from the moved parameter, so
// programFolder_ must stay declared before it. A missing link file does not raise: the user is
// told, terminate is called if one was given, and construction completes.
TdmMainForm::TdmMainForm(IniAccess& configuration, Prompter& prompter, TextLog& textLog,
                         QString programFolder, TerminationRequest terminate, QObject* parent)
    : QObject(parent)
    , configuration_(configuration)
    , prompter_(prompter)
    , textLog_(textLog)
    , programFolder_(std::move(programFolder))
    , dataLinkFile_(ShopDataLink::FileIn(programFolder_))
    , logger_(&Logger())
    , errorReporter_(prompter, textLog)
{
    if (!QFile::exists(dataLinkFile_)) {
        prompter_.showMessage(ShopDataLink::MissingFileMessage(dataLinkFile_), TMsgDlgType::mtConfirmation);
        if (terminate)
            terminate();
    }
}

TdmMainForm::~TdmMainForm() = default;

// Does nothing when the connection is open. A connection that was closed, for example by a failed
// earlier attempt, is kept and opened again, and the start-up sequence runs anew; the link file is
// read only while no connection object exists.
bool TdmMainForm::ConnectToDB()
{
    try {
        if (connection_ && connection_->isOpen())
            return true;
        if (!connection_) {
            const db::DataLink link = db::DataLink::read(dataLinkFile_);
            offerNewDatabase(link);
            connection_ = std::make_unique<db::Connection>(link, &errorReporter_);
            // The three queries are bound to the connection object and created once with it, so
            // they outlast a close and reopen.
            aqryInnstillinger_ = std::make_unique<TMyQuery>(*connection_);
            aqryPengeenhet_ = std::make_unique<TMyQuery>(*connection_);
            aQryGeneral_ = std::make_unique<TMyQuery>(*connection_);
        } else {
            connection_->open();
        }
        adoMainAfterConnect();
        return true;
    } catch (const std::exception& error) {
        // Nothing may run on a database whose start-up checks did not pass.
        if (connection_)
            connection_->close();
        // EAbort ends the attempt quietly, so it is tested before any message is shown.
        if (dynamic_cast<const EAbort*>(&error))
            return false;
        // The program's own Exception carries its text as a QString; for other exceptions what()
        // is read as UTF-8.
        const auto* known = dynamic_cast<const Exception*>(&error);
        prompter_.showMessage(known ? known->message() : QString::fromUtf8(error.what()),
                              TMsgDlgType::mtConfirmation);
        return false;
    }
}

// Called only before the first connection is made. An existing database, or a server that fails to
// answer, ends it without an offer.
void TdmMainForm::offerNewDatabase(const db::DataLink& link)
{
    SystemdServiceControl services;
    const std::unique_ptr<db::DatabaseServer> server = db::makeDatabaseServer(link, services);
    try {
        if (server->databaseExists())
            return;
    } catch (const std::exception&) {
        return; // the server cannot tell; the connection will
    }
    db::ServerCheck(prompter_, services)
        .OfferNewDatabase(*server, link,
                          configuration_.ReadBool(QStringLiteral("Database"),
                                                  QStringLiteral("SkipAvailableSpaceTest"), false));
}

// Needs a connection made by ConnectToDB, else adoMain raises. The link is read before the path is
// stored, so a file that cannot be read leaves both path and connection as they were; a failing
// reopen comes after the path has changed.
void TdmMainForm::SwitchDataLink(const QString& dataLinkFile)
{
    db::Connection& connection = adoMain();
    const db::DataLink link = db::DataLink::read(dataLinkFile);
    dataLinkFile_ = dataLinkFile;
    connection.reopen(link);
}

// Tests only that the connection object exists; one that is closed is returned as it is.
db::Connection& TdmMainForm::adoMain()
{
    if (!connection_)
        throw Exception(QStringLiteral("Databasen er ikke tilkoblet"));
    return *connection_;
}

// adoMain is called for its check alone: the queries are created right after the connection, so
// without one this raises instead of following a null pointer. The other two accessors work the
// same way.
TMyQuery& TdmMainForm::aqryInnstillinger()
{
    adoMain();
    return *aqryInnstillinger_;
}

TMyQuery& TdmMainForm::aqryPengeenhet()
{
    adoMain();
    return *aqryPengeenhet_;
}

TMyQuery& TdmMainForm::aQryGeneral()
{
    adoMain();
    return *aQryGeneral_;
}

// The last step in the debug log shows how far a failed start came.
void TdmMainForm::afterConnectStep(const char* step)
{
    logger_->LogDebug(QStringLiteral("After connect: {Step}"), {step});
}

// Runs the start-up steps in a fixed order, as later ones use what earlier ones loaded: the API,
// the shop identity and the shop name test all read the settings query. On the first connect the
// steps after the upgrade run twice, once in the nested call and once in the outer one, so each
// step must bear repeating.
void TdmMainForm::adoMainAfterConnect()
{
    db::Connection& connection = *connection_;
    db::NumberSeries series(connection);
    db::ResourceScriptSource scripts;
    // Numbers a script asks for come from the same series object, held by reference; series must
    // therefore be declared before the runner and outlive it.
    db::ScriptRunner runner(connection, scripts, *logger_,
                            [&series](const QString& name) { return series.GetID(name); });
    db::SchemaUpgrade upgrade(connection, runner, series, prompter_);
    // SQLite keeps the program's SQL functions per connection.
    routines::installSqlFunctions(connection);

    if (!syncDbAndExeDone_) {
        afterConnectStep("UpgradeDatabase");
        upgrade.UpgradeDatabase();
        afterConnectStep("Routines");
        routines::RoutineInstaller(connection).install();
        // Set before the nested call; otherwise that call would upgrade again and never stop
        // recursing. If the upgrade raises, the flag stays false and the next ConnectToDB tries it
        // again.
        syncDbAndExeDone_ = true;
        // The reopen runs this sequence once more, now without the upgrade; then this run goes on.
        connection.close();
        connection.open();
        // Also puts the SQL functions back, which the close above removed from an SQLite
        // connection.
        adoMainAfterConnect();
    }

    afterConnectStep("ApplyDefaultsScript");
    upgrade.ApplyDefaultsScript();

    afterConnectStep("Innstillinger");
    aqryInnstillinger_->SetSQL(
        QStringLiteral("SELECT innstillinger.*, rtrim(in_navn) || ' - ' || rtrim(in_adr1) AS "
                       "NavnOgAdresse FROM innstillinger"));
    aqryInnstillinger_->Open();

    afterConnectStep("NumberSeriesCheck");
    series.CheckSynchronised(
        configuration_.ReadBool(QStringLiteral("General"), QStringLiteral("IgnoreNumberSeriesCheck"), false));

    afterConnectStep("Pengeenhet");
    // Comes before the query is opened, so that the rows are read with whatever this fills in.
    CoinPictures::FillMissing(connection);
    aqryPengeenhet_->SetSQL(QStringLiteral("SELECT * FROM PENGEENHET ORDER BY PE_ID"));
    aqryPengeenhet_->Open();

    afterConnectStep("ProgramVersion");
    try {
        // Without a WHERE, every settings row is stamped. Only a DatabaseError is tolerated here;
        // another exception still ends the start.
        connection.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_PROGRAMVERSION = ?"), {programVersion_});
    } catch (const db::DatabaseError& error) {
        // The stamp is for the back office's information only; the till starts without it.
        logger_->LogWarning(error, QStringLiteral("The program version could not be written"));
    }

    afterConnectStep("LocalVu_Id");
    // The local currency is that of tender 1; without such a tender it becomes an empty string.
    localVuId_ = connection.query(QStringLiteral("SELECT BF_VU_ID FROM BETALINGFORM WHERE BF_ID = 1"))
                     .first(QStringLiteral("BF_VU_ID"))
                     .toString()
                     .trimmed();

    afterConnectStep("SQLServerSettings");
    // Drops the old settings before the new ones are built; the assignment alone would build the
    // new object while the old one still exists.
    sqlServerSettings_.reset();
    sqlServerSettings_ = std::make_unique<TSQLServerSettings>(connection);

    afterConnectStep("RabattRegel");
    rabattregler_.Load(connection);

    afterConnectStep("Api");
    createApi();

    afterConnectStep("CertificationHelper");
    // Follows the settings query, which supplies the shop number, till number and organisation
    // number.
    if (certification_)
        certification_->SetShopIdentity(trimmedField(*aqryInnstillinger_, QStringLiteral("IN_AVDNR")),
                                        trimmedField(*aqryInnstillinger_, QStringLiteral("IN_KASSENR")),
                                        trimmedField(*aqryInnstillinger_, QStringLiteral("IN_ORGNR")));

    afterConnectStep("IsVardun");
    // Upper-casing makes the test ignore case, and the text may stand anywhere in the shop's name.
    isVardun_ = aqryInnstillinger_->FieldByName(QStringLiteral("IN_NAVN"))
                    .toString()
                    .toUpper()
                    .contains(QStringLiteral("VARDUN"));
}

// Creates the API at most once: the repeated start-up run and later reconnects keep the first one,
// with the shop and till number it was given. Without a factory or a base address api_ stays null,
// which the other methods treat as "not available".
void TdmMainForm::createApi()
{
    if (api_ || !apiFactory_)
        return;
    const QString baseUrl =
        configuration_.ReadString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), QString())
            .trimmed();
    if (baseUrl.isEmpty())
        return;
    // The log callback holds a reference to the text log, which must therefore outlive the API.
    api_ = apiFactory_->CreateApi({baseUrl, trimmedField(*aqryInnstillinger_, QStringLiteral("IN_AVDNR")),
                                   trimmedField(*aqryInnstillinger_, QStringLiteral("IN_KASSENR")),
                                   trimmedField(*aqryInnstillinger_, QStringLiteral("IN_APIPASSORD")),
                                   [&log = textLog_](const QString& line) { log.AddToLogFile(line); }});
    // The factory may return nothing, and certification is optional, so both are tested.
    if (api_ && certification_)
        certification_->SetApi(api_.get());
}

db::Rows TdmMainForm::PerformSQL(const QString& sql, const QVariantList& parameters)
{
    return db::PerformSQL(adoMain(), sql, parameters);
}

bool TdmMainForm::PerformExecSQL(const QString& sql, const QVariantList& parameters)
{
    return db::PerformExecSQL(adoMain(), sql, parameters);
}

void TdmMainForm::CheckAndReportADOError(bool AbortOnErrors)
{
    db::CheckAndReportADOError(adoMain(), AbortOnErrors);
}

// Works on the connection given, such as a worker's own, and so needs no main connection.
int TdmMainForm::CheckAndReportADOError(db::Connection& AConnection)
{
    return db::CheckAndReportADOError(AConnection);
}

qint64 TdmMainForm::GetID(const QString& IdName)
{
    return db::NumberSeries(adoMain()).GetID(IdName);
}

bool TdmMainForm::IsLumoraApiAvailable() const
{
    return api_ && api_->Available();
}

// Starts a check only when an API exists and does not report itself available, so repeated calls
// are harmless once it is reachable.
void TdmMainForm::CheckLumoraAPIAvailable()
{
    if (api_ && !api_->Available())
        api_->StartCheckAvailable();
}

bool TdmMainForm::VareExists(const QString& Va_Id)
{
    return !adoMain().query(QStringLiteral("SELECT VA_ID FROM VARE WHERE VA_ID = ?"), {Va_Id}).isEmpty();
}

// Without an ORDER BY, the database decides which row is taken if an alias occurs more than once.
// An unknown alias gives an empty string.
QString TdmMainForm::GetVa_IdFromVareAlias(const QString& Vr_Id)
{
    return adoMain()
        .query(QStringLiteral("SELECT VR_VA_ID FROM VAREALIAS WHERE VR_ID = ?") +
                   adoMain().dialect().limit(1),
               {Vr_Id})
        .first(QStringLiteral("VR_VA_ID"))
        .toString()
        .trimmed();
}

QString TdmMainForm::GetVr_IdFromVa_Id(const QString& Va_Id, const QString& Vr_Navn)
{
    return adoMain()
        .query(QStringLiteral("SELECT VR_ID FROM VAREALIAS WHERE VR_VA_ID = ? AND VR_NAVN = ?") +
                   adoMain().dialect().limit(1),
               {Va_Id, Vr_Navn})
        .first(QStringLiteral("VR_ID"))
        .toString()
        .trimmed();
}

// Unknown cards, inactive cards and cards without an employee all give an empty id, and so does an
// extra card that may not be used. The lookup can have side effects: CheckExtraCard may ask for a
// registration and store it. IgnoreExtraCard skips that check altogether.
QString TdmMainForm::GetAn_IdFromAk_Id(const QString& Ak_Id, bool IgnoreExtraCard)
{
    const db::Rows card = adoMain().query(QStringLiteral("SELECT a.AK_AN_ID, n.AN_NAVN FROM ADGANGSKORT a "
                                                         "JOIN ANSATT n ON a.AK_AN_ID = n.AN_ID "
                                                         "WHERE a.AK_ID = ? AND a.AK_AKTIV = 1"),
                                          {Ak_Id});
    if (card.isEmpty())
        return {};
    const QString anId = card.first(QStringLiteral("AK_AN_ID")).toString().trimmed();
    if (IgnoreExtraCard || CheckExtraCard(anId, card.first(QStringLiteral("AN_NAVN")).toString()))
        return anId;
    return {};
}

// Without a registration window set, an extra card passes only if it is already registered.
bool TdmMainForm::CheckExtraCard(const QString& An_Id, const QString& An_Navn)
{
    return ExtraCards(adoMain(), configuration_).CheckExtraCard(An_Id, An_Navn, extraCardRegistration_);
}

std::optional<Percent> TdmMainForm::GetRabattRegelRabatt(Money Belop) const
{
    return rabattregler_.GetRabattRegelRabatt(Belop);
}

// A NULL SIT_AKTIV counts as active; a type with 0 or without a row does not.
bool TdmMainForm::IsSignatureTypeActive(TSignatureType SignatureType)
{
    return !adoMain()
                .query(QStringLiteral("SELECT SIT_ID FROM SIGNATURTYPE WHERE SIT_ID = ? AND (SIT_AKTIV IS "
                                      "NULL OR SIT_AKTIV = 1)"),
                       {int(SignatureType)})
                .isEmpty();
}

bool TdmMainForm::IsSpecialButtonsActive()
{
    return adoMain()
               .query(QStringLiteral(
                   "SELECT COUNT(*) AS AntallAktiveKnapper FROM SPESIALKNAPP WHERE SPK_AKTIV = 1"))
               .first(QStringLiteral("AntallAktiveKnapper"))
               .toInt() > 0;
}

// Returns an empty string when editing is allowed, else the message to show. An employee blocks
// the edit with a stamp that has no clock-out, corrected or not, and a clock-in inside the period
// or before it. For a period of 3 to 5 May, an open stamp from 1 or 4 May blocks, one from 6 May
// does not. A corrected clock-in time takes precedence over the stamped one.
QString TdmMainForm::CheckIfArbPlanEditIsAllowed(const QString& An_Id, const QDateTime& AFromDate,
                                                 const QDateTime& AToDate)
{
    const QString clockIn = QStringLiteral("COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN)");
    const db::Rows rows =
        PerformSQL(QStringLiteral("SELECT MAX(%1) AS Innstemplet FROM TIMER WHERE TI_AN_ID = ? "
                                  "AND COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) IS NULL "
                                  "AND (%1 BETWEEN ? AND ? OR %1 <= ?)")
                       .arg(clockIn),
                   {An_Id, AFromDate, AToDate, AFromDate});
    // MAX returns a row even when no stamp matches; its NULL gives an invalid date, which means no
    // obstacle.
    const QDateTime stamped = rows.dateTime(0, QStringLiteral("Innstemplet"));
    if (!stamped.isValid())
        return {};
    return QStringLiteral("Ikke mulig, fordi den ansatte er innstemplet (%1)")
        .arg(QLocale().toString(stamped, QStringLiteral("dddd d. MMM hh:mm")));
}

void TdmMainForm::CreateCustomerFromLumora(const QVariantMap& SourceDataset)
{
    CustomerFromLumora(adoMain()).CreateCustomerFromLumora(SourceDataset);
}

void TdmMainForm::LoadIniFileToBinaryObjectTable()
{
    BinaryObjects(adoMain(), programFolder_).LoadIniFileToBinaryObjectTable();
}

bool TdmMainForm::SaveUpgradeFromDbToDisk()
{
    return BinaryObjects(adoMain(), programFolder_).SaveUpgradeFromDbToDisk();
}

#include "moc_MainDataModule.cpp"
