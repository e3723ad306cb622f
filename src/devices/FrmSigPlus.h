#pragma once

#include "devices/SignatureSession.h"
#include "devices/SignatureStore.h"
#include "frame/fiscalsetup/SignaturePad.h"

#include <functional>
#include <QDialog>

class QLabel;
class QPushButton;
class TSigPlus;
class TextLog;
namespace db {
class Connection;
}

// "Digital signatur": takes a handwritten signature on the tablet into a JPEG file and keeps signatures in
// the shop database.
class TfrmSigPlus : public QDialog, public ISignaturePad
{
    Q_OBJECT
public:
    // pause: the short waits the tablet's feedback needs, with the window alive.
    TfrmSigPlus(db::Connection& connection, TextLog* textLog, QString programFolder,
                std::function<void(int ms)> pause, QWidget* parent = nullptr);
    ~TfrmSigPlus() override;

    TSigPlus& SigPlus1() { return *SigPlus1_; }

    // The file name of the capture, empty when it was cancelled.
    QString GetDigitalSignature(TSignatureType SignatureType, const QString& ATitle);
    QString GetDigitalSignature(const QString& ATitle, const QString& AMessage, const QString& AFileName);

    bool EnableLog() const override { return fEnableLog; }
    void SetEnableLog(bool enableLog) override;
    void GetDigitalSignature(TSignatureType SignatureType, const QString& ATitle,
                             QString& AFileName) override;
    qint64 SaveDigitalSignature(const QString& AFileName) override;
    qint64 GetCustomerSiId(qint64 orId) override;
    qint64 GetSalesRepSiId(qint64 orId) override;
    void GetDigitalSignatureImage(qint64 siId, const QString& AFileName) override;
    QString DigitalSignatureImage(qint64 Si_Id, const QString& AFileName);

    static QString PromptFor(TSignatureType SignatureType);

protected:
    void done(int result) override;

private:
    QString capture(const QString& fileName);
    void btnSkrivSigClick();
    void SigPlus1PenDown();

    QString programFolder_;
    TSigPlus* SigPlus1_;
    SignatureSession session_;
    SignatureStore store_;
    QString Filename;
    bool fEnableLog = false;
    QLabel* lblVenter;
    QLabel* lblTitle;
    QPushButton* btnSkrivSig;
    QPushButton* btnLukk;
};
