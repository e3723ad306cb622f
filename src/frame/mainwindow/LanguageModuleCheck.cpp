/*
 * Compares the language in the ini file, and the presence of its module file, with the program's
 * registry value, and touches that value only when they disagree. If the key cannot be opened,
 * nothing changes and no message appears.
 */
#include "frame/mainwindow/LanguageModuleCheck.h"

#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/Prompter.h"

#include <QDir>
#include <QFileInfo>

LanguageModuleCheck::LanguageModuleCheck(QString programFolder, QString programFilePath, Registry& registry,
                                         Prompter& prompter)
    : programFolder_(std::move(programFolder))
    , programFilePath_(std::move(programFilePath))
    , registry_(registry)
    , prompter_(prompter)
{}

bool LanguageModuleCheck::CheckLanguageResourceModule()
{
    QString language;
    try {
        const IniFile ini(QDir(programFolder_).filePath(QStringLiteral("LumoraPOS.ini")));
        language = ini.ReadString(QStringLiteral("Locale"), QStringLiteral("Language"), QString()).toUpper();
    } catch (const std::exception&) {
        // An ini file that cannot be read counts as no language, so a value left in the registry
        // is deleted below.
        language.clear();
    }
    const bool moduleExists =
        QFileInfo(QDir(programFolder_).filePath(QStringLiteral("LumoraPOS.") + language)).isFile() &&
        !language.isEmpty();

    bool changed = false;
    if (registry_.OpenKey(QStringLiteral("\\Software\\Embarcadero\\Locales\\"), true)) {
        const bool valueExists = registry_.ValueExists(programFilePath_);
        const QString value = valueExists ? registry_.ReadString(programFilePath_) : QString();
        // With language "NOR" and its module present, a value "DAN" is overwritten by "NOR";
        // without the module the value is deleted, and no module with no value needs nothing.
        if (!moduleExists && valueExists) {
            registry_.DeleteValue(programFilePath_);
            changed = true;
        } else if (moduleExists && value != language) {
            registry_.WriteString(programFilePath_, language);
            changed = true;
        }
        registry_.CloseKey();
    }
    if (changed)
        prompter_.showMessage(QStringLiteral("Du må omstarte LumoraPOS (You must restart LumoraPOS"),
                              TMsgDlgType::mtConfirmation);
    return changed;
}
