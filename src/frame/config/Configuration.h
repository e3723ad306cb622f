#pragma once

#include "frame/config/IniFile.h"

#include <memory>

// The till's settings: the ini file beside the program, each key read where it is used with its default.
class TConfiguration final : public IniFile
{
public:
    explicit TConfiguration(const QString& fileName = DefaultFileName());

    static QString DefaultFileName();
    // The ini file beside the program, written from the program's template when there is none.
    static std::unique_ptr<TConfiguration> OpenBesideProgram();
};
