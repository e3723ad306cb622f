#pragma once

#include "devices/DeviceServices.h"
#include "frame/Functions.h"
#include "frame/ui/ModalForms.h"

#include <functional>
#include <optional>
#include <QString>

class QPushButton;
class QStackedWidget;
class THardware;
class TPointBankTerminal;

// The employee a login let in.
struct FunctionsLogin
{
    QString An_Id;
    QString An_Navn;
};

// What the functions window reaches besides the device manager's driver and printer.
struct BankterminalFunksjonerServices
{
    THardware* devices = nullptr;
    // The prompter, the clock of the report's file name and the event pump of the waits.
    DeviceServices device;
    // The employee login with that minimum level, proposing the main window's employee; nullopt when
    // refused or cancelled.
    std::function<std::optional<FunctionsLogin>(int minimumLevel)> login;
};

// The administration functions of the till's card terminal outside a sale: one page for the family that
// the device manager runs.
class TfrmBankterminalFunksjoner : public TModalForm
{
    Q_OBJECT
public:
    explicit TfrmBankterminalFunksjoner(BankterminalFunksjonerServices services, QWidget* parent = nullptr);

    // Asks for a login first; shows nothing when it is refused.
    void Execute();

    const QString& An_Id() const { return An_Id_; }
    const QString& An_Navn() const { return FAn_Navn; }
    void SetAn_Navn(const QString& name) { FAn_Navn = name; }
    // The wait after a report request, so that the terminal's print text arrives.
    void setReportWait(int milliseconds) { reportWaitMs_ = milliseconds; }

    // The newest settlement reconciliation in that folder, its name 14 digits and ".txt"; empty when there
    // is none. Of files with the same time the listing's first wins.
    static QString FindLastReconciliationFile(const QString& bankFolder);
    // The answer of the Point terminal's connection test as the clerk reads it.
    static QString ConnectionTestText(int answer);

private:
    QWidget* addPage(const QString& name, const QStringList& texts);
    QPushButton* addButton(QWidget* page, const QString& name, const QString& caption,
                           std::function<void()> handler);
    void buildPages();
    bool LoginForFunctions();
    void ReadBankTerminalType();
    void selectPage();

    void btnPointCopyOfLastReconsileClick();
    void btnSteriaPAYBalanceClick();
    void btnBaxiXReportClick();
    void btnBaxiDotNetXReportClick();
    void administrationReport(int code, const QString& savedAs);
    void printXReport(bool succeeded, const QString& text);
    TPointBankTerminal* point() const;
    void btnPointParameterReportClick();
    void btnPointSystemReportClick();
    void btnPointRestartClick();
    void btnPointTestConnectionClick();

    BankterminalFunksjonerServices services_;
    QString An_Id_;
    QString FAn_Navn;
    TBankTerminalType BankTerminalType = bttNone;
    int reportWaitMs_ = 2000;
    QStackedWidget* pcMain;
    QPushButton* btnLukk;
};
