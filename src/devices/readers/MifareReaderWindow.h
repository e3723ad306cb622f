#pragma once

#include "devices/readers/MifareKort.h"
#include "frame/sidewindows/MifareCardWindow.h"

#include <memory>

// The Mifare window the main window keeps for the program's life, with the readers it follows.
class MifareReaderWindow final : public IMifareCardWindow
{
public:
    MifareReaderWindow(std::unique_ptr<CardReaderWatcher> watcher, TfrmMifareKort::Settings settings,
                       const MifareCardSetting& setting, Prompter& prompter, QWidget* owner);

    void SetLog(TraceBox log) override { log_ = std::move(log); }
    void AddLog(const QString& text) override;
    IMifareWindow* PaymentWindow() override { return window_.get(); }

private:
    // The window goes before the readers it follows.
    std::unique_ptr<CardReaderWatcher> watcher_;
    std::unique_ptr<TfrmMifareKort> window_;
    TraceBox log_;
};
