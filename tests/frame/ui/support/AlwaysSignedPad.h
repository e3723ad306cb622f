#pragma once

#include "frame/fiscalsetup/SignaturePad.h"
#include "frame/ProgramFolder.h"

#include <QFile>
#include <QStringList>

// A pad on which the signer always signs: the picture lands beside the program and the stored signature is
// number 7. The titles it was shown are noted in prompts.
class AlwaysSignedPad final : public ISignaturePad
{
public:
    explicit AlwaysSignedPad(QStringList& prompts)
        : prompts_(prompts)
    {}
    bool EnableLog() const override { return false; }
    void SetEnableLog(bool) override {}
    qint64 GetCustomerSiId(qint64) override { return -1; }
    qint64 GetSalesRepSiId(qint64) override { return -1; }
    void GetDigitalSignatureImage(qint64, const QString&) override {}
    void GetDigitalSignature(TSignatureType, const QString& ATitle, QString& AFileName) override
    {
        prompts_.append(ATitle);
        AFileName = ProgramFolder::filePath(QStringLiteral("signature.jpg"));
        QFile file(AFileName);
        if (file.open(QIODevice::WriteOnly))
            file.write("strokes");
    }
    qint64 SaveDigitalSignature(const QString&) override { return 7; }

private:
    QStringList& prompts_;
};
