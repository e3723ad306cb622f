#pragma once

#include "documents/PrintJob.h"
#include "documents/PrintSelection.h"

#include <optional>

class ReceiptDocuments;

// The order ticket for a kitchen or workshop: the chosen lines of the open receipt on the second receipt
// printer when the till has one. Each printed line is marked so that "new" skips it next time.
class OrderTicket
{
public:
    static constexpr qint64 BelongsOnTicket = 1;
    static constexpr qint64 PrintedOnTicket = 2;

    explicit OrderTicket(ReceiptDocuments& documents)
        : documents_(documents)
    {}

    // Nothing when the choice is pAbort or no line is selected.
    std::optional<PrintJob> PrintOrderTicket(TPrintSelection selection);

private:
    bool selected(int row, TPrintSelection selection) const;

    ReceiptDocuments& documents_;
};
