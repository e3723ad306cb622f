/*
 * Translates one set of terminal operations into the method, property and event names of two
 * control variants, which also differ in their argument lists. Commands go through call, which
 * always yields a number, even when the line gives no answer. Results, receipts and display text
 * are then read as properties of the same line.
 */
#include "devices/terminals/SteriaPayPort.h"

#include "devices/terminals/TerminalControl.h"

namespace {
constexpr int lostLine = 123; // "Communication with payment terminal is lost"
}

SteriaPayPort::SteriaPayPort(TerminalControl& line, Variant variant)
    : line_(line)
    , variant_(variant)
{}

bool SteriaPayPort::isReturnEvent(const QString& name) const
{
    return name ==
           (variant_ == Variant::SteriaPAY ? QLatin1String("OnSteriaReturn") : QLatin1String("OnReturn"));
}

bool SteriaPayPort::isStatusEvent(const QString& name) const
{
    return name ==
           (variant_ == Variant::SteriaPAY ? QLatin1String("OnSteriaStatus") : QLatin1String("OnStatus"));
}

int SteriaPayPort::call(const QString& method, const QStringList& args)
{
    // A missing answer becomes 123, so callers handle a lost line like any other result code.
    return line_.answer(method, args).value_or(lostLine);
}

int SteriaPayPort::open(const QString& version)
{
    if (variant_ == Variant::SteriaPAY)
        return call(QStringLiteral("spOpen"), {version, QString(), QStringLiteral("0"), QStringLiteral("0")});
    // The version comes third here but first in spOpen, and this list has five arguments instead
    // of four.
    return call(QStringLiteral("open"),
                {QString(), QStringLiteral("0"), version, QStringLiteral("0"), QStringLiteral("0")});
}

void SteriaPayPort::close()
{
    // The answer is dropped; a lost line does not stop the close.
    call(variant_ == Variant::SteriaPAY ? QStringLiteral("spClose") : QStringLiteral("close"));
}

int SteriaPayPort::startTransaction(int transactionType, int amountTotal, int amountPurchase, int mode,
                                    const QString& operId, int amountVat, const QString& baxNumber)
{
    const QStringList common{QString::number(transactionType), QString::number(amountTotal),
                             QString::number(amountPurchase), QString::number(mode)};
    if (variant_ == Variant::SteriaPAY)
        return call(QStringLiteral("startTransaction"),
                    common + QStringList{operId, QString::number(amountVat), baxNumber});
    // Operator and box number are left out for this variant, and a fixed "0" ends the list. With
    // VAT 2000 the tail is "2000", "0", where SteriaPAY gets operator, "2000" and box number.
    return call(QStringLiteral("startTransaction"),
                common + QStringList{QString::number(amountVat), QStringLiteral("0")});
}

int SteriaPayPort::startAdmin(int adminCode)
{
    return call(QStringLiteral("startAdmin"), {QString::number(adminCode)});
}

int SteriaPayPort::startTestCom()
{
    return call(QStringLiteral("startTestCom"));
}

int SteriaPayPort::cancelRequest()
{
    return call(QStringLiteral("cancelRequest"));
}

int SteriaPayPort::isInBankMode() const
{
    return line_.intProperty(QStringLiteral("isInBankMode"));
}

int SteriaPayPort::isOpen() const
{
    // Without a connection the port counts as closed and the property is not asked for.
    return line_.connected() ? line_.intProperty(QStringLiteral("isOpen")) : 0;
}

int SteriaPayPort::result() const
{
    return line_.intProperty(QStringLiteral("result"));
}

int SteriaPayPort::issuer() const
{
    // The same value has a different property name in each variant; the other properties read here
    // share theirs.
    return line_.intProperty(variant_ == Variant::SteriaPAY ? QStringLiteral("issuer")
                                                            : QStringLiteral("issuerId"));
}

QString SteriaPayPort::printNormal() const
{
    return line_.property(QStringLiteral("printNormal"));
}

QString SteriaPayPort::printSignature() const
{
    return line_.property(QStringLiteral("printSignature"));
}

QString SteriaPayPort::display() const
{
    return line_.property(QStringLiteral("display"));
}

QString SteriaPayPort::localModeData() const
{
    return line_.property(QStringLiteral("localModeData"));
}
