#pragma once

#include "devices/DeviceServices.h"
#include "frame/fiscalsetup/SagioKort.h"

// The main window's purse-card window over the reader the ini names.
class SagioKortFactory final : public ISagioKortFactory
{
public:
    SagioKortFactory(QString iniFileName, DeviceServices services)
        : iniFileName_(std::move(iniFileName))
        , services_(std::move(services))
    {}
    std::unique_ptr<ISagioKort> Create(QWidget* owner) override;

private:
    QString iniFileName_;
    DeviceServices services_;
};
