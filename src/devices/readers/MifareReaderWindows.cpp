/*
 * Builds a card window from the reader names in the ini file. Each Create() call reads the
 * settings afresh, so an edited ini counts from the next window on, and settles which one or two
 * readers to watch. The watcher's error callback goes through this factory, so the factory and its
 * prompter must outlive the windows it makes.
 */
#include "devices/readers/MifareReaderWindows.h"

#include "devices/readers/MifareReaderWindow.h"
#include "devices/readers/SmartReader.h"
#include "devices/readers/SmartReaderWatcher.h"
#include "frame/config/IniFile.h"
#include "frame/Prompter.h"

MifareReaderWindows::MifareReaderWindows(QString iniFileName, Prompter& prompter)
    : iniFileName_(std::move(iniFileName))
    , prompter_(prompter)
{}

std::unique_ptr<IMifareCardWindow> MifareReaderWindows::Create(QWidget* owner,
                                                               const MifareCardSetting& setting)
{
    TfrmMifareKort::Settings settings = TfrmMifareKort::Settings::fromIni(IniFile(iniFileName_));
    // An empty first name falls back to the default reader; an empty second name adds nothing.
    if (settings.Reader1Name.isEmpty())
        settings.Reader1Name = TSmartReader::DefaultReaderName();
    QStringList readers{settings.Reader1Name};
    if (!settings.Reader2Name.isEmpty())
        readers << settings.Reader2Name;
    auto watcher = std::make_unique<SmartReaderWatcher>(
        readers, [this](const QString& error) { prompter_.showMessage(error, TMsgDlgType::mtError); });
    return std::make_unique<MifareReaderWindow>(std::move(watcher), std::move(settings), setting, prompter_,
                                                owner);
}
