#pragma once

#include <functional>
#include <QString>

// The copy of every fetched data file that the workbench leaves as "data.txt" in the folder
// "CEDevice"/"ExternalDataFilePath", for another program to take. While "CEDevice"/"AutoCopy" is on, the main
// window copies there itself and the workbench leaves it. Its problems are warnings: the fetch goes on.
class HandheldExternalCopy
{
public:
    using Warning = std::function<void(const QString& text)>;

    static void Copy(const QString& fetchedFile, const QString& ExternalDataFilePath, bool AutoCopy,
                     const Warning& warn);
};
