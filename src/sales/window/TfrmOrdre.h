#pragma once

#include "sales/window/SalesScreen.h"

#include <functional>
#include <optional>
#include <QHash>
#include <QWidget>

class DiscountButtonPanel;
class DiscountMessageBlink;
class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class SalesLookupPanels;
class TfraTastatur;
namespace db {
class MemTableModel;
}

// The sales screen's window: lays out the receipt's lines, the product field, the keypad and the button
// panels, and binds them to the screen's rules.
class TfrmOrdre : public QWidget, public ISalesScreenWindow
{
    Q_OBJECT

public:
    explicit TfrmOrdre(std::unique_ptr<SalesScreen> screen, QWidget* parent = nullptr);
    ~TfrmOrdre() override;

    SalesScreen& screen() { return *screen_; }
    // Creation and showing; false when the window closed itself. What the opener sets on the new screen goes
    // in between, as the creation clears it.
    bool open(const std::function<void()>& afterCreate = {});

    // The focus into the product field, which takes the scanner's codes: the main window's scanner handler
    // calls it by name when a code arrives while the focus is elsewhere in the sale.
    Q_INVOKABLE void SetReadyForScan();
    void FocusProductField() override;
    void ClearProductField() override;
    void ShowStatus(const QString& clerk, const QString& message) override;
    // Panel 3 of the status bar: the balance of the card on the receipt.
    void ShowCardBalance(const QString& text);
    void SetHintBlinking(bool on) override;
    void Refresh() override;
    // The total at once; the rest of the window with the refresh that ends the clerk's operation, or else
    // before the events that follow.
    void ShowTotal() override;
    void SetScreenEnabled(bool enabled) override;
    void CloseScreen() override;
    void ShowCustomer(const QString& text, bool stockCount) override;
    QString ProductFieldText() const override;

public Q_SLOTS:
    // A code from the scanner.
    void codeScanned(const QString& code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGrid();
    // The grid's columns as the screen's settings choose them.
    void applyColumns();
    QWidget* buildPanel(const char* name, const QStringList& actions, const char* forward, const char* back);
    QToolButton* actionButton(QAction* action);
    void productEntered();
    // ---- what the settings and the clerk choose, after the screen showed ----
    void applyProfitColumn();
    void applyRestaurantLayout();
    void applyDirectButtons();
    void applyMemberButton();
    void sagioReaderClicked(int reader);
    void applyModeView();
    void showTotalText();
    void selectCurrentLine();

    std::unique_ptr<SalesScreen> screen_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QWidget*> panels_;
    db::MemTableModel* lines_ = nullptr;
    QTableView* grdOrdrelinje = nullptr;
    QLineEdit* edVa_Id = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblClerk = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* pnlMessagePanels2 = nullptr;
    QLabel* pnlMessagePanels3 = nullptr;
    QToolButton* sBtnReturn = nullptr;
    QToolButton* bbtnMedlem = nullptr;
    QToolButton* btnKuponger = nullptr;
    QToolButton* bbtnSagio1 = nullptr;
    QToolButton* bbtnSagio2 = nullptr;
    // "Nivårabatt aktiv" and the discount message that alternates with the scan prompt.
    QCheckBox* cbDiscount = nullptr;
    QLabel* lblDiscountMsg = nullptr;
    DiscountMessageBlink* discountBlink_ = nullptr;
    SalesLookupPanels* lookupPanels_ = nullptr;
    QWidget* pnlTop = nullptr;
    QWidget* pnlDirectButtons = nullptr;
    QLabel* lblScan = nullptr;
    QHBoxLayout* scanRow_ = nullptr;
    TfraTastatur* fraTastatur = nullptr;
    // The keypad's Enter where the restaurant layout moved it beside the scan field; none elsewhere.
    QPushButton* scanFieldEnter_ = nullptr;
    QList<QToolButton*> nextMenuButtons_;
    // A tool button shows and hides with its action only through Refresh.
    QList<QToolButton*> actionButtons_;
    // "Pris i valuta" among the receipt's buttons, on the receipt's total.
    QToolButton* btnPricePerCurrency2 = nullptr;
    // Take-away's button where the restaurant layout placed it below the lines; none elsewhere.
    QToolButton* takeAwayButton_ = nullptr;
    // What the icons show, so that a refresh sets one (and repaints its buttons) only when it changes.
    std::optional<bool> takeAwayIconOn_;
    std::optional<bool> memberIconOn_;
    // A total was shown and the rest of the window has not followed yet.
    bool refreshDue_ = false;
    // The layout is made once per window; a window that serves one receipt after another keeps it.
    bool laidOut_ = false;
    // The screen's own close, after its receipt was saved, parked or cancelled.
    bool closingItself_ = false;
    bool closed_ = false;

    // ---- the panel "Rabatt" ----
    DiscountButtonPanel* discountButtons_ = nullptr;
};
