#pragma once

#include "frame/data/AmountDiscountRules.h"
#include "frame/data/MyQuery.h"
#include "frame/data/SignatureLinks.h"
#include "frame/data/TerminationRequest.h"
#include "frame/db/ErrorReporter.h"
#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/ProgramFolder.h"

#include <memory>
#include <optional>
#include <QDateTime>
#include <QObject>
#include <QVariantMap>

class IApiFacade;
class IApiFacadeFactory;
class ICertificationSetup;
class IExtraCardRegistration;
class IniAccess;
class Prompter;
class TextLog;
class TLogger;
class TSQLServerSettings;

namespace db {
class Connection;
class DataLink;
} // namespace db

// The main data module: owns the main thread's connection to the shop database and what is read once it
// opens (the settings row, the counting units, the amount discount rules, the back-office facade), and
// offers the shared SQL helpers and lookups. It does not connect when it is made; ConnectToDB opens the
// connection, brings the schema up to date and loads the settings before anything else reads the database.
class TdmMainForm : public QObject
{
    Q_OBJECT
public:
    // A missing data-link file is told at once and the program is asked to end.
    TdmMainForm(IniAccess& configuration, Prompter& prompter, TextLog& textLog,
                QString programFolder = ProgramFolder::path(),
                TerminationRequest terminate = RequestApplicationTermination, QObject* parent = nullptr);
    ~TdmMainForm() override;

    // What the module reaches beyond itself; each may be left unset until the part that provides it exists.
    void setProgramVersion(const QString& version) { programVersion_ = version; }
    void setApiFacadeFactory(IApiFacadeFactory* factory) { apiFactory_ = factory; }
    void setCertificationSetup(ICertificationSetup* certification) { certification_ = certification; }
    void setExtraCardRegistration(IExtraCardRegistration* registration)
    {
        extraCardRegistration_ = registration;
    }
    void setLogger(TLogger& logger) { logger_ = &logger; }

    QString DataLinkFile() const { return dataLinkFile_; }
    // Moves the open connection to the database of another data-link file (the time clock of another
    // shop) and back; raises when that database cannot be opened. The after-connect checks do not run.
    void SwitchDataLink(const QString& dataLinkFile);

    // Opens the connection and runs the after-connect sequence; an open connection stays as it is. Any
    // failure is shown and gives false. At the first connect a server without the shop database is asked
    // whether to make it (a "no" gives false without a message).
    bool ConnectToDB();

    // The open connection; raises before the first successful connect.
    db::Connection& adoMain();

    bool SyncDbAndExeDone() const { return syncDbAndExeDone_; }
    const TSQLServerSettings* SQLServerSettings() const { return sqlServerSettings_.get(); }
    // Absent when no back-office address is configured.
    IApiFacade* Api() const { return api_.get(); }
    // The currency of tender 1 (cash).
    const QString& LocalVu_Id() const { return localVuId_; }
    // The shop belongs to the chain Vardun.
    bool IsVardun() const { return isVardun_; }

    // The queries on the connection raise, like adoMain, before the first connect.
    // The settings row of INNSTILLINGER with the computed NavnOgAdresse; open while connected, reopened to
    // read it again.
    TMyQuery& aqryInnstillinger();
    // The coins and notes of the till count (all rows of PENGEENHET).
    TMyQuery& aqryPengeenhet();
    // A shared query for one-off statements: close it, set its SQL and parameters, open, read, close again.
    TMyQuery& aQryGeneral();

    // Runs a query on the main connection and reports the engine's messages without abort.
    db::Rows PerformSQL(const QString& sql, const QVariantList& parameters = {});
    // Runs a statement and reports its messages with abort (the silent abort after showing them).
    bool PerformExecSQL(const QString& sql, const QVariantList& parameters = {});
    void CheckAndReportADOError(bool AbortOnErrors);
    int CheckAndReportADOError(db::Connection& AConnection);
    // The next number of the named series.
    qint64 GetID(const QString& IdName);

    bool IsLumoraApiConfigured() const { return api_ != nullptr; }
    bool LumoraAPIInstalled() const { return api_ != nullptr; }
    bool IsLumoraApiAvailable() const;
    // Starts the facade's availability check when it is not available.
    void CheckLumoraAPIAvailable();

    bool VareExists(const QString& Va_Id);
    // The product of a product alias, trimmed; empty when none.
    QString GetVa_IdFromVareAlias(const QString& Vr_Id);
    // The alias of that name for the product, trimmed; empty when none.
    QString GetVr_IdFromVa_Id(const QString& Va_Id, const QString& Vr_Navn);
    // The employee of an active access card; empty for an unknown or inactive card and for an extra card
    // that is not registered (unless IgnoreExtraCard).
    QString GetAn_IdFromAk_Id(const QString& Ak_Id, bool IgnoreExtraCard);
    bool CheckExtraCard(const QString& An_Id, const QString& An_Navn);
    // The discount of the amount discount rule that covers the amount; none when no rule does.
    std::optional<Percent> GetRabattRegelRabatt(Money Belop) const;
    bool IsSignatureTypeActive(TSignatureType SignatureType);
    bool IsSpecialButtonsActive();
    // Empty when the employee's work plan may be edited for the period, else why not.
    QString CheckIfArbPlanEditIsAllowed(const QString& An_Id, const QDateTime& AFromDate,
                                        const QDateTime& AToDate);
    // See CustomerFromLumora.
    void CreateCustomerFromLumora(const QVariantMap& SourceDataset);

    // See BinaryObjects.
    void LoadIniFileToBinaryObjectTable();
    bool SaveUpgradeFromDbToDisk();

private:
    // A first start against a server without the shop database.
    void offerNewDatabase(const db::DataLink& link);
    void adoMainAfterConnect();
    void afterConnectStep(const char* step);
    void createApi();

    IniAccess& configuration_;
    Prompter& prompter_;
    TextLog& textLog_;
    QString programFolder_;
    QString dataLinkFile_;
    TLogger* logger_;
    QString programVersion_;
    IApiFacadeFactory* apiFactory_ = nullptr;
    ICertificationSetup* certification_ = nullptr;
    IExtraCardRegistration* extraCardRegistration_ = nullptr;

    db::ShowAndLogErrors errorReporter_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<TMyQuery> aqryInnstillinger_;
    std::unique_ptr<TMyQuery> aqryPengeenhet_;
    std::unique_ptr<TMyQuery> aQryGeneral_;

    bool syncDbAndExeDone_ = false;
    std::unique_ptr<TSQLServerSettings> sqlServerSettings_;
    std::unique_ptr<IApiFacade> api_;
    QString localVuId_;
    bool isVardun_ = false;
    AmountDiscountRules rabattregler_;
};
