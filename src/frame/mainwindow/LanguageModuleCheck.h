#pragma once

#include <QString>

class Prompter;
class Registry;

// Keeps the registry value that chooses the language module of the next start in line with
// "Locale"/"Language": the module is the file "LumoraPOS.<LANGUAGE>" beside the program, and the value is
// named after the program's full file name under "\Software\Embarcadero\Locales\".
class LanguageModuleCheck
{
public:
    LanguageModuleCheck(QString programFolder, QString programFilePath, Registry& registry,
                        Prompter& prompter);

    // Tells the user to restart when the value changed; returns whether it did.
    bool CheckLanguageResourceModule();

private:
    QString programFolder_;
    QString programFilePath_;
    Registry& registry_;
    Prompter& prompter_;
};
