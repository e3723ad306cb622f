/*
 * Wires the quote editor to the running program by building its table of callbacks and putting two
 * factories into the main window's parts. Callbacks that need the shop ask the context function
 * anew when they run, so they use the connection and login of that moment; ini, prompter and clock
 * are taken once. One route runs the editor and closes it before returning, the other leaves it
 * open and hands out a link to it. BindQuotes wraps the sale windows it finds in the parts, so it
 * has to run after BindSalesLookup, which overwrites that entry.
 */
#include "app/QuoteBinding.h"

#include "app/ReportBinding.h"
#include "frame/actionhandlers/SalesWindows.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/salesentry/QuoteEditor.h"
#include "reports/FormularUtskriftDlg.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/dialogs/Rabatt.h"
#include "sales/lookup/ProductSearchOpener.h"
#include "sales/quotes/Tilbud.h"
#include "sales/window/ProgramCustomerSearch.h"

#include <QApplication>
#include <QInputDialog>
#include <QPointer>

namespace {

// A slow back office fails the list, the save and the delete instead of holding up the till.
constexpr int BackOfficeSeconds = 6;

// The window the user is working in, such as the editor itself, becomes the parent, so a dialog
// opens above it.
QWidget* quoteDialogParent(const SalesScreenContext& c)
{
    // Qt reports no active window while another program has the focus; the main window serves
    // then.
    return QApplication::activeWindow() ? QApplication::activeWindow() : c.mainWindow;
}

// A column of the customer search's row, found without regard to case.
QVariant rowValue(const QVariantMap& row, const QString& column)
{
    // The map runs in key order, so when two keys differ only in case the first in that order
    // wins: KU_NAVN comes before ku_navn.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    // An invalid QVariant stands for a missing column; its toString is empty, so the customer then
    // gets an empty name.
    return {};
}

// The initialisers are matched to the members of QuoteEditorServices by position, so their order
// has to follow the struct. The context function is copied into the callbacks, but the reports are
// captured by reference and must outlive the editor.
QuoteEditorServices quoteServices(std::function<SalesScreenContext()> context, ProgramReports& reports)
{
    const SalesScreenContext c = context();
    // The first callback returns the connection that a temporary context refers to, so the
    // connection has to be owned elsewhere and outlive the call.
    QuoteEditorServices services{
        [context]() -> db::Connection& { return context().connection; },
        [] { return BackOfficeDatabase::Within(BackOfficeSeconds)(); },
        c.ini,
        c.prompter,
        c.clock,
        [context](int level, const QString& proposed) -> std::optional<std::pair<QString, QString>> {
            const SalesScreenContext now = context();
            TfrmLogin login(now.login, quoteDialogParent(now));
            // The employee is read only after an accepted login at the level asked for; a refusal
            // gives nullopt.
            if (!login.Login(level, proposed))
                return std::nullopt;
            return std::make_pair(login.CurrentAn_Id(), login.CurrentAn_Navn());
        },
        [context]() -> std::optional<QString> {
            const SalesScreenContext now = context();
            // The opener takes a function that builds its services. That function captures now by
            // reference, which holds because the opener is a local that ends before now does.
            ProductSearchOpener search(
                [&now] {
                    ProductSearchServices services{now.connection, ProductSearchSettings::read(now.ini)};
                    services.prompter = &now.prompter;
                    services.programFolder = ProgramFolder::path();
                    services.avdNr = now.settingsRow(QStringLiteral("IN_AVDNR"));
                    services.Va_Id_Mask = now.Va_Id_Mask;
                    return services;
                },
                [] { return false; });
            return search.OpenForSale(1, false, quoteDialogParent(now));
        },
        [context]() -> std::optional<QuoteCustomer> {
            const std::optional<ChosenCustomer> chosen =
                ProgramCustomerSearch(context).Select(Money(), true, QString());
            if (!chosen)
                return std::nullopt;
            QuoteCustomer customer;
            customer.id = chosen->Id;
            // A typed name wins over the customer row. Trimming serves the test alone: two blanks
            // fall back to KU_NAVN, while a name with a trailing blank is kept as typed.
            customer.typedName = !chosen->ManuallyCustomerName.trimmed().isEmpty();
            customer.name = customer.typedName ? chosen->ManuallyCustomerName
                                               : rowValue(chosen->Row, QStringLiteral("KU_NAVN")).toString();
            return customer;
        },
        [context](const QString& caption, const QString& prompt,
                  const QString& text) -> std::optional<QString> {
            bool ok = false;
            const QString typed = QInputDialog::getText(quoteDialogParent(context()), caption, prompt,
                                                        QLineEdit::Normal, text, &ok);
            // Cancel and an emptied field must stay apart: OK on an empty line returns an empty
            // string, cancel returns nullopt.
            return ok ? std::optional<QString>(typed) : std::nullopt;
        },
        [context](Quantity old) -> std::optional<Quantity> {
            const SalesScreenContext now = context();
            TfrmEndreAntall window(nullptr, quoteDialogParent(now));
            window.setPrompter(&now.prompter);
            // Set before Execute. NewQty may then be 0, which the caller must tell apart from
            // nullopt, the answer when Execute returns false.
            window.ZeroAllowed = true;
            if (!window.Execute(old))
                return std::nullopt;
            return window.NewQty;
        },
        [context](Money price, Percent discount, Money priceExclVat, Money) -> std::optional<QuoteDiscount> {
            const SalesScreenContext now = context();
            DiscountDialogSettings settings = DiscountDialogSettings::read(now.ini);
            TfrmRabatt window(settings, nullptr, quoteDialogParent(now));
            window.setPrompter(&now.prompter);
            if (!window.Execute(price, discount, priceExclVat, Percent::fromWhole(100)))
                return std::nullopt;
            return QuoteDiscount{window.SelectedDiscount(), window.fApplyOnAllItems()};
        },
        [&reports](QWidget* parent) { return reports.FormChooser(parent); },
        reports.services().preview};
    return services;
}

// The main window's own windows of the sale, with "Tilbud" opening the quote editor.
class QuoteWindows final : public ISalesWindows
{
public:
    QuoteWindows(std::unique_ptr<ISalesWindows> others, std::function<SalesScreenContext()> context,
                 std::shared_ptr<ProgramReports> reports)
        : others_(std::move(others))
        , context_(std::move(context))
        , reports_(std::move(reports))
    {}

    void ExecuteVareSok() override { others_->ExecuteVareSok(); }
    void ExecuteVareSokAPI(bool okButtonVisible) override { others_->ExecuteVareSokAPI(okButtonVisible); }
    void ExecuteMersalgVare() override { others_->ExecuteMersalgVare(); }
    void ExecuteTilbud() override
    {
        const SalesScreenContext c = context_();
        // Made on the heap because the window frees itself on closing; a local object would be
        // destroyed a second time at the end of this method.
        auto* editor = new TfrmTilbud(quoteServices(context_, *reports_),
                                      c.settingsRow(QStringLiteral("IN_AVDNR")), c.mainWindow);
        // Closing frees the window; a refused login closes it too.
        const QPointer<TfrmTilbud> open(editor);
        editor->Execute(QString());
        // The pointer turns null if the editor was destroyed inside Execute, so close is called
        // only on a window that still exists.
        if (open)
            open->close();
    }

private:
    // Takes the product search and upsell calls that this class passes on unchanged, so it must
    // not be null when one of them arrives.
    std::unique_ptr<ISalesWindows> others_;
    std::function<SalesScreenContext()> context_;
    std::shared_ptr<ProgramReports> reports_;
};

// A modeless editor as the main window hands it out; it lives as long as its window.
class QuoteEditorLink final : public QObject, public IQuoteEditor
{
public:
    // As a child of the window the link is deleted by Qt together with it, so a holder must
    // neither delete it nor use it after the window has gone.
    explicit QuoteEditorLink(TfrmTilbud* window)
        : QObject(window)
        , window_(window)
    {}
    // CreateQuoteEditor sets the object name, so this gives back the name from the caller's
    // settings.
    QString Name() const override { return window_->objectName(); }

private:
    TfrmTilbud* window_;
};

class ProgramQuoteEditors final : public IQuoteEditorHost
{
public:
    ProgramQuoteEditors(std::function<SalesScreenContext()> context, std::shared_ptr<ProgramReports> reports)
        : context_(std::move(context))
        , reports_(std::move(reports))
    {}

    IQuoteEditor* CreateQuoteEditor(const NewQuoteEditor& settings) override
    {
        const SalesScreenContext c = context_();
        auto* editor = new TfrmTilbud(quoteServices(context_, *reports_),
                                      c.settingsRow(QStringLiteral("IN_AVDNR")), c.mainWindow);
        editor->setObjectName(settings.name);
        editor->setWindowTitle(settings.name);
        // The employee comes from the settings, and the window is left open afterwards, in
        // contrast to ExecuteTilbud.
        editor->ShowFor(settings.An_Id, settings.An_Navn);
        return new QuoteEditorLink(editor);
    }

private:
    std::function<SalesScreenContext()> context_;
    std::shared_ptr<ProgramReports> reports_;
};

} // namespace

void BindQuotes(MainWindowParts& parts, std::shared_ptr<ProgramReports> reports)
{
    auto beneath = std::move(parts.saleLookupWindows);
    parts.saleLookupWindows = [reports, beneath](std::unique_ptr<ISalesWindows> standIn,
                                                 std::function<SalesScreenContext()> context) {
        // The context is copied into the earlier factory and moved only afterwards; moving it here
        // would leave QuoteWindows with an empty function.
        std::unique_ptr<ISalesWindows> others =
            beneath ? beneath(std::move(standIn), context) : std::move(standIn);
        return std::unique_ptr<ISalesWindows>(
            std::make_unique<QuoteWindows>(std::move(others), std::move(context), reports));
    };
    // Whatever was set for the quote editors before is replaced, not wrapped. Each host shares
    // ownership of the reports.
    parts.quoteEditorWindows = [reports](std::function<SalesScreenContext()> context) {
        return std::unique_ptr<IQuoteEditorHost>(
            std::make_unique<ProgramQuoteEditors>(std::move(context), reports));
    };
}
