#pragma once

#include "frame/ui/Generic.h"

#include <QStringList>

class IniAccess;

// "Velg avdeling": one button per shop database of the time clock, named by its shop.
class TfrmVelgDatabase : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmVelgDatabase(const IniAccess& ini, const QString& folder, QWidget* parent = nullptr);

    // True when a database was chosen; SelectedUDLFile then names its data-link file as found.
    bool Execute();
    const QString& SelectedUDLFile() const { return selectedUDLFile_; }
    const QStringList& UDLFileList();

private:
    void addDatabase(const QString& file, int& top);

    const IniAccess& ini_;
    QString folder_;
    QStringList udlFileList_;
    QString selectedUDLFile_;
};
