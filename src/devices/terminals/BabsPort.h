#pragma once

#include <memory>
#include <QString>

class TerminalControl;
class TerminalControlEvents;

// Our port of the Babs Paylink server as the till uses it: its methods and events over a line of our own
// straight to the terminal's LAN address and port. The server's events arrive as "txnResultEvent"
// (txnType, resultCode, text), "resultDataEvent" (resultType, item, description, value),
// "terminalDspEvent" (row1 to row4) and "statusChangeEvent" (newStatus).
class BabsPort
{
public:
    explicit BabsPort(TerminalControlEvents& events);
    ~BabsPort();

    // Where the terminal is; nothing is sent until open.
    void initLan(const QString& terminalAdr, int terminalPort);
    QString lanAddress() const { return address_; }
    int lanPort() const { return port_; }

    void open();
    void close();
    // Raise "Connection rejected" when the terminal cannot be reached or refuses.
    void start(int lppType);
    void sendAmounts(int amount, int VAT, int cashBack);
    void cancel();
    void customerReceipt();
    void merchantReceipt();
    void end();
    // Drops the line to the terminal.
    void disconnect();

private:
    // The terminal's answer; 0 when it cannot be reached.
    int send(const QString& method, const QStringList& args = {});
    void sendAccepted(const QString& method, const QStringList& args);

    TerminalControlEvents& events_;
    QString address_;
    int port_ = 0;
    std::unique_ptr<TerminalControl> line_;
};
