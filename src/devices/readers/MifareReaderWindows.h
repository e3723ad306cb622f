#pragma once

#include "frame/sidewindows/MifareCardWindow.h"

#include <QString>

class Prompter;

// Makes the Mifare window over the till's contactless readers, as section "Mifare" of the program's ini
// names them.
class MifareReaderWindows final : public IMifareCardWindowFactory
{
public:
    MifareReaderWindows(QString iniFileName, Prompter& prompter);

    std::unique_ptr<IMifareCardWindow> Create(QWidget* owner, const MifareCardSetting& setting) override;

private:
    QString iniFileName_;
    Prompter& prompter_;
};
