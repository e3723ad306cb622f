/*
 * Builds a temporary till folder and hands out services that run on the rig's own clock. The
 * constructor copies and adapts the ini file before pointing the global ProgramFolder at it. The
 * service callbacks capture the rig, so it has to outlive whatever uses them.
 */
#include "DeviceRig.h"

#include "devices/Hardware.h"
#include "frame/config/IniFile.h"
#include "frame/ProgramFolder.h"
#include "PtyDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

DeviceRig::DeviceRig()
{
    const QString templateFile =
        qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/resources/ini/LumoraPOS_template.ini");
    if (!QFile::copy(templateFile, iniFileName()))
        qFatal("The ini template cannot be copied");
    // QFile::copy() carries over the template's permissions, so a read-only template would make
    // the setIni() below fail.
    QFile::setPermissions(iniFileName(), QFile::ReadOwner | QFile::WriteOwner);
    setIni(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"), folder() + QStringLiteral("/com%d"));
    ProgramFolder::setPath(folder());
}

DeviceRig::~DeviceRig()
{
    ProgramFolder::setPath(QString());
}

QString DeviceRig::iniFileName() const
{
    return folder_.filePath(QStringLiteral("LumoraPOS.ini"));
}

void DeviceRig::setIni(const QString& section, const QString& key, const QString& value)
{
    IniFile(iniFileName()).WriteString(section, key, value);
}

PtyDevice& DeviceRig::plug(int comNumber)
{
    auto device = std::make_shared<PtyDevice>();
    // Link names count from zero: plug(1) makes com0.
    device->LinkAs(folder_.filePath(QStringLiteral("com%1").arg(comNumber - 1)));
    devices_.append(device);
    return *device;
}

DeviceServices DeviceRig::services()
{
    DeviceServices services;
    services.prompter = &prompter;
    services.clock = &clock;
    // Nothing sleeps here: the wait is recorded and the clock moved on by its length.
    services.pause = [this](int ms) {
        pauses.append(ms);
        clock.advanceMSecs(ms);
    };
    services.pumpEvents = [this](int ms) {
        QCoreApplication::processEvents();
        clock.advanceMSecs(ms);
    };
    return services;
}

std::unique_ptr<THardware> DeviceRig::hardware()
{
    return std::make_unique<THardware>(iniFileName(), services());
}
