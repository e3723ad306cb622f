/*
 * Keeps one item per configured shop database and works across them for a single employee.
 * BuildList creates the items and SetAn_Id loads the employee's state into them; CurrentUDLFile
 * and ClockOutOthers rely on that state, so they come last.
 */
#include "timeclock/DatabaseCollection.h"

#include "frame/actionhandlers/ShopConnectionSwitch.h"
#include "frame/config/IniAccess.h"
#include "frame/db/DataLink.h"

#include <exception>
#include <QFileInfo>

namespace {

const QString OwnDataLinkFile = QStringLiteral("LUMORAPOS.UDL");

// Reduces a connection string or a bare path to one comparable form. A file that does not exist
// has no canonical path, so its text is compared as it stands.
QString canonical(const QString& connectionString)
{
    const QString prefix = DataLinkConnectionString(QString());
    QString file = connectionString;
    if (file.startsWith(prefix, Qt::CaseInsensitive))
        file = file.mid(prefix.size());
    const QString path = QFileInfo(file).canonicalFilePath();
    return path.isEmpty() ? file : path;
}

} // namespace

TDatabaseCollection::TDatabaseCollection(const Clock& clock)
    : clock_(clock)
{}

QStringList TDatabaseCollection::UDLFileList(const IniAccess& ini)
{
    QStringList files;
    const QString configured =
        ini.ReadString(QStringLiteral("Timelog"), QStringLiteral("MultipleDatabaseUDLFiles"), QString());
    // Blank entries are dropped: "a.udl, ,b.udl" gives LUMORAPOS.UDL, A.UDL, B.UDL. Upper-casing
    // first lets the check for the till's own file match however it was written.
    for (const QString& file : configured.toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!file.trimmed().isEmpty())
            files.append(file.trimmed());
    }
    if (!files.contains(OwnDataLinkFile))
        files.prepend(OwnDataLinkFile);
    return files;
}

void TDatabaseCollection::BuildList(const IniAccess& ini, const QString& folder)
{
    // This destroys the earlier items, so pointers to them taken through Items() must not be kept
    // across a rebuild.
    items_.clear();
    for (const QString& file : UDLFileList(ini))
        items_.push_back(std::make_unique<TDatabaseItem>(file, db::DataLink::findFile(folder, file), clock_));
}

void TDatabaseCollection::SetAn_Id(const QString& An_Id)
{
    for (const auto& item : items_)
        item->SetAn_Id(An_Id);
}

QString TDatabaseCollection::CurrentUDLFile() const
{
    for (const auto& item : items_) {
        if (item->IsIn())
            return item->Path();
    }
    for (const auto& item : items_) {
        if (item->UDLFile() == OwnDataLinkFile)
            return item->Path();
    }
    return {};
}

void TDatabaseCollection::ClockOutOthers(const QString& ConnectionString)
{
    const QString current = canonical(ConnectionString);
    std::exception_ptr firstFailure;
    for (const auto& item : items_) {
        if (canonical(item->Path()) == current || !item->IsIn())
            continue;
        try {
            item->ClockOut();
        } catch (...) {
            // Later failures are dropped in favour of the first, and the loop goes on to the
            // remaining databases.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}
