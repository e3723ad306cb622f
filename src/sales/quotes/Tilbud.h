#pragma once

#include "frame/ui/Generic.h"
#include "reports/ReportDocument.h"
#include "sales/quotes/Quote.h"

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
class Clock;
class IniAccess;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QuoteStore;
class TfrmFormularUtskriftDlg;

// The customer the customer search chose for a quote.
struct QuoteCustomer
{
    qint64 id = 0;
    QString name; // the search row's name, or the one typed for the cash customer 1
    bool typedName = false;
};

// A discount chosen for the current line, or for every line.
struct QuoteDiscount
{
    Percent discount;
    bool allLines = false;
};

// What the quote editor reaches of the program.
struct QuoteEditorServices
{
    std::function<db::Connection&()> shop;
    // The back office through Lumora.UDL, opened once per editor; raises when it cannot be reached.
    std::function<std::unique_ptr<db::Connection>()> backOffice;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    // An employee of at least that level, the proposed one first: id and name; nothing when refused.
    std::function<std::optional<std::pair<QString, QString>>(int level, const QString& proposedId)> login;
    // The product number chosen in the product search; nothing when cancelled.
    std::function<std::optional<QString>()> productSearch;
    // The customer chosen in the customer search; nothing when cancelled.
    std::function<std::optional<QuoteCustomer>()> customerSearch;
    // A line typed in the text-entry dialog; nothing when cancelled.
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& text)>
        askText;
    // A new quantity in the quantity dialog, zero and a sign change allowed; nothing when cancelled.
    std::function<std::optional<Quantity>(Quantity old)> changeQuantity;
    // The discount dialog for a line: its price, discount and price without VAT, and the quote's total.
    std::function<std::optional<QuoteDiscount>(Money price, Percent discount, Money priceExclVat,
                                               Money total)>
        discount;
    // The template chooser over the program's connections, and the preview of the built-in quote.
    std::function<std::unique_ptr<TfrmFormularUtskriftDlg>(QWidget* parent)> chooser;
    std::function<void(const ReportDocument&)> preview;
};

// "Tilbud": the quotes of the back office listed, shown, written for a customer, printed and deleted.
class TfrmTilbud final : public TfrmGeneric
{
    Q_OBJECT

public:
    // avdNr: the shop's department, whose internal customer issues the quotes.
    TfrmTilbud(QuoteEditorServices services, QString avdNr, QWidget* parent = nullptr);
    ~TfrmTilbud() override;

    // Logs an employee in (An_Id proposed) and shows the window modally; false, the window closed, when
    // the login is refused.
    bool Execute(const QString& An_Id);
    // For an employee already known: shown modeless.
    void ShowFor(const QString& An_Id, const QString& An_Navn);
    void FindItem(const QString& Va_Id);
    // Lines are added without questions, for a caller that sets their quantities itself.
    bool BatchMode = false;
    // A line of the handheld on the quote being written: found in batch mode, then given its quantity.
    // False when the product is unknown (told).
    bool AddBatchLine(const QString& Va_Id, Quantity Ol_Bestilt);

    const Quote& OpenQuote() const { return quote_; }
    QString An_Id() const { return anId_; }
    QString An_Navn() const { return anNavn_; }

    QTabWidget* pages;
    QLineEdit* edSok;
    QCheckBox* cbKunEgenAvdeling;
    QPushButton* btnVisValgt;
    QTableWidget* gridTilbud;
    QLabel* lblKunde;
    QLabel* lblTilbudsnr;
    QLabel* lblTotal;
    QTableWidget* grid;
    QLineEdit* edVa_Id;
    QPushButton* btnAntall;
    QPushButton* btnOpp;
    QPushButton* btnNed;
    QPushButton* btnNyttTilbud;
    QPushButton* btnSlettLinje;
    QPushButton* btnTilbake;
    QPushButton* btnNyLinje;
    QPushButton* btnSlettTilbud;
    QPushButton* btnEndreAntall;
    QPushButton* btnRabatt;
    QPushButton* btnVelgKunde;
    QPushButton* btnUtskrift;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QuoteStore& store();
    void loadList();
    void searchTextChanged();
    void searchTick();
    void showSelected();
    void newOrSave();
    void save();
    void deleteQuote();
    void deleteLine();
    void changeQuantity();
    void giveDiscount();
    void chooseCustomer();
    void print();
    void actiVaresokExecute();
    void move(int step);
    std::optional<Quantity> quantityToAdd();
    void showQuote(int current);
    void followCurrentLine();
    void resetLineActions();
    void setNewQuote(bool writing);
    void failed(const QString& message);

    QuoteEditorServices services_;
    QString avdNr_;
    std::unique_ptr<db::Connection> backOffice_;
    std::unique_ptr<QuoteStore> store_;
    QList<qint64> listed_;
    Quote quote_;
    bool writing_ = false;
    QString anId_;
    QString anNavn_;
    Quantity keypadQuantity_;
    QTimer* searchTimer_;
    int searchTicks_ = 0;
};
