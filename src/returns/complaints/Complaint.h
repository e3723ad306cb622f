#pragma once

#include "frame/data/BackOfficeDatabase.h"
#include "returns/complaints/ComplaintTables.h"

#include <functional>
#include <QLocale>
#include <QString>

class Clock;
class ComplaintDialogs;
class IHandheldConnectionFactory;
struct ComplaintReasonChoice;
class IniAccess;
class PrintJob;
class Prompter;
namespace db {
class Connection;
}

// What the complaint reaches of the till.
struct ComplaintServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    // A column of the settings row, trimmed.
    std::function<QString(const QString& column)> settingsRow;
    // The back office's database; none when Lumora.UDL is missing.
    BackOfficeDatabase::ConnectionFactory backOffice;
    // Plays a slip on the receipt printer.
    std::function<void(const PrintJob& job)> print;
    // The program folder, for the slip template's "Report" folder.
    QString programFolder;
    QLocale locale = QLocale();
    // The handheld terminal's connections; none: the till has no handheld.
    IHandheldConnectionFactory* handheld = nullptr;
};

// The rules of a complaint over its lines: the holder, the products with their reasons and what happens to
// the goods, the approval that stores it in the shop, books it in the back office and prints its slip.
class Complaint
{
public:
    Complaint(ComplaintServices services, ComplaintDialogs& dialogs);

    ComplaintTables& Tables() { return tables_; }
    const ComplaintTables& Tables() const { return tables_; }

    // The login with the level of "ComplaintLevel"; false when cancelled.
    bool AccessCheck(const QString& An_Id);
    const QString& An_Id() const { return An_Id_; }
    const QString& An_Navn() const { return An_Navn_; }
    // The number the complaint is stored under; 0 before its first approval.
    qint64 Rek_Id() const { return Rek_Id_; }

    // Adds a line for the product with the keypad's quantity and its reason; false when nothing was added.
    bool FindItem(const QString& Va_Id);
    // The complaint line of a sale's return line, after the login: added, changed (a quantity other than 0,
    // with its reason asked again) or removed (0). True when a line was handled; false when none was added.
    bool ExecuteForSaleLine(const QString& Va_Id, qint64 Ol_Id, Quantity quantity);
    // Removes the line tied to the sale line, if any.
    void DeleteOl(qint64 Ol_Id);
    bool IsEmpty() const { return tables_.LineCount() == 0; }
    void SearchProduct();
    // "Detaljer": the reason dialog for the current line; false when cancelled.
    bool Details();
    void DeleteCurrentLine();
    void ChangeCurrentQuantity();
    void ChangeCurrentLine();
    // "Avbryt": true when the window is to close.
    bool ConfirmAbort();
    // True when the window closes.
    bool Approve();
    void Print();
    // "Les terminal": the handheld's scans merged into the lines by product number, each new line still
    // to be given its reason with "Detaljer".
    void ReadTerminal();
    // "Oppdater terminal med varer".
    void SendProductFile();
    bool HandheldEnabled() const;

    bool CanApprove() const { return tables_.LineCount() > 0 && !tables_.HasUnknownVa_Id(); }
    bool EnableRepairs() const { return EnableRepairs_; }
    bool RepairOnly = false;
    bool Silent = false;
    bool Aborted = false;
    // Told after each change that the window shows.
    std::function<void()> changed;
    // Asked when the window must close (the back office's database is missing).
    std::function<void()> closeRequested;

private:
    bool addLine(const QString& Va_Id, const QVariant& Ol_Id);
    std::optional<Quantity> quantityFor();
    bool askReason(int row, ComplaintReasonChoice& choice);
    void book();
    void notify();

    ComplaintServices s_;
    ComplaintDialogs& dialogs_;
    ComplaintTables tables_;
    QString An_Id_;
    QString An_Navn_;
    qint64 Rek_Id_ = 0;
    bool EnableRepairs_ = false;
};
