#pragma once

#include "frame/data/SignatureLinks.h"

#include <functional>
#include <memory>
#include <QString>

class IniAccess;

// The signature pad window ("Digital signatur") the devices provide: it shows a prompt, captures a
// handwritten signature into a picture file and stores it as a SIGNATUR row.
class ISignaturePad
{
public:
    virtual ~ISignaturePad() = default;

    virtual bool EnableLog() const = 0;
    virtual void SetEnableLog(bool enableLog) = 0;
    // The file exists afterwards only when someone signed.
    virtual void GetDigitalSignature(TSignatureType SignatureType, const QString& ATitle,
                                     QString& AFileName) = 0;
    // The id of the stored signature; -1 when it could not be stored.
    virtual qint64 SaveDigitalSignature(const QString& AFileName) = 0;
    // The signature stored for the receipt; -1 when none.
    virtual qint64 GetCustomerSiId(qint64 orId) = 0;
    virtual qint64 GetSalesRepSiId(qint64 orId) = 0;
    virtual void GetDigitalSignatureImage(qint64 siId, const QString& AFileName) = 0;
};

// A till without a signature pad: nobody can sign, nothing is stored.
class NoSignaturePad final : public ISignaturePad
{
public:
    bool EnableLog() const override { return enableLog_; }
    void SetEnableLog(bool enableLog) override { enableLog_ = enableLog; }
    void GetDigitalSignature(TSignatureType, const QString&, QString& AFileName) override
    {
        AFileName.clear();
    }
    qint64 SaveDigitalSignature(const QString&) override { return -1; }
    qint64 GetCustomerSiId(qint64) override { return -1; }
    qint64 GetSalesRepSiId(qint64) override { return -1; }
    void GetDigitalSignatureImage(qint64, const QString&) override {}

private:
    bool enableLog_ = false;
};

// The main window's one signature pad, made on first use; every read follows "SignaturePad"/"EnableLog".
class SignaturePadProperty
{
public:
    using Factory = std::function<std::unique_ptr<ISignaturePad>()>;

    explicit SignaturePadProperty(const IniAccess& configuration, Factory factory = {});
    ~SignaturePadProperty();

    ISignaturePad& SignaturePad();

private:
    const IniAccess& configuration_;
    Factory factory_;
    std::unique_ptr<ISignaturePad> pad_;
};
