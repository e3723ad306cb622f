#pragma once

#include <QString>

// The template folders beside the program, and the two label templates the program carries, written into
// "Label" when their files are missing there.
namespace ShippedForms {

// Raises with the user's message when a folder or file cannot be made.
void writeMissing(const QString& programFolder);

} // namespace ShippedForms
