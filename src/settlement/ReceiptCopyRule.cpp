/*
 * Turns a flag into a callable check that builds its certification afresh on each call, so no
 * state carries over.
 */
#include "settlement/ReceiptCopyRule.h"

#include "fiscal/Certification.h"

std::function<void()> ReceiptCopyRule(bool certified)
{
    return [certified] {
        TCertification certification{certified ? TCertificationType::certNorway
                                               : TCertificationType::certNone};
        TCertificationHelper rules;
        rules.Certification = &certification;
        rules.CheckCanPrintReceiptCopy();
    };
}
