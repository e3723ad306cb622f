#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TerminalControl;

// The card part and the transaction part of an approved purchase or refund. The card data is masked
// before it leaves the port.
struct VerifoneTransaction
{
    QString cardData;
    QString issuerName;
    QDateTime time;
    QString transactionId;
};

// A question the terminal asks the clerk.
struct VerifoneInputRequest
{
    enum Kind
    {
        FreeText = 0,
        Password = 1,
        EmailAddress = 2,
        Signature = 3,
        Confirmation = 4
    };
    QString proposedAnswer;
    QString question;
    int kind = FreeText;
};

// Our port of the Verifone automation client as the till uses it, over the terminal gateway's line.
// Amounts are signed ten-thousandths of a krone in decimal. Every method returns at once; the outcome
// is an event of the library's name whose arguments are the members the till reads, in this order:
//   OnError, OnLoginFailure: message          OnEvent: event name
//   OnInputRequest: proposed answer, question, kind        OnDisplayRequest: the display lines
//   OnPrintRequest: receipt text               OnBalanceInquirySuccess: balance
//   OnTransactionSuccess: receipt, card data, issuer name, date and time (ISO 8601), transaction id
//   OnTransactionFailure: message, receipt     OnAdminFailure, OnReconciliationFailure: code, text
// and none for the others. A question is answered by the port's answer methods.
class VerifonePort
{
public:
    explicit VerifonePort(TerminalControl& line);

    void Initialize(const QString& departmentNumber, const QString& ecrNumber);
    void Abort();
    void Purchase(qint64 amount);
    void PurchaseWithCashback(qint64 amount, qint64 cashback);
    void Refund(qint64 amount);
    void ReverseLastTransaction(qint64 amount);
    void Reconciliation(int reconciliationType);
    void Admin(int serviceIdentification);
    void BalanceInquiry();

    void giveUpInput();
    void confirmInput(bool confirmed);
    void answerInput(const QString& text);
    void answerSignature(const QByteArray& picture);
    void confirmPrint();

    static VerifoneTransaction transactionOf(const QStringList& args);
    static VerifoneInputRequest inputRequestOf(const QStringList& args);

private:
    // A library that cannot be reached raises "Kunne ikke kontakte bankterminalen".
    void call(const QString& method, const QStringList& args = {});

    TerminalControl& line_;
};
