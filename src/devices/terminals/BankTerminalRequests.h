#pragma once

#include <memory>
#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class SigPlusPad;
class TSigPlus;
class TfraTastaturFull;

// A question the terminal asks the clerk (the request arguments of the Verifone library).
struct TerminalInputRequest
{
    QString proposedAnswer;
    QString question;
    int inputKind = 0; // 2: an e-mail address
};

// What the three request dialogs share: heading, question, Ok and Avbryt.
class BankTerminalRequestDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BankTerminalRequestDialog(QWidget* parent);

    QLabel* lblHeader;
    QLabel* lblRequest;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void setCaption(const QString& caption);
};

// An answer typed on the full keyboard.
class TfrmBankTerminalInputRequest : public BankTerminalRequestDialog
{
    Q_OBJECT
public:
    explicit TfrmBankTerminalInputRequest(QWidget* parent = nullptr);

    bool Execute(const TerminalInputRequest& input, QString& AResponse);

    TfraTastaturFull* kbdInput;
    QLineEdit* txtResponse;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfrmBankTerminalConfirmationRequest : public BankTerminalRequestDialog
{
    Q_OBJECT
public:
    explicit TfrmBankTerminalConfirmationRequest(QWidget* parent = nullptr);

    bool Execute(const TerminalInputRequest& input);
};

// The customer signs on the touch screen; Ok only once something is drawn, so the terminal never gets
// a blank picture for a signature.
class TfrmBankTerminalSignatureRequest : public BankTerminalRequestDialog
{
    Q_OBJECT
public:
    explicit TfrmBankTerminalSignatureRequest(QWidget* parent = nullptr);
    ~TfrmBankTerminalSignatureRequest() override;

    // Response: the signature as a PNG picture; empty when refused.
    bool Execute(const TerminalInputRequest& input, QByteArray& Response);

    TSigPlus& tablet() { return *tablet_; }
    SigPlusPad* imgSignatur;
    QPushButton* btnClear;

private:
    QByteArray signaturePicture() const;
    void clearSignature();
    void refreshOk();

    std::unique_ptr<TSigPlus> tablet_;
};
