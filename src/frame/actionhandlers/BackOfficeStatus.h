#pragma once

#include "frame/data/ApiFacade.h"

#include <QString>

class TdmMainForm;

// The back office's API as the actions see it: configured for this till, and answering.
class IBackOfficeStatus
{
public:
    virtual ~IBackOfficeStatus() = default;

    // A back-office address is set, so the API facade exists.
    virtual bool IsConfigured() const = 0;
    // Checks the back office; true when it answers.
    virtual bool Answers() = 0;
};

// Over the data module's facade: a check is started when the last one failed, and the answer is what the
// facade knows now.
class DataModuleBackOffice final : public IBackOfficeStatus
{
public:
    explicit DataModuleBackOffice(TdmMainForm& dataModule)
        : dataModule_(dataModule)
    {}

    bool IsConfigured() const override;
    bool Answers() override;

private:
    TdmMainForm& dataModule_;
};

// A configured back office must answer; raises the refusal when it does not. Without one the function runs.
void RequireConfiguredBackOfficeAnswers(IBackOfficeStatus& backOffice);
