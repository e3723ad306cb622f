/*
 * Builds the map of action states from a fixed design table and then lays the ini file over it.
 * Read starts from the designed states, applies one table row per simple switch, and afterwards
 * sets what a single row can't express. ApplyInventoryControlMode later changes such a map in
 * place; leaving the mode reads the ini again, so no earlier state has to be saved. The layout
 * helpers at the end work only from the values they are given.
 */
#include "frame/actions/ActionSwitches.h"

#include "frame/config/IniAccess.h"

namespace {

// Holds plain character pointers so that the table can be constexpr; text() makes the QStrings
// when the map is built.
struct Designed
{
    const char* name;
    const char* caption;
};

// The action list in design order.
constexpr Designed designedActions[] = {
    {"actiEkspedere", "Ekspedere"},
    {"actiShutdownWindows", "Slå av"},
    {"actiUnPark", "Hent parkert"},
    {"actiKasseoppgjor", "Kasseoppgjør"},
    {"aciPrintCopy", "Kopi av bong.."},
    {"actiVaresok", "Vareoppslag"},
    {"actiOpenDrawer", "Åpne skuff..."},
    {"actiShowFunctionGroups", "Flere valg..."},
    {"actiHideFunctionGroups", "Færre valg"},
    {"actiTimereg", "Stemple inn/ut"},
    {"actiBalance", "Saldo"},
    {"actiVarebestillingsoversikt", "Varebestillinger"},
    {"actiVarebestilling", "Varebestilling"},
    {"actiVaremottak", "Varemottak"},
    {"actiInternflytting", "Internflytting"},
    {"actiInternforbruk", "Internforbruk"},
    {"actiVaretelling", "Varetelling"},
    {"actiBeholdningsavvik", "Behold. avvik"},
    {"actiTilbud", "Tilbud"},
    {"actiReklamasjon", "Reklamasjon"},
    {"actiLumoraInternetOrderPayment", "Kundebest."},
    {"actiKundeklubb", "Kundeklubb"},
    {"actiFindCustomer", "Kundesøk..."},
    {"actiLumoraOrdre", "Ordrer"},
    {"actiInternettRetur", "Internettretur"},
    {"actiRapportutvalg", "Rapporter..."},
    {"actiStatistikk", "Statistikk"},
    {"actiPrintOppgjorCopy", "Kopi oppgjør"},
    {"actiSAFT", "SAF-T"},
    {"actiKasseUttak", "Kasseuttak"},
    {"actiStoppUtbetaling", "Stopp utbet"},
    {"actiBankTerminalFunksjoner", "Bankterminal"},
    {"actiSystemInformasjon", "Systeminfo"},
    {"actiBackup", "Sikkerhetskopi"},
    {"actiShowOrder", "Visningsvare"},
    {"actiEtiketter", "Etiketter"},
    {"actiMersalgVare", "Mersalg"},
    {"actiMail", "Post"},
    {"actiHaandTerminal", "Håndterminal"},
    {"actiWebBrowser", "Intranet"},
    {"actiAnsatt", "Ansatt"},
    {"actiTimeGodkjenning", "Godkjenn timer"},
    {"actiCloseApplication", "Avslutt"},
    {"actiPersonalsalg", "Personalsalg"},
    {"actiReparasjon", "Reparasjon"},
    {"actiCmd", "Ext. cmd"},
    {"actiCmd2", "Ext. cmd2"},
    {"actiCmd3", "Ext. cmd3"},
    {"actiCmd4", "Ext. cmd4"},
    {"actiCmd5", "Ext. cmd5"},
    {"actiSendGavekortOgTilgodelapp", "Send gave/tilgode lapper"},
};

enum class Property
{
    Enabled,
    Visible
};

// Tells how a key's value becomes on or off. With AboveZero, 2 counts as on, while 0 and -1 count
// as off.
enum class Reading
{
    Bool,     // the key's Boolean
    AboveZero // the key's integer is greater than 0
};

// One row ties one property of one action to one ini key. The other property keeps its designed
// value.
struct Switch
{
    const char* action;
    Property property;
    const char* section;
    const char* key;
    bool defaultValue;
    Reading reading = Reading::Bool;
};

// An action without a row here keeps its designed state unless Read sets it separately. One key
// may serve several rows: BankTerminalIsActive enables the terminal functions and also shows the
// balance action.
constexpr Switch switches[] = {
    {"actiEkspedere", Property::Enabled, "General", "EnableSale", true},
    {"actiVaresok", Property::Enabled, "General", "EnableProductSearch", true},
    {"actiOpenDrawer", Property::Enabled, "General", "EnableOpenDrawer", true},
    {"aciPrintCopy", Property::Enabled, "General", "EnablePrintCopy", true},
    {"actiKasseoppgjor", Property::Enabled, "General", "EnableCashCount", true},
    {"actiShutdownWindows", Property::Enabled, "General", "EnableExitApplication", true},
    {"actiMail", Property::Enabled, "General", "EnableMail", false},
    {"actiBackup", Property::Enabled, "General", "EnableBackup", false},
    {"actiBankTerminalFunksjoner", Property::Enabled, "General", "BankTerminalIsActive", false},
    {"actiBalance", Property::Visible, "General", "BankTerminalIsActive", false},
    {"actiTimereg", Property::Visible, "TimeLog", "Enabled", false},
    {"actiTimeGodkjenning", Property::Visible, "TimeLog", "Enabled", false},
    {"actiWebBrowser", Property::Visible, "WebBrowser", "Enabled", false},
    {"actiAnsatt", Property::Visible, "General", "EnableClerkEdit", false},
    {"actiVaremottak", Property::Visible, "General", "EnableProductDelivery", false, Reading::AboveZero},
    {"actiTilbud", Property::Visible, "General", "EnableQuotation", false},
    {"actiVarebestilling", Property::Visible, "General", "EnableProductOrder", false},
    {"actiReklamasjon", Property::Visible, "General", "EnableComplaints", false, Reading::AboveZero},
    {"actiReparasjon", Property::Visible, "General", "EnableRepairs", false},
    {"actiShowOrder", Property::Visible, "General", "EnableShowOrder", false, Reading::AboveZero},
    {"actiBeholdningsavvik", Property::Visible, "General", "EnableStockAdjustment", false},
    {"actiInternettRetur", Property::Visible, "General", "EnableInternetReturns", false},
    {"actiKundeklubb", Property::Visible, "Oculos", "Enabled", false},
    {"actiStoppUtbetaling", Property::Visible, "General", "EnableAutomaticReimbursement", false},
    {"actiInternflytting", Property::Visible, "General", "EnableInternalTransfer", false},
    {"actiInternforbruk", Property::Visible, "General", "EnableInternalConsume", false},
    {"actiKasseUttak", Property::Visible, "General", "EnableCashWithdrawal", false},
    {"actiLumoraOrdre", Property::Visible, "General", "LumoraInternetOrderDelivery", false},
    {"actiLumoraInternetOrderPayment", Property::Visible, "General", "LumoraInternetOrderPayment", false},
};

// Decodes UTF-8, which captions such as "Slå av" need; the action names, sections and keys are
// ASCII and pass through unchanged.
QString text(const char* latin)
{
    return QString::fromUtf8(latin);
}

bool read(const IniAccess& ini, const Switch& s)
{
    // The Boolean default is turned into 1 or 0 so that a missing key passes the same comparison:
    // false becomes 0, and 0 > 0 is off.
    if (s.reading == Reading::AboveZero)
        return ini.ReadInteger(text(s.section), text(s.key), s.defaultValue ? 1 : 0) > 0;
    return ini.ReadBool(text(s.section), text(s.key), s.defaultValue);
}

void apply(ActionStates& states, const IniAccess& ini, const Switch& s)
{
    // The map's operator[] inserts a state without a caption when the name is unknown, so the
    // names in the switch table must match those in the design table exactly.
    ActionState& state = states[text(s.action)];
    (s.property == Property::Enabled ? state.enabled : state.visible) = read(ini, s);
}

// Finds the row by action and property together; null means that no ini switch governs that pair.
const Switch* switchOf(const char* action, Property property)
{
    for (const Switch& s : switches) {
        if (qstrcmp(s.action, action) == 0 && s.property == property)
            return &s;
    }
    return nullptr;
}

// Needs both keys, which is why it is no row in the table. The second defaults to true, so
// enabling CEDevice alone shows the button. Read and the end of stock-count mode share this rule.
bool handheldTerminalVisible(const IniAccess& ini)
{
    return ini.ReadBool(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), false) &&
           ini.ReadBool(QStringLiteral("CEDevice"), QStringLiteral("TerminalButtonVisible"), true);
}

} // namespace

QString ActionSwitches::CommandActionName(int number)
{
    // The first name carries no number, so 1 gives "actiCmd" and 3 gives "actiCmd3".
    return number == 1 ? QStringLiteral("actiCmd") : QStringLiteral("actiCmd%1").arg(number);
}

ActionStates ActionSwitches::Designed()
{
    ActionStates states;
    // Only the caption is given; visible, enabled and tag take their defaults from ActionState.
    for (const auto& action : designedActions)
        states.insert(text(action.name), ActionState{text(action.caption)});
    return states;
}

ActionStates ActionSwitches::Read(const IniAccess& ini, bool quotesAllowed)
{
    ActionStates states = Designed();
    for (const Switch& s : switches)
        apply(states, ini, s);

    states[QStringLiteral("actiHaandTerminal")].visible = handheldTerminalVisible(ini);
    states[QStringLiteral("actiWebBrowser")].caption = ini.ReadString(
        QStringLiteral("WebBrowser"), QStringLiteral("ButtonCaption"), QStringLiteral("Intranet"));
    ActionState& quotes = states[QStringLiteral("actiTilbud")];
    // Runs after the switches because it can only narrow their result: quotes show when both the
    // ini key and quotesAllowed say so.
    quotes.visible = quotes.visible && quotesAllowed;
    ActionState& balance = states[QStringLiteral("actiBalance")];
    // Records the ini switch's answer in the tag, which BalanceButtonVisible reads instead of the
    // visible flag.
    balance.tag = balance.visible ? 1 : 0;

    const QString cmd = QStringLiteral("Cmd");
    for (int n = 1; n <= 5; ++n) {
        const QString caption = ini.ReadString(cmd, QStringLiteral("Cmd%1Caption").arg(n), QString());
        ActionState& command = states[CommandActionName(n)];
        // A caption in the ini file is what turns a command on. With only Cmd3Caption set,
        // actiCmd3 is shown and enabled and the other four are hidden and disabled.
        command.visible = command.enabled = !caption.isEmpty();
        // A hidden command keeps its designed caption, such as "Ext. cmd2".
        if (!caption.isEmpty())
            command.caption = caption;
    }
    return states;
}

// Expects a map that already holds the actions, as Read returns it, and touches only the seven
// actions named below.
void ActionSwitches::ApplyInventoryControlMode(ActionStates& states, const IniAccess& ini, bool on)
{
    // Applies the action's own table row again, so a key that is off keeps its action off after
    // the count too. A pair without a row is left unchanged.
    const auto restore = [&](const char* action, Property property) {
        if (const Switch* s = switchOf(action, property))
            apply(states, ini, *s);
    };
    if (on) {
        states[QStringLiteral("actiEkspedere")].enabled = false;
        states[QStringLiteral("actiKasseoppgjor")].enabled = false;
        // Hidden whatever their ini switches say; their enabled flags are not touched.
        for (const char* hidden : {"actiVaremottak", "actiKasseUttak", "actiHaandTerminal",
                                   "actiFindCustomer", "actiVarebestilling"})
            states[text(hidden)].visible = false;
        return;
    }
    restore("actiEkspedere", Property::Enabled);
    restore("actiKasseoppgjor", Property::Enabled);
    restore("actiVaremottak", Property::Visible);
    restore("actiKasseUttak", Property::Visible);
    restore("actiVarebestilling", Property::Visible);
    // This action and the next have no table row, so restore would do nothing for them. The first
    // takes its two-key rule again, the second its designed visibility.
    states[QStringLiteral("actiHaandTerminal")].visible = handheldTerminalVisible(ini);
    states[QStringLiteral("actiFindCustomer")].visible = true;
}

namespace FunctionGroupLayout {

bool SecondRowOnSecondPage(const QSize& window)
{
    // Either side being too small is enough: 1024 by 768 gives false, 1023 by 768 gives true.
    return window.width() < 1024 || window.height() < 768;
}

bool BalanceButtonVisible(const ActionState& balance, int windowHeight)
{
    // The height limit is exclusive: with tag 1, a height of 630 hides the button and 631 shows
    // it.
    return balance.tag == 1 && windowHeight > 630;
}

} // namespace FunctionGroupLayout
