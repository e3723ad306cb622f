#pragma once

#include <functional>
#include <optional>
#include <QLocale>
#include <QString>

namespace db {
class Connection;
}
class IniAccess;
class Prompter;
class ReportDocument;

// What the report pages reach of the program: the shop database, the ini file, the user, the preview and
// the product search.
struct ReportServices
{
    std::function<db::Connection&()> connection;
    const IniAccess& ini;
    Prompter& prompter;
    // Shows the finished pages in the preview and returns when it closes.
    std::function<void(const ReportDocument&)> preview;
    // The product number the clerk chose in the product search; nothing when cancelled.
    std::function<std::optional<QString>()> productSearch;
    // A login of an employee with at least that access level; true when one logged in.
    std::function<bool(int level)> login;
    QString programFolder;
    // Opens a file with the program the desktop gives it.
    std::function<void(const QString& fileName)> openFile;
    QLocale locale{};
};
