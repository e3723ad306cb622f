/*
 * Names the settings file and opens it, giving the template its chance to write a missing file
 * before the TConfiguration is made on it.
 */
#include "frame/config/Configuration.h"

#include "frame/config/IniTemplate.h"
#include "frame/config/StoredIniFiles.h"
#include "frame/ProgramFolder.h"

TConfiguration::TConfiguration(const QString& fileName)
    : IniFile(fileName)
{}

QString TConfiguration::DefaultFileName()
{
    return StoredIniFiles().iniFile();
}

std::unique_ptr<TConfiguration> TConfiguration::OpenBesideProgram()
{
    IniTemplate::writeIfMissing(DefaultFileName());
    return std::make_unique<TConfiguration>(DefaultFileName());
}
