#pragma once

#include "messaging/MessageRow.h"
#include "reports/ReportDocument.h"

// "Utskrift av melding": one message on A4, its text wrapped over as many pages as it takes.
class TfrmPrintMessageQR
{
public:
    explicit TfrmPrintMessageQR(QString reportTitle = QStringLiteral("Melding"))
        : reportTitle_(std::move(reportTitle))
    {}

    // The message the layout prints; the mailbox's or the pop-up list's current one.
    void SetDataset(const MessageRow& message) { message_ = message; }
    ReportDocument Build() const;

private:
    QString reportTitle_;
    MessageRow message_;
};
