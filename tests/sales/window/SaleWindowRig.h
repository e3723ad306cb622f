#pragma once

#include "ClerkFakes.h"
#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/ProgramFolder.h"
#include "payment/Betaling.h"
#include "sales/SaveFixture.h"
#include "sales/window/TfrmOrdre.h"
#include "ScriptedSalesDialogs.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The sale settings and shop texts of till 3 in department 12, where the window tests sell.
inline SaleSettings tillSaleSettings(const IniAccess& ini)
{
    SaleSettings sale = SaleSettings::read(ini);
    sale.IN_AVDNR = QStringLiteral("12");
    sale.IN_KASSENR = QStringLiteral("3");
    return sale;
}
inline ShopTexts tillShopTexts()
{
    ShopTexts shop;
    shop.IN_NAVN = QStringLiteral("Butikken AS");
    shop.IN_VU_ID = QStringLiteral("NOK");
    shop.IN_AVDNR = QStringLiteral("12");
    shop.IN_KASSENR = QStringLiteral("3");
    shop.IN_LA_ID = QStringLiteral("NO");
    return shop;
}

// Writes keys into the till's ini: "Key=value" of section "General", or "Section/Key=value".
inline void writeIniKeys(IniDocument& ini, const QStringList& keys)
{
    for (const QString& keyValue : keys) {
        const QString key = keyValue.section('=', 0, 0);
        const QString section = key.contains('/') ? key.section('/', 0, 0) : QStringLiteral("General");
        ini.WriteString(section, key.section('/', -1), keyValue.section('=', 1));
    }
}

// A till given an opened card terminal has it switched on in its ini, as the devices' ini had it.
inline void switchOnTerminalOf(IniDocument& ini, const CardTerminals& terminals)
{
    if (terminals.BankTerminalType != bttNone)
        ini.WriteString(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                        QStringLiteral("1"));
}

// Types the code into the window's product field and enters it, as the clerk keys or scans it.
inline void enterProductCode(TfrmOrdre& window, const QString& code)
{
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
    QTest::keyClicks(field, code);
    QTest::keyClick(field, Qt::Key_Return);
}

// Selects the screen's first line of the product; the test fails when there is none.
inline void selectLineOfProduct(SalesScreen& screen, const QString& vaId)
{
    db::MemTable& lines = screen.ordre().memOrdrelinje;
    for (int row = 0; row < lines.recordCount(); ++row)
        if (lines.valueAt(row, lines.fieldIndex(QStringLiteral("Ol_Va_Id"))).toString() == vaId) {
            screen.selectLine(row);
            return;
        }
    QFAIL("no such line");
}

// The ini of a till whose sales window serves one sale after another.
inline const QByteArray sameOrderInstanceIni = "[General]\r\nUseSameOrderInstance=1\r\n";

// The window's visible push button with the caption, or none.
inline QPushButton* shownButtonWithCaption(QWidget* window, const QString& caption)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == caption && button->isVisible())
            return button;
    return nullptr;
}

// The payment screen as a clerk uses it: the rest it offers paid in cash, then completion.
struct RigCashView final : IBetalingView
{
    TfrmBetaling& rules;
    std::optional<bool> closedWith;
    explicit RigCashView(TfrmBetaling& r)
        : rules(r)
    {}
    bool ShowModal() override
    {
        for (const TPaymentItem& item : rules.items())
            if (item.row.Bf_Id == 1) {
                rules.runShown([&] { rules.OnPaymentBtnClick(item.id); });
                break;
            }
        if (!closedWith)
            rules.runShown([&] { rules.PaymentComplete(); });
        return closedWith.value_or(false);
    }
    void Close(bool ok) override { closedWith = ok; }
    void Refresh() override {}
};

// A till of department 12, till 3, with its shop database, the clerk Kari logged in, the sales window over
// it and what the test gives it of the back office.
struct SaleWindowRig
{
    db::Connection& connection;
    IniDocument ini;
    ScriptedPrompter prompter;
    ScriptedSalesDialogs dialogs;
    ScriptedSaleLogin login;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    QStringList printed;
    // Runs as each document reaches the printer, before it is kept in printed.
    std::function<void()> onPrint;
    QPointer<TfrmOrdre> window;
    // The payment screen's window; none: RigCashView.
    std::function<std::unique_ptr<IBetalingView>(TfrmBetaling&)> paymentView;
    // The customer display; none: the till has none.
    std::function<TCustomerDisplay*()> display;
    // The advert screen for the customer; none: the till has none.
    IAdvertWindow* advert = nullptr;
    // The sounds of refused products played.
    int soundsPlayed = 0;
    // The main window's RecentOr_Id and scan buffer as the sales set them.
    qint64 recentOrId = -1;
    QString scanBuffer;

    SaleWindowRig(db::Connection& c, const QString& folder, const QByteArray& iniText,
                  SalesScreenLinks links = {}, SalesScreenFacts facts = {},
                  ProgramPluPanel* pluPanel = nullptr, TenderWindows tenderWindows = {},
                  SaleFiscalRules* fiscal = nullptr, CardTerminals terminals = {})
        : connection(c)
        , ini(IniDocument::fromBytes(iniText))
    {
        switchOnTerminalOf(ini, terminals);
        ProgramFolder::setPath(folder);
        login.employee = clerkWith("7", "Kari", 100);
        login.lastLogout = clock.now();
        SaleSettings sale = tillSaleSettings(ini);
        sale.IN_BETALING_VA_ID = QStringLiteral("BETALING");
        sale.IN_BONUS_VA_ID = QStringLiteral("BONUS");
        sale.IN_MIFARE_VA_ID = QStringLiteral("MIFARE");
        sale.IN_SMARTKORT_VA_ID = QStringLiteral("SMARTKORT");
        SaveOrderSettings save = saveSettings(folder);
        save.enableAutomaticReimbursement = PaymentSettings::read(ini).EnableAutomaticReimbursement;
        // The gift-card product as the program finds it: the first active one of the shop, none without.
        sale.Gav_Va_Id =
            connection.query(QStringLiteral("SELECT Gav_Va_Id FROM GavekortVare WHERE Gav_Aktiv = 1"))
                .first(QStringLiteral("Gav_Va_Id"))
                .toString()
                .trimmed();
        ShopTexts shop = tillShopTexts();
        shop.IN_BETALING_VA_ID = QStringLiteral("BETALING");
        SalesScreenParts parts{connection,
                               ini,
                               prompter,
                               dialogs,
                               login,
                               clock,
                               journal,
                               sale,
                               save,
                               shop,
                               facts,
                               PaymentSettings::read(ini),
                               PaymentFlowSettings::read(ini),
                               [this](TfrmBetaling& rules) -> std::unique_ptr<IBetalingView> {
                                   if (paymentView)
                                       return paymentView(rules);
                                   return std::make_unique<RigCashView>(rules);
                               },
                               [this](const PrintJob& job) {
                                   if (onPrint)
                                       onPrint();
                                   printed.append(job.lines().join('\n'));
                               },
                               {},
                               {},
                               QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                               terminals,
                               {},
                               nullptr,
                               fiscal,
                               std::move(links),
                               tenderWindows};
        parts.pluPanel = pluPanel;
        parts.customerDisplay = [this] { return display ? display() : nullptr; };
        parts.setRecentOrId = [this](qint64 Or_Id) { recentOrId = Or_Id; };
        parts.scanBuffer = &scanBuffer;
        parts.advertDisplay = [this] { return advert; };
        parts.playItemNotFound = [this] { ++soundsPlayed; };
        window = new TfrmOrdre(std::make_unique<SalesScreen>(std::move(parts)));
        window->show();
    }
    ~SaleWindowRig() { delete window.data(); }

    SalesScreen& screen() { return window->screen(); }
    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QLineEdit* productField() { return window->findChild<QLineEdit*>(QStringLiteral("edVa_Id")); }
    void type(const QString& code) { enterProductCode(*window, code); }
    db::MemTable& head() { return screen().ordre().memOrdre; }
    db::MemTable& lines() { return screen().ordre().memOrdrelinje; }
    Money total() { return head().asMoney(QStringLiteral("Or_TotalInklMva")); }
    QVariant lineValue(int row, const char* field)
    {
        return lines().valueAt(row, lines().fieldIndex(QString::fromLatin1(field)));
    }
};
