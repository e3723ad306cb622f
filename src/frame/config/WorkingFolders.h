#pragma once

#include "frame/ProgramFolder.h"

#include <QStringList>

// The folders beside the program where the till keeps receipts, slips, logs, reports and templates.
namespace WorkingFolders {

QStringList names();

// Makes those that are missing; returns the ones that could not be made.
QStringList createMissing(const QString& programFolder = ProgramFolder::path());

} // namespace WorkingFolders
