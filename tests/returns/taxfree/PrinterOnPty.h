#pragma once

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "documents/PrintJob.h"
#include "PtyDevice.h"

#include <memory>
#include <QTest>

// A till folder with its receipt printer on COM1, a pseudo-terminal that keeps every byte it is sent.
struct PrinterOnPty
{
    DeviceRig rig;
    PtyDevice& line = rig.plug(1);
    std::unique_ptr<THardware> hardware;

    PrinterOnPty()
    {
        hardware = rig.hardware();
        hardware->ReceiptPrinter()->SetPort(QStringLiteral("COM1"));
        hardware->PortChanged();
        hardware->OpenSerials();
    }
    std::function<void(const PrintJob& job)> play()
    {
        return [this](const PrintJob& job) { job.playOn(*hardware->ReceiptPrinter()); };
    }
    // The bytes the printer received once they stop arriving.
    QByteArray printed()
    {
        qsizetype size = -1;
        while (size != line.Received().size()) {
            size = line.Received().size();
            QTest::qWait(50);
        }
        return line.Received();
    }
};
