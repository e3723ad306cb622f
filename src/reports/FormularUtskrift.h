#pragma once

#include "frame/ui/Generic.h"
#include "reports/LabelHandheldMerge.h"
#include "reports/LabelTable.h"

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
class Clock;
class IHandheldConnectionFactory;
class IHandheldLink;
class IniAccess;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class TfrmFormularUtskriftDlg;
class TfrmVareUtvalgFraLumoraDlg;

struct LabelWindowServices
{
    std::function<db::Connection&()> shop;
    IniAccess& ini;
    Prompter& prompter;
    // An employee of at least that level, the proposed one first: id and name; nothing when none logged in.
    std::function<std::optional<std::pair<QString, QString>>(int level, const QString& proposedId)> login;
    // The product number chosen in the product search; nothing when cancelled.
    std::function<std::optional<QString>()> productSearch;
    // A line typed in the text-entry dialog; nothing when cancelled.
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& text)>
        askText;
    // The back office through Lumora.UDL, for "Velg varer"; none when the program has no Lumora.UDL.
    std::function<std::unique_ptr<db::Connection>()> backOffice;
    bool hasBackOffice = false;
    // The template chooser over the program's connections.
    std::function<std::unique_ptr<TfrmFormularUtskriftDlg>(QWidget* parent)> chooser;
    // The handheld: the main window's link window (none: the till has no handheld), its connections, the
    // clock of the backups, and the program folder of the local copies and of TerminalBackup.
    IHandheldLink* handheldLink = nullptr;
    IHandheldConnectionFactory* handheld = nullptr;
    const Clock* clock = nullptr;
    QString programFolder = {};
};

// The label window: a list of products with their number of labels and override prices, printed through
// a template of the "Label" folder.
class TfrmFormularUtskrift final : public TfrmGeneric
{
    Q_OBJECT

public:
    using Line = LabelHandheldMerge::Line;

    explicit TfrmFormularUtskrift(LabelWindowServices services, QWidget* parent = nullptr);

    // Logs the employee in and shows the window; false (and the window closed) when the login fails.
    bool Execute(const QString& An_Id);
    void FindItem(const QString& Va_Id);
    QString PrinterName;
    const QList<Line>& Lines() const { return lines_; }
    QString An_Id() const { return anId_; }

    QLineEdit* edVa_Id;
    QPushButton* btnAntall;
    QPushButton* btnNyLinje;
    QPushButton* btnSlettLinje;
    QPushButton* btnUtskrift;
    QPushButton* btnLesTerminal;
    QPushButton* btnEndreAntall;
    QPushButton* btnEndrePris;
    QPushButton* btnOppdaterTerminal;
    QPushButton* btnOpp;
    QPushButton* btnNed;
    QPushButton* btnTilbake;
    QPushButton* btnVelgVarer;
    QTableWidget* grid;
    QStatusBar* StatusBar;
    // The status bar's message panel and its handheld connection panel.
    QLabel* pnlMessage;
    QLabel* pnlConnection;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void actiPrintExecute();
    void actiVaresokExecute();
    void actiDeleteExecute();
    void changeQuantity();
    void changePrice();
    void move(int step);
    std::optional<double> quantityToAdd();
    void showLines(int current);
    void resetLineButtons();
    // "Les terminal": the handheld's scans merged into the list.
    void actiReadTerminalExecute();
    // "Oppdater terminal med varer", asking first unless it runs by itself on a connection.
    void sendProducts(bool ask);
    void applyConnection();
    void sendProductsWhenDue();
    void status(const QString& text);
    QString file(const QString& name) const;
    bool handheldEnabled() const;
    void actiHentVarerFraUtvalgExecute();

    LabelWindowServices services_;
    QList<Line> lines_;
    QString anId_;
    QString anNavn_;
    double keypadQuantity_ = 0;
    bool connected_ = false;
    bool Convert9DigitsToEan13_ = false;
};
