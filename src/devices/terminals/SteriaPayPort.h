#pragma once

#include <QString>

class TerminalControl;

// Our port of the SteriaPAY control and of the PayPoint server, which share their request model, over the
// terminal gateway's line. Results are the component's error codes (0: accepted); the values of the last
// return event are properties the gateway pushes before it. The events arrive as "OnSteriaReturn" and
// "OnSteriaStatus" (SteriaPAY) or "OnReturn" and "OnStatus" (PayPoint).
class SteriaPayPort
{
public:
    enum class Variant
    {
        SteriaPAY,
        PayPoint
    };

    SteriaPayPort(TerminalControl& line, Variant variant);

    Variant variant() const { return variant_; }
    bool isReturnEvent(const QString& name) const;
    bool isStatusEvent(const QString& name) const;

    // SteriaPAY's spOpen or PayPoint's open, without a COM port and with 0 for every number.
    int open(const QString& version);
    void close();
    // PayPoint takes no operator and box number, and a bonus amount of 0.
    int startTransaction(int transactionType, int amountTotal, int amountPurchase, int mode,
                         const QString& operId, int amountVat, const QString& baxNumber);
    int startAdmin(int adminCode);
    int startTestCom();
    int cancelRequest();

    int isInBankMode() const;
    int isOpen() const;
    int result() const;
    // issuer (SteriaPAY) or issuerId (PayPoint).
    int issuer() const;
    QString printNormal() const;
    QString printSignature() const;
    QString display() const;
    QString localModeData() const;

private:
    // The component's code; a component that cannot be reached answers 123, the lost line's code.
    int call(const QString& method, const QStringList& args = {});

    TerminalControl& line_;
    Variant variant_;
};
