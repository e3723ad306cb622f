#pragma once

#include "devices/DeviceServices.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <memory>
#include <QList>
#include <QString>
#include <QTemporaryDir>

class PtyDevice;
class THardware;

// A till folder for device tests: the ini template with the serial ports mapped into the folder, a
// test clock whose waits let the event loop run, and pseudo-terminals plugged in as COM ports.
class DeviceRig
{
public:
    DeviceRig();
    ~DeviceRig();

    QString folder() const { return folder_.path(); }
    QString iniFileName() const;
    // Sets one ini value on top of the template.
    void setIni(const QString& section, const QString& key, const QString& value);
    // A device answering on COM<number>.
    PtyDevice& plug(int comNumber);

    ManualClock clock;
    ScriptedPrompter prompter;
    QList<int> pauses;
    DeviceServices services();
    std::unique_ptr<THardware> hardware();

private:
    QTemporaryDir folder_;
    QList<std::shared_ptr<PtyDevice>> devices_;
};
