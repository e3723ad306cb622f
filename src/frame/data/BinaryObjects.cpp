/*
 * Moves files between the BINARYOBJECT table and the program folder. Each public operation first
 * makes sure the table exists; incoming files are then picked by kind and direction, written to
 * disk, and only after that deleted from the table, so a write that raises leaves the row for
 * another try. The till's own ini file goes the other way, with secret values blanked. The
 * start-up class wraps the same operations in a connection that lives for one call.
 */
#include "frame/data/BinaryObjects.h"
#include "frame/WholeFile.h"

#include "frame/config/IniDocument.h"
#include "frame/data/ShopDataLink.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The first two are values of BO_DIRECTION, the last two of BO_STATUS; the SQL below compares
// against them, so they must match what is stored in the table.
constexpr int kFromBackOffice = 0;
constexpr int kFromTill = 1;
constexpr int kOwnCopy = 0;
constexpr int kApplyWhileRunning = 2;

QByteArray readFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese filen %1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

void writeFile(const QString& fileName, const QByteArray& bytes)
{
    WholeFile::Failure failure;
    if (!WholeFile::write(fileName, bytes, &failure))
        throw Exception(QStringLiteral("Kan ikke lagre filen %1: %2").arg(fileName, failure.reason));
}

// Matches anywhere in the key and without regard to case, so "DbPassword", "API_KEY" and
// "accessToken" all count, while a plain "Key" does not. A new kind of secret setting needs its
// word added here, or its value is copied to the table in clear.
bool holdsSecret(const QString& key)
{
    static const QRegularExpression secret(QStringLiteral("pass(word|wd|ord)|pwd|api_?key|secret|token"),
                                           QRegularExpression::CaseInsensitiveOption);
    return secret.match(key).hasMatch();
}

} // namespace

BinaryObjects::BinaryObjects(db::Connection& connection, const QString& programFolder)
    : connection_(connection)
    , files_(programFolder)
{}

void BinaryObjects::CreateBinaryObjectTable()
{
    const db::SqlDialect& dialect = connection_.dialect();
    const QString table = QStringLiteral("BINARYOBJECT");
    if (connection_.query(dialect.tableExistsQuery(), {table}).isEmpty()) {
        connection_.exec(
            QStringLiteral("CREATE TABLE BINARYOBJECT (BO_ID int NOT NULL, BO_TYPE varchar(20) NOT NULL, "
                           "BO_OBJECT %1 NULL, BO_DATETIME %2 NULL, BO_DIRECTION %3 NULL, "
                           "BO_STATUS int NULL, CONSTRAINT PK_BINARYOBJECT PRIMARY KEY (BO_ID))")
                .arg(dialect.blobType(), dialect.dateTimeType(), dialect.bitType()));
        return;
    }
    const QList<QPair<QString, QString>> columns{
        {QStringLiteral("BO_ID"), QStringLiteral("int")},
        {QStringLiteral("BO_TYPE"), QStringLiteral("varchar(20)")},
        {QStringLiteral("BO_DATETIME"), dialect.dateTimeType()},
        {QStringLiteral("BO_DIRECTION"), dialect.bitType()},
        {QStringLiteral("BO_STATUS"), QStringLiteral("int")},
    };
    // Added as NULL columns, because rows already in the table have no value for them.
    for (const auto& [column, type] : columns) {
        if (connection_.query(dialect.columnExistsQuery(), {table, column}).isEmpty())
            connection_.exec(QStringLiteral("ALTER TABLE BINARYOBJECT ADD %1 %2 NULL").arg(column, type));
    }
}

void BinaryObjects::LoadIniFileToBinaryObjectTable()
{
    CreateBinaryObjectTable();
    // Read and blanked before the transaction starts, so an ini file that cannot be read leaves
    // the earlier copy in the table untouched.
    const QByteArray copy = WithoutSecrets(readFile(files_.iniFile()));
    // Delete and insert belong together: without the transaction a failing insert would leave the
    // table with no copy at all.
    db::Transaction transaction(connection_);
    // Rows without a direction are cleared as the till's own too, but an ini file waiting from the
    // back office has the same type and must survive, hence the test on direction.
    connection_.exec(
        QStringLiteral(
            "DELETE FROM BINARYOBJECT WHERE BO_TYPE = ? AND (BO_DIRECTION = ? OR BO_DIRECTION IS NULL)"),
        {IniKind(), kFromTill});
    const QList<QPair<QString, QVariant>> values{
        {QStringLiteral("BO_ID"), nextId()},
        {QStringLiteral("BO_OBJECT"), copy},
        {QStringLiteral("BO_TYPE"), IniKind()},
        {QStringLiteral("BO_DATETIME"), QDateTime::currentDateTime()},
        {QStringLiteral("BO_STATUS"), kOwnCopy},
        {QStringLiteral("BO_DIRECTION"), kFromTill},
    };
    QStringList columns;
    QStringList marks;
    QVariantList parameters;
    for (const auto& [column, value] : values) {
        // A column the table lacks is left out of names, marks and parameters alike, which keeps
        // the three lists the same length and in the same order.
        if (connection_
                .query(connection_.dialect().columnExistsQuery(), {QStringLiteral("BINARYOBJECT"), column})
                .isEmpty())
            continue;
        columns.append(column);
        marks.append(QStringLiteral("?"));
        parameters.append(value);
    }
    connection_.exec(QStringLiteral("INSERT INTO BINARYOBJECT (%1) VALUES (%2)")
                         .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     parameters);
    transaction.commit();
}

bool BinaryObjects::SaveLumoraPOSiniFromDbToDisk()
{
    CreateBinaryObjectTable();
    const std::optional<QByteArray> ini = waiting(IniKind());
    if (!ini)
        return false;
    files_.replaceIniFile(*ini);
    // Limited to the back office's direction, unlike removeKind, because the till's own copy is
    // stored under the same type.
    connection_.exec(QStringLiteral("DELETE FROM BINARYOBJECT WHERE BO_TYPE = ? AND BO_DIRECTION = ?"),
                     {IniKind(), kFromBackOffice});
    return true;
}

bool BinaryObjects::CheckForLumoraPosIniReplace(bool onlyStatus2)
{
    CreateBinaryObjectTable();
    QString sql =
        QStringLiteral("SELECT COUNT(*) AS Antall FROM BINARYOBJECT WHERE BO_TYPE = ? AND BO_DIRECTION = ?");
    QVariantList parameters{IniKind(), kFromBackOffice};
    if (onlyStatus2) {
        sql += QStringLiteral(" AND BO_STATUS = ?");
        parameters.append(kApplyWhileRunning);
    }
    // The count decides only whether to go on; the row itself is fetched by the call below.
    if (connection_.query(sql, parameters).first(QStringLiteral("Antall")).toInt() == 0)
        return false;
    return SaveLumoraPOSiniFromDbToDisk();
}

bool BinaryObjects::GetChangeIniFromDb()
{
    CreateBinaryObjectTable();
    const std::optional<QByteArray> changes = waiting(ChangeKind());
    if (!changes)
        return false;
    files_.saveChangeFile(*changes);
    removeKind(ChangeKind());
    return true;
}

bool BinaryObjects::ApplyLumoraPosChangeIni()
{
    // The merge runs only when a change file was fetched just now; one left in the folder from
    // earlier does not start it by itself.
    return GetChangeIniFromDb() && files_.applyChangeFile();
}

bool BinaryObjects::SaveUpgradeFromDbToDisk()
{
    CreateBinaryObjectTable();
    const std::optional<QByteArray> package = waiting(UpgradeKind());
    if (!package)
        return false;
    writeFile(files_.upgradePackage(), *package);
    removeKind(UpgradeKind());
    return true;
}

QByteArray BinaryObjects::WithoutSecrets(const QByteArray& ini)
{
    IniDocument document = IniDocument::fromBytes(ini);
    for (const QString& section : document.ReadSections()) {
        for (const QString& key : document.ReadSection(section)) {
            // Keys that are already empty are not written again, and a blanked key stays in the
            // document, so the copy still shows that the setting exists.
            if (holdsSecret(key) && !document.ReadString(section, key, QString()).isEmpty())
                document.WriteString(section, key, QString());
        }
    }
    return document.toBytes();
}

// Takes the lowest BO_ID of those waiting. No value means no row was found; a row with an empty
// object still counts as waiting.
std::optional<QByteArray> BinaryObjects::waiting(const QString& kind)
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT BO_OBJECT FROM BINARYOBJECT WHERE BO_TYPE = ? AND BO_DIRECTION = ? "
                       "ORDER BY BO_ID") +
            connection_.dialect().limit(1),
        {kind, kFromBackOffice});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first(QStringLiteral("BO_OBJECT")).toByteArray();
}

void BinaryObjects::removeKind(const QString& kind)
{
    // Does not look at direction, so it suits only kinds the till stores no copy of. Rows without
    // a type are cleared along with it.
    connection_.exec(QStringLiteral("DELETE FROM BINARYOBJECT WHERE BO_TYPE = ? OR BO_TYPE IS NULL"), {kind});
}

qint64 BinaryObjects::nextId()
{
    // The back office writes rows here too: a number it has taken already is stepped over.
    db::NumberSeries series(connection_);
    // On an empty table the maximum is null and reads as 0, so the series number is used as it is.
    const qint64 id = series.GetID(QStringLiteral("BO_ID"));
    const qint64 largest = connection_.query(QStringLiteral("SELECT MAX(BO_ID) AS Largest FROM BINARYOBJECT"))
                               .first(QStringLiteral("Largest"))
                               .toLongLong();
    if (id > largest)
        return id;
    // With a series number of 7 and a largest id of 12, this call returns 13 and moves the series
    // to 14, past the number just handed out.
    series.SetNumberSeries(QStringLiteral("BO_ID"), largest + 2);
    return largest + 1;
}

StartupIniFiles::StartupIniFiles(Prompter& prompter, TerminationRequest terminate, QString programFolder)
    : prompter_(prompter)
    , terminate_(std::move(terminate))
    , programFolder_(std::move(programFolder))
{}

// Runs the work on a connection opened for this call and closed on return. A missing data-link
// file is answered here with a message and false; database and file errors from the work pass
// through to the caller.
template <typename Work> bool StartupIniFiles::withConnection(Work&& work)
{
    const QString dataLinkFile = ShopDataLink::FileIn(programFolder_);
    if (!QFile::exists(dataLinkFile)) {
        prompter_.showMessage(ShopDataLink::MissingFileMessage(dataLinkFile), TMsgDlgType::mtConfirmation);
        // The request may be an empty function, which must not be called. The request does not end
        // this routine, so the caller still gets false.
        if (terminate_)
            terminate_();
        return false;
    }
    // Declared before the objects that hold a reference to it, so that it is destroyed after them.
    db::Connection connection(db::DataLink::read(dataLinkFile));
    BinaryObjects objects(connection, programFolder_);
    return work(objects);
}

bool StartupIniFiles::SaveLumoraPOSiniFromDbToDisk()
{
    return withConnection([](BinaryObjects& objects) { return objects.SaveLumoraPOSiniFromDbToDisk(); });
}

bool StartupIniFiles::CheckForLumoraPosIniReplace(bool onlyStatus2)
{
    return withConnection(
        [onlyStatus2](BinaryObjects& objects) { return objects.CheckForLumoraPosIniReplace(onlyStatus2); });
}

bool StartupIniFiles::ApplyLumoraPosChangeIni()
{
    return withConnection([](BinaryObjects& objects) { return objects.ApplyLumoraPosChangeIni(); });
}
