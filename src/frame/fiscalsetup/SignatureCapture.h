#pragma once

#include "frame/data/SignatureLinks.h"

#include <functional>
#include <QString>

class IniAccess;
class SignaturePadProperty;
class TdmMainForm;
class TextLog;

// Takes a signature on the pad, stores it and links it to the record it signs. Nothing reaches the caller:
// errors go to the text log and the result tells whether a signature was stored.
class SignatureCapture
{
public:
    // The data module is asked for only when the pad is switched on; it raises while there is none.
    SignatureCapture(const IniAccess& configuration, SignaturePadProperty& pad,
                     std::function<TdmMainForm&()> dataModule, TextLog& textLog);

    // The id of the stored signature; -1 when none was taken.
    qint64 GetAndSaveAndLinkSignature(TSignatureType SignatureType, qint64 ForeignKey, const QString& ATitle,
                                      bool SaveToTable);

    // What the pad asks the signer; empty for the kinds that need no prompt.
    static QString Prompt(TSignatureType SignatureType);

private:
    const IniAccess& configuration_;
    SignaturePadProperty& pad_;
    std::function<TdmMainForm&()> dataModule_;
    TextLog& textLog_;
};
