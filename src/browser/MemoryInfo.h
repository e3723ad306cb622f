#pragma once

#include <QString>

// The memory the program uses and the machine has, as the developer menu tells it: one figure a line, in
// mebibytes, and the share of memory in use.
namespace MemoryInfo {

// From the kernel's own status texts of the process and of the machine.
QString Text(const QString& processStatus, const QString& machineMemory);
// This process on this machine.
QString Now();

} // namespace MemoryInfo
