// lumora_demo_shop <folder>: makes the folder a demo program folder of the till. It writes LumoraPOS.UDL
// naming the SQLite database LumoraPOS.db, creates that database at the program's schema and fills in the
// demo shop, puts the receipt printer on COM1 (a pseudo-terminal that scripts/demo opens) and has the till
// hand out the change of a cash payment in cash. Then the shop has its first day of trade, settled and
// exported. A folder laid out before is used as it is, and a shop that has traded gets no second day.
#include "DemoDay.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/IniTemplate.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/SchemaUpgrade.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/log/Logger.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"

#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The tool asks nothing; what the upgrade would show goes to the terminal.
class ConsolePrompter final : public Prompter
{
public:
    bool showMessage(const QString& text, TMsgDlgType) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return true;
    }
    bool confirm(const QString&, const QString& text, TModalResult, TMsgDlgType, bool*) override
    {
        std::fprintf(stderr, "%s: no\n", qPrintable(text));
        return false;
    }
};

QStringList seedStatements()
{
    QFile seed(QStringLiteral(":/demo/DemoShop.sql"));
    if (!seed.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(seed.readAll());
    text.remove(QRegularExpression(QStringLiteral("^--[^\n]*\n"), QRegularExpression::MultilineOption));
    QStringList statements;
    for (const QString& statement : text.split(QRegularExpression(QStringLiteral(";\\s*\n"))))
        if (!statement.trimmed().isEmpty())
            statements.append(statement.trimmed());
    return statements;
}

bool shopSeeded(db::Connection& connection)
{
    return !connection.query(QStringLiteral("SELECT IN_ORGNR FROM INNSTILLINGER"))
                .first(QStringLiteral("IN_ORGNR"))
                .toString()
                .trimmed()
                .isEmpty();
}

// The receipt printer on COM1, which scripts/demo plugs into a pseudo-terminal at dev/com0.
void layOutReceiptPrinter(const QString& folder)
{
    const QString iniFile = QDir(folder).filePath(QStringLiteral("LumoraPOS.ini"));
    IniTemplate::writeIfMissing(iniFile);
    IniFile ini(iniFile);
    if (!ini.ValueExists(QStringLiteral("Hardware"), QStringLiteral("SerialDevice")))
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        folder + QStringLiteral("/dev/com%d"));
    Registry registry(QDir(folder).filePath(QStringLiteral("config/Stravik/LumoraPos/registry.ini")));
    if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true) &&
        !registry.ValueExists(QStringLiteral("Port")))
        registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
}

// The till in the demo folder sells as the demo day does: the change of a cash payment is handed out in
// cash. A value set in the folder's ini is kept.
void layOutTillSettings(const QString& folder)
{
    IniFile ini(QDir(folder).filePath(QStringLiteral("LumoraPOS.ini")));
    if (!ini.ValueExists(QStringLiteral("General"), QStringLiteral("AutoAddCashChange")))
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoAddCashChange"), QStringLiteral("1"));
}

// The demo shop signs its receipts with a key of its own, made once.
void layOutSigningKey(const QString& folder)
{
    IniFile ini(QDir(folder).filePath(QStringLiteral("LumoraPOS.ini")));
    if (!ini.ValueExists(SigningKey::IniSection, SigningKey::IniKey))
        ini.WriteString(SigningKey::IniSection, SigningKey::IniKey, SigningKey::DefaultFileName);
    const QString keyFile = QDir(folder).filePath(
        ini.ReadString(SigningKey::IniSection, SigningKey::IniKey, SigningKey::DefaultFileName).trimmed());
    if (!QFile::exists(keyFile))
        SigningKey::GenerateKeyFile(keyFile, 1024);
}

} // namespace

int main(int argc, char* argv[])
{
    // The day's sales run the till's rules, some of which make windows they never show here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (application.arguments().size() != 2) {
        std::fprintf(stderr, "usage: lumora_demo_shop <folder>\n");
        return 2;
    }
    const QString folder = QDir(application.arguments().at(1)).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    ProgramFolder::setPath(folder);
    layOutReceiptPrinter(folder);
    layOutTillSettings(folder);
    try {
        layOutSigningKey(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const QString dataLinkFile = db::DataLink::findFile(folder, QStringLiteral("LumoraPOS.UDL"));
    if (!QFile::exists(dataLinkFile))
        db::DataLink::sqlite(QStringLiteral("LumoraPOS.db")).write(dataLinkFile);

    try {
        db::Connection connection(db::DataLink::read(dataLinkFile), nullptr, db::Connection::Missing::Create);
        TLogger quiet;
        ConsolePrompter prompter;
        db::ResourceScriptSource scripts;
        db::NumberSeries series(connection);
        db::ScriptRunner runner(connection, scripts, quiet,
                                [&series](const QString& name) { return series.GetID(name); });
        db::SchemaUpgrade upgrade(connection, runner, series, prompter);
        upgrade.UpgradeDatabase();
        upgrade.ApplyDefaultsScript();
        if (!shopSeeded(connection)) {
            db::Transaction transaction(connection);
            for (const QString& statement : seedStatements())
                connection.exec(statement);
            transaction.commit();
            std::printf("demo shop laid out in %s\n", qPrintable(folder));
        }
        DemoDay day(connection, folder, QDir(folder).filePath(QStringLiteral("LumoraPOS.ini")));
        if (day.AlreadyMade())
            return 0;
        const QString saftFile = day.Make();
        for (const QString& remark : day.Remarks())
            std::fprintf(stderr, "%s\n", qPrintable(remark));
        std::printf("demo day of trade made, settled and exported to %s\n", qPrintable(saftFile));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
