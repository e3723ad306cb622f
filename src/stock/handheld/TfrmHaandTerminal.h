#pragma once

#include "stock/handheld/HandheldEditedLines.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDialog>
#include <QPair>
#include <QString>

class Clock;
class IHandheldConnectionFactory;
class IHandheldLink;
class IniAccess;
class Prompter;
class QLabel;
class QPushButton;
class QTableWidget;
class TfrmHaandTerminalBruk;
class TfrmHaandTerminalDlg;
namespace db {
class Connection;
}

struct HaandTerminalServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    IHandheldConnectionFactory& handheld;
    // The folder of the local copies and of TerminalBackup.
    QString programFolder;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, QWidget* parent)> login;
    // The product search; the chosen product's number.
    std::function<std::optional<QString>(QWidget* parent)> chooseProduct;
    // The quantity dialog with sign change allowed.
    std::function<std::optional<Quantity>(Quantity current, QWidget* parent)> changeQuantity;
    // The main window's handheld link; none when the till has no connection manager.
    IHandheldLink* handheldLink = nullptr;
    // "Bruk som...": the use window over the main window's sale, quote and purchase order.
    std::function<std::unique_ptr<TfrmHaandTerminalBruk>(QWidget* parent)> useWindow = {};
};

// The handheld data workbench: fetches the handheld's scans, shows them with the products they stand for,
// lets the employee correct them, and sends the till's products to the handheld.
class TfrmHaandTerminal final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmHaandTerminal(HaandTerminalServices services, QWidget* parent = nullptr);
    ~TfrmHaandTerminal() override;

    // Asks for a login first; false when nobody logs in or the saved lines cannot be read.
    bool Execute();

    QString An_Id() const { return An_Id_; }
    QString An_Navn() const { return An_Navn_; }
    const QList<HandheldEditedLines::Line>& Lines() const { return lines_; }
    QString StatusText() const;

    QTableWidget* grid;
    QPushButton* btnTilbake;
    QPushButton* btnLesTerminal;
    QPushButton* btnEndreLinje;
    QPushButton* btnSlettData;
    QPushButton* btnSlettLinje;
    QPushButton* btnNyLinje;
    QPushButton* btnEndreAntall;
    QPushButton* btnBrukSom;
    QPushButton* btnOppdaterTerminal;

private:
    QString file(const QString& name) const;
    void loadLocalFiles();
    void applyConnection();
    void fetch();
    void sendProducts();
    void editLine(bool newLine);
    void editQuantity();
    void deleteLine();
    void deleteData();
    void use();
    void back();
    void showLines();
    void status(const QString& text);

    HaandTerminalServices services_;
    QString An_Id_;
    QString An_Navn_;
    bool Convert9DigitsToEan13_;
    QList<HandheldEditedLines::Line> lines_;
    bool changed_ = false;
    // The link's handler this window replaced while it is open.
    std::function<void(int eventType, quint32 parameter)> savedHandler_;
    QLabel* pnlMessage;
    QLabel* pnlConnection;
};
