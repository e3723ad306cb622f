#pragma once

#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/db/Connection.h"
#include "settlement/JobPrinter.h"

#include <functional>
#include <optional>
#include <QDate>
#include <QLocale>
#include <QString>

class IControlUnitStatus;
class IniAccess;
class PrintJob;
class TGreenGate;
struct TGreenGateControlCode;

// The list's filter as the clerk filled it in.
struct CopySearch
{
    bool cbVisKansellerteBonger = true;
    QString meBongNummer;
    std::optional<QDate> deDato;
    QString meSearchAmount;
};

struct CopyReprintServices
{
    db::Connection& connection;
    const IniAccess& ini;
    std::function<void()> CheckCanPrintReceiptCopy; // the country's rule for a receipt copied before
    IJobPrinter* printer = nullptr;
    QString programFolder;
    QLocale locale;
    QByteArray cutPaperCommand; // the printer's configured cut sequence
    // Where the shop's rules need the Swedish control unit, a copy is registered there: its state and ids,
    // and the unit behind the back office. None where the till has no such rules or no back office.
    IControlUnitStatus* controlUnitRules = nullptr;
    TGreenGate* controlUnit = nullptr;
};

// The rules of the copy window: the list of what the till printed, and the copy of one receipt or
// settlement from its print file, with the copy marks and the country's one-copy rule.
class CopyReprint
{
public:
    CopyReprint(CopyReprintServices services, TPrintType type);

    TPrintType CurrentPrintType() const { return type_; }
    bool CopyOfLastReceiptOnly() const { return copyOfLastReceiptOnly_; }

    // The receipts of the last day (the last receipt only where so configured) or the settlements of the
    // last year, newest first, with or_id, or_status, or_tidspunkt and SumInklMva.
    db::Rows OpenList();
    // The receipts matching the filter; raises "Du må taste inn et gyldig beløp" for an amount that is not
    // a number.
    db::Rows Search(const CopySearch& search);

    // The print file of the receipt or settlement, whatever the case of its name on disk.
    QString GetCopyFileName(qint64 Id) const;
    // The print file's text: by byte-order mark, the ANSI code page without one, NULs removed.
    static QString ReadStoredText(const QString& fileName);
    // Prints the copy; nothing when the file does not exist. A receipt already copied is refused where the
    // country's rules allow one copy only; a Swedish copy without the control unit's code is refused too.
    // The mark and the print stand or fall together.
    void PrintStoredCopy(const QString& FileName, qint64 Id);

private:
    db::Rows listReceipts(const QString& where, const QVariantList& params);
    PrintJob copyJob(const QString& text, const std::optional<TGreenGateControlCode>& code) const;
    // The control unit's code for a copy of the receipt; raises "Klarte ikke å få kode fra GreenGate"
    // without one.
    TGreenGateControlCode SendCopyToControlUnit(qint64 Id);
    void MarkCopyPrinted(qint64 Id, const std::optional<TGreenGateControlCode>& code);

    CopyReprintServices s_;
    TPrintType type_;
    bool copyOfLastReceiptOnly_ = false;
};
