/*
 * Turns the till's calls into named commands with text arguments on the terminal line, and event
 * arguments back into values. The command methods all go through call and hand back no result; the
 * outcome comes later as an event, which the owner of the line passes to transactionOf or
 * inputRequestOf.
 */
#include "devices/terminals/VerifonePort.h"

#include "devices/terminals/CardNumberMask.h"
#include "devices/terminals/TerminalControl.h"
#include "frame/Exception.h"

VerifonePort::VerifonePort(TerminalControl& line)
    : line_(line)
{}

void VerifonePort::call(const QString& method, const QStringList& args)
{
    // A command the line does not answer raises here, so callers can start waiting for an event as
    // soon as a method returns.
    if (!line_.answer(method, args))
        throw Exception(QStringLiteral("Kunne ikke kontakte bankterminalen"));
}

void VerifonePort::Initialize(const QString& departmentNumber, const QString& ecrNumber)
{
    call(QStringLiteral("Initialize"), {departmentNumber, ecrNumber});
}

void VerifonePort::Abort()
{
    call(QStringLiteral("Abort"));
}

void VerifonePort::Purchase(qint64 amount)
{
    call(QStringLiteral("Purchase"), {QString::number(amount)});
}

void VerifonePort::PurchaseWithCashback(qint64 amount, qint64 cashback)
{
    call(QStringLiteral("PurchaseWithCashback"), {QString::number(amount), QString::number(cashback)});
}

void VerifonePort::Refund(qint64 amount)
{
    call(QStringLiteral("Refund"), {QString::number(amount)});
}

void VerifonePort::ReverseLastTransaction(qint64 amount)
{
    call(QStringLiteral("ReverseLastTransaction"), {QString::number(amount)});
}

void VerifonePort::Reconciliation(int reconciliationType)
{
    call(QStringLiteral("Reconciliation"), {QString::number(reconciliationType)});
}

void VerifonePort::Admin(int serviceIdentification)
{
    call(QStringLiteral("Admin"), {QString::number(serviceIdentification)});
}

void VerifonePort::BalanceInquiry()
{
    call(QStringLiteral("BalanceInquiry"));
}

void VerifonePort::giveUpInput()
{
    call(QStringLiteral("InputRequestGiveUp"));
}

void VerifonePort::confirmInput(bool confirmed)
{
    call(QStringLiteral("InputRequestConfirm"), {confirmed ? QStringLiteral("1") : QStringLiteral("0")});
}

void VerifonePort::answerInput(const QString& text)
{
    call(QStringLiteral("InputRequestText"), {text});
}

void VerifonePort::answerSignature(const QByteArray& picture)
{
    // The line carries text fields only, so the picture's bytes travel as Base64.
    call(QStringLiteral("InputRequestSignature"), {QString::fromLatin1(picture.toBase64())});
}

void VerifonePort::confirmPrint()
{
    call(QStringLiteral("PrintRequestConfirm"));
}

VerifoneTransaction VerifonePort::transactionOf(const QStringList& args)
{
    // Argument 0 is the receipt and is left to the caller. Missing arguments become empty texts
    // and an unreadable time an invalid QDateTime, so a short event still gives a transaction. The
    // card data is masked here, before anyone can log or store it.
    return {CardNumberMask::mask(args.value(1)), args.value(2),
            QDateTime::fromString(args.value(3), Qt::ISODate), args.value(4)};
}

VerifoneInputRequest VerifonePort::inputRequestOf(const QStringList& args)
{
    bool isNumber = false;
    const int kind = args.value(2).toInt(&isNumber);
    // An unreadable kind is one the till does not know, so the question is given up.
    return {args.value(0), args.value(1), isNumber ? kind : -1};
}
