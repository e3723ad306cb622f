#pragma once

#include <functional>
#include <QString>

class OrderSaver;
class ReceiptTables;
class TCertificationHelper;
class TGreenGate;

// The end of a completed sale: the control unit's code for a Swedish till, then the save in one
// transaction. A sale that gets no code or fails to save stays open for a retry.
class TSaleSavePath
{
public:
    // gate may be null where no control unit is ever needed.
    TSaleSavePath(TCertificationHelper& fiscal, TGreenGate* gate, OrderSaver& saver,
                  QString organisationNumber);

    // True when the receipt was committed. A rule's refusal raises with its text.
    bool SaveOrder(ReceiptTables& tables, const QString& FAn_Id);

private:
    bool fetchControlCode(ReceiptTables& tables);

    TCertificationHelper& fiscal_;
    TGreenGate* gate_;
    OrderSaver& saver_;
    QString organisationNumber_;
};
