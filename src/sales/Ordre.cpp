/*
 * Keeps the receipt being sold consistent in its in-memory tables, mostly from the tables' own
 * events. Posting a line runs its checks, recounts the header and VAT totals, journals a new line,
 * adds its part products and then lets the total decide the level discount. That discount and the
 * repricing edit lines themselves, so their posts come back through the same handlers.
 * SuspendCalcTotals, CanModifyDiscount and DelvareFlag are what keep this from recursing or
 * counting per line, and levelDiscountPending_ carries a postponed level step to the next
 * CalcTotals. Walks over the lines go through frozenWalk, which posts an open line first and
 * afterwards returns to the line that was current.
 */
#include "sales/Ordre.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/DecodeEAN13.h"
#include "sales/LineAmounts.h"
#include "sales/PaymentSums.h"
#include "sales/ReceiptValues.h"

#include <algorithm>
#include <QVarLengthArray>
#include <utility>

namespace {

using namespace receipt;

using State = db::MemTable::State;

// Field names of the rules, spelt once.
const QString Or_Id = QStringLiteral("Or_Id");
const QString Or_Ku_Id = QStringLiteral("Or_Ku_Id");
const QString Or_Ra_Rabatt = QStringLiteral("Or_Ra_Rabatt");
const QString Or_Lumora_Or_Id = QStringLiteral("Or_Lumora_Or_Id");
const QString Or_TotalFoerRabattUtenGavekortInklMva = QStringLiteral("Or_TotalFoerRabattUtenGavekortInklMva");
const QString Ol_Linjesum = QStringLiteral("Ol_Linjesum");
const QString Ol_LinjesumEksMva = QStringLiteral("Ol_LinjesumEksMva");
const QString Ol_PrintStatus = QStringLiteral("Ol_PrintStatus");

// Lifts a flag again however the block ends.
class FlagScope
{
public:
    // Remembers the value it found and not simply the opposite of the new one, so scopes can nest.
    // When ApplyAgreementPrices suspends the totals inside RecalculatePrice, its scope ends by
    // putting back true, and the totals stay suspended until the outer scope ends.
    FlagScope(bool& flag, bool value)
        : flag_(flag)
        , old_(flag)
    {
        flag_ = value;
    }
    ~FlagScope() { flag_ = old_; }
    // A copy would put the old value back a second time, possibly after another scope had set the
    // flag.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace

// The settings parameter has been moved from once settings_ is built, so numbering_ reads
// settings_, which must therefore be declared before it. The field lookups and lineFacts_ likewise
// need the tables to exist already.
Ordre::Ordre(OrdreServices services, SaleSettings settings, DiscountLevels levels, QLocale locale)
    : services_(services)
    , settings_(std::move(settings))
    , levels_(std::move(levels))
    , locale_(std::move(locale))
    , moms_(tables.memMoms)
    , numbering_(services.numbers, services.fiscal, settings_.IN_AVDNR, settings_.IN_KASSENR)
    , lineFields_(memOrdrelinje)
    , newLineFields_(memOrdrelinje)
    , totalFields_(memOrdre)
    , lineFacts_(memOrdrelinje,
                 [this](const db::MemTable& lines, int row) { return readLineFacts(lines, row); })
{
    // The handlers hold this, so the object must stay at its address for as long as its tables can
    // raise events.
    memOrdre.OnNewRecord = [this](db::MemTable&) { memOrdreNewRecord(); };
    memOrdre.setOnFieldChange(Or_Ku_Id, [this](db::MemTable&) { memOrdreOr_Ku_IdChange(); });
    memOrdre.setOnFieldChange(QStringLiteral("Or_TotalInklMva"),
                              [this](db::MemTable&) { services_.view.TotalHasChanged(); });
    memOrdrelinje.OnNewRecord = [this](db::MemTable&) { memOrdrelinjeNewRecord(); };
    memOrdrelinje.AfterEdit = [this](db::MemTable&) { memOrdrelinjeAfterEdit(); };
    memOrdrelinje.BeforePost = [this](db::MemTable&) { memOrdrelinjeBeforePost(); };
    memOrdrelinje.AfterPost = [this](db::MemTable&) { memOrdrelinjeAfterPost(); };
    memOrdrelinje.AfterDelete = [this](db::MemTable&) { memOrdrelinjeAfterDelete(); };
    memOrdrelinje.OnCalcFields = LineAmounts::OrdrelinjeCalculation(memOrdrelinje);
    tables.memBetalingTransaksjon.OnCalcFields = LineAmounts::CalcBetalingTransaksjon;
}

// Runs a walk over the lines with the grid frozen and the current line kept.
template <typename Walk> void Ordre::frozenWalk(Walk walk)
{
    // With no lines the walk is not run at all, so a caller's result keeps its starting value.
    if (memOrdrelinje.isEmpty())
        return;
    // An open line is posted before the walk moves off it. That runs the line's checks, and a
    // refusal here leaves before the controls are disabled, so there is nothing to restore.
    if (memOrdrelinje.editing())
        memOrdrelinje.post();
    const auto back = memOrdrelinje.bookmark();
    memOrdrelinje.DisableControls();
    // Used on both ways out. An edit that a failing visit left open is cancelled first, so that
    // moving back does not carry it along, and the old line is looked for only if it still exists,
    // since a visit may have deleted it.
    const auto restore = [&] {
        if (memOrdrelinje.editing())
            memOrdrelinje.cancel();
        if (memOrdrelinje.bookmarkValid(back))
            memOrdrelinje.gotoBookmark(back);
        memOrdrelinje.EnableControls();
    };
    try {
        walk();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Walks the lines in table order.
template <typename Visit> void Ordre::eachLine(Visit visit)
{
    frozenWalk([&] {
        for (memOrdrelinje.first(); !memOrdrelinje.eof(); memOrdrelinje.next())
            visit();
    });
}

// Visits in table order only the lines whose remembered facts ask for it, so a long receipt is not walked
// field by field to find the few; given a mark, only the lines changed since, when the table can tell which.
template <typename Wanted, typename Visit>
void Ordre::eachLineWhere(Wanted wanted, Visit visit, std::optional<db::MemTable::ChangeMark> since)
{
    frozenWalk([&] {
        // The test uses the facts by row number, so the cursor moves only to lines that will be
        // visited.
        const auto visitIfWanted = [&](int row) {
            if (!wanted(lineFacts_.at(row)))
                return;
            memOrdrelinje.setRecNo(row);
            visit();
        };
        // Without a mark, or when the table cannot answer for it, changed is empty and every row
        // is tested.
        const auto changed = since ? memOrdrelinje.rowsChangedSince(*since) : std::nullopt;
        if (!changed) {
            for (int row = 0; row < memOrdrelinje.recordCount(); ++row)
                visitIfWanted(row);
            return;
        }
        // A copy: the visits change the lines and so the table's record of them.
        QVarLengthArray<int, 8> rows(changed->begin(), changed->end());
        // The same row may have been recorded more than once and in any order; rows 5, 2, 5 become
        // 2, 5, so each is visited once and in table order.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // A recorded row number can lie beyond the end when lines have been deleted since, so it
        // is checked against the present count.
        for (const int row : rows)
            if (row < memOrdrelinje.recordCount())
                visitIfWanted(row);
    });
}

// A setting left blank matches nothing; otherwise a line without a product number would pass for
// the special product. Blanks around either number do not count.
bool Ordre::isProduct(const QString& Va_Id, const QString& special) const
{
    const QString wanted = special.trimmed();
    return !wanted.isEmpty() && Va_Id.trimmed() == wanted;
}

// These products are left out of the total that decides the level discount, by way of the
// giftOrTopUp fact.
bool Ordre::isGiftOrTopUpProduct(const QString& Va_Id) const
{
    return isProduct(Va_Id, settings_.Gav_Va_Id) || isProduct(Va_Id, settings_.IN_SMARTKORT_VA_ID) ||
           isProduct(Va_Id, settings_.IN_MIFARE_VA_ID);
}

// ---- new receipt ------------------------------------------------------------------------------------

void Ordre::NewReceipt()
{
    // Nothing of the previous receipt may reach this one, not even through the customer rule below.
    tables.resetAll();
    // Appending raises memOrdreNewRecord, which fills in the header and empties the other tables.
    memOrdre.append();
    memOrdre.post();
}

void Ordre::memOrdreNewRecord()
{
    // Both belong to one receipt. Had levelDiscountGiven_ stayed true, a new receipt below every
    // level would have the discounts from its other rules taken off.
    levelDiscountGiven_ = false;
    levelDiscountPending_ = false;
    // Has to come before the journal note at the end, which reads Or_Id.
    if (!DoNotAssignOrderNo)
        numbering_.AssignFirstOrderNo(memOrdre);
    memOrdre.setValue(QStringLiteral("Or_Enkel_Paalogging"), SimpleLogin);
    for (const char* total :
         {"Or_TotalEksMva", "Or_TotalFoerRabattInklMva", "Or_TotalFoerRabattUtenGavekortInklMva"})
        memOrdre.setValue(QString::fromLatin1(total), v(Money()));
    memOrdre.setValue(QStringLiteral("Or_IsCommited"), false);
    memOrdre.setValue(QStringLiteral("Or_Tidspunkt"), services_.clock.now());
    memOrdre.setValue(QStringLiteral("Or_Status"), 0);
    memOrdre.setValue(QStringLiteral("Or_An_Id"), An_Id);
    memOrdre.setNull(QStringLiteral("Or_Ss_Code"));
    // Customer 1 is the sale without a customer of its own: repricing gives it no customer price
    // and ApplyAgreementPrices no agreement price. Setting it also runs memOrdreOr_Ku_IdChange,
    // which fills in the name and the standard tender.
    memOrdre.setValue(Or_Ku_Id, 1);
    memOrdre.setValue(Or_Ra_Rabatt, v(Percent()));
    memOrdre.setValue(QStringLiteral("Or_Ra_BonusProsent"), v(Percent()));
    memOrdre.setValue(QStringLiteral("Or_Sagio_PaafylltBelop"), v(Money()));
    memOrdre.setNull(QStringLiteral("Or_Ku_Saldo"));
    memOrdre.setValue(QStringLiteral("Or_Ra_KunPaaOrdpris"), true);
    memOrdre.setValue(QStringLiteral("Ku_Navn_Overstyrt"), false);
    memOrdre.setValue(QStringLiteral("Or_Takeaway"), false);
    memOrdre.setNull(QStringLiteral("ParkertTidspunkt"));
    memOrdre.setValue(QStringLiteral("Or_Bruk_BackOffice_Rabatt_Regler"), false);
    memOrdre.setNull(QStringLiteral("Or_Raku_Kreditt_Prosent"));
    memOrdre.setNull(Or_Lumora_Or_Id);
    memOrdre.setValue(QStringLiteral("Or_CanCancelOrder"), true);

    fReimbursementUb_Bt_Id = -1;
    fSubTotable = true;
    // The header is passed over because its new record is still being filled in at this point.
    for (db::MemTable* table : tables.all())
        if (table != &memOrdre)
            table->emptyTable();
    SetSubTotalIndex(0);

    services_.journal.setMerknader(QStringLiteral("Ordrenummer: %1").arg(memOrdre.asInteger(Or_Id)));
    services_.journal.NewOrder(An_Id);
}

void Ordre::AssignFinalOrderNo(bool Cancelled)
{
    numbering_.AssignFinalOrderNo(memOrdre, Cancelled);
}

// Without a session row the index is 0, the same value a new receipt starts with.
int Ordre::SubTotalIndex()
{
    db::MemTable& session = tables.memSesjon;
    return session.isEmpty() ? 0 : int(session.asInteger(QStringLiteral("SubTotalIndex")));
}

void Ordre::SetSubTotalIndex(int index)
{
    db::MemTable& session = tables.memSesjon;
    session.open();
    // The session table is kept to a single row, added the first time and edited after that.
    if (session.isEmpty())
        session.append();
    else
        session.edit();
    session.setValue(QStringLiteral("SubTotalIndex"), index);
    session.post();
}

// ---- customer -----------------------------------------------------------------------------------------

void Ordre::memOrdreOr_Ku_IdChange()
{
    const qint64 customer = memOrdre.asInteger(Or_Ku_Id);
    const QVariant name = GetCustomerValue(customer, QStringLiteral("Ku_Navn"));
    // A name that is missing or not text becomes an empty string, so no earlier customer's name is
    // left on the header.
    memOrdre.setValue(QStringLiteral("Or_Ku_Navn"),
                      name.metaType().id() == QMetaType::QString ? name.toString().trimmed() : QString());
    const QVariant tender = GetCustomerValue(customer, QStringLiteral("Ku_Standard_Bf_Id"));
    bool isNumber = false;
    // isNumber stays false for a null tender and for text that is no number, and the header field
    // then becomes null. A value of 3 or the text "3" gives 3.
    const qint64 tenderId = tender.isNull() ? 0 : tender.toLongLong(&isNumber);
    memOrdre.setValue(QStringLiteral("Or_Standard_Bf_Id"), isNumber ? QVariant(tenderId) : QVariant());
    // Setting the same customer again does not run the discounts again. A null customer leaves
    // Prev_Ku_Id as it was, so going back to the customer before it is no change either.
    if (customer != Prev_Ku_Id && !settings_.IgnoreCustomerDiscount)
        services_.discounts.ApplyDiscount(false);
    if (!memOrdre.isNull(Or_Ku_Id))
        Prev_Ku_Id = customer;
}

QVariant Ordre::GetCustomerValue(qint64 Ku_Id, const QString& Column)
{
    return services_.catalogue.GetCustomerValue(Ku_Id, Column);
}

// ---- lines -------------------------------------------------------------------------------------------

int Ordre::changeProductDays() const
{
    if (!settings_.HasChangeProductDaysDate)
        return settings_.ChangeProductDays;
    const QDateTime now = services_.clock.now();
    // A date that is invalid or already past is replaced by today, so the time left is never
    // counted from an earlier day.
    QDate until = settings_.ChangeProductDaysDate.isValid() ? settings_.ChangeProductDaysDate : now.date();
    if (until < now.date())
        until = now.date();
    // Counts whole days up to the midnight that begins the date, and the line below adds one for
    // the day under way. From 10 December 15:00 to 24 December there are 13 days and 9 hours,
    // which gives 13 and then 14. When the date is today the difference is negative but less than
    // a day, so it truncates to 0 and gives 1. ChangeProductDays is the least that is returned.
    const qint64 wholeDays = now.secsTo(QDateTime(until, QTime(0, 0))) / 86400;
    return std::max(int(wholeDays) + 1, settings_.ChangeProductDays);
}

// Looks the fields up once, so that each new line is filled by index and not by name. The flags
// array holds the fields that start out false and can be set in one loop.
Ordre::NewLineFields::NewLineFields(const db::MemTable& lines)
    : rabatt(lines.requireField(Ol_Rabatt))
    , printStatus(lines.requireField(Ol_PrintStatus))
    , maksRabatt(lines.requireField(Ol_MaksRabatt))
    , id(lines.requireField(Ol_Id))
    , subtotal(lines.requireField(Ol_Subtotal))
    , changeProductDays(lines.requireField(QStringLiteral("Ol_ChangeProductDays")))
    , flags{lines.requireField(Ol_Deleted),
            lines.requireField(QStringLiteral("Ol_Frakt")),
            lines.requireField(QStringLiteral("Ol_Visningsvare")),
            lines.requireField(QStringLiteral("Ol_TwoForOneApplied")),
            lines.requireField(QStringLiteral("Ol_SkrivByttekort")),
            lines.requireField(QStringLiteral("Ol_Mersalg")),
            lines.requireField(QStringLiteral("Ol_Navn_Overstyrt"))}
{}

void Ordre::memOrdrelinjeNewRecord()
{
    const NewLineFields& f = newLineFields_;
    // Tells memOrdrelinjeAfterPost that the coming post is of a new line, which is then journaled
    // and given its part products.
    RecentOrderLineState = State::Insert;
    memOrdrelinje.setValue(f.rabatt, v(Percent()));
    for (const int flag : f.flags)
        memOrdrelinje.setValue(flag, false);
    memOrdrelinje.setValue(f.printStatus, 0);
    memOrdrelinje.setValue(f.maksRabatt, v(Percent::fromWhole(100)));
    memOrdrelinje.setValue(f.id, services_.numbers.GetID(QStringLiteral("OL_ID")));
    memOrdrelinje.setValue(f.subtotal, SubTotalIndex());
    fSubTotable = true;
    memOrdrelinje.setValue(f.changeProductDays, changeProductDays());
}

void Ordre::memOrdrelinjeAfterEdit()
{
    // A post that follows an edit only recounts totals and level; without this the line could be
    // journaled as added once more.
    RecentOrderLineState = State::Edit;
}

// A new line disappears altogether, while an edited one gets back the values it had before the
// edit.
void Ordre::throwLineAway()
{
    if (memOrdrelinje.state() == State::Insert)
        memOrdrelinje.deleteRecord();
    else
        memOrdrelinje.cancel();
}

// The mode is read as bits. Bit 1, tested by the callers, refuses without asking, and bit 2 plays
// the sound here. Mode 0 asks and refuses silently on a no, 2 asks and sounds on a no, 3 refuses
// at once with the sound. It always ends in EAbort, so nothing after the call in the post is
// reached.
void Ordre::refuseLine(int notificationMode)
{
    if (notificationMode & 2)
        services_.view.PlayItemNotFound();
    throwLineAway();
    services_.view.ClearProductField();
    throw EAbort();
}

void Ordre::memOrdrelinjeBeforePost()
{
    // A missing discount or price is made zero before the checks and the journal text use the
    // line.
    if (memOrdrelinje.isNull(Ol_Rabatt))
        memOrdrelinje.setValue(Ol_Rabatt, v(Percent()));
    if (memOrdrelinje.isNull(Ol_Salgspris))
        memOrdrelinje.setValue(Ol_Salgspris, v(Money()));

    // The trimmed number is what is looked up, and it is stored back on the line once all checks
    // have passed.
    const QString vaId = memOrdrelinje.asString(Ol_Va_Id).trimmed();
    const ProductStanding standing = services_.catalogue.StandingOf(vaId);
    // Unlike the refusals further down, this does not throw the line away but leaves that to
    // whoever posted it.
    if (!standing.exists)
        throw Exception(QStringLiteral("Varenummer %1 ble ikke funnet").arg(vaId));
    memOrdrelinje.setValue(QStringLiteral("Ol_Mersalg"), standing.upsell);

    if (!memOrdrelinje.asBoolean(Ol_Deleted)) {
        // Tag is 1 while lines are added in bulk. It silences the question about the line total
        // and the built-in quantity limit, but not a quantity level from the settings.
        const bool bulk = memOrdrelinje.Tag == 1;
        const Money linjesum = memOrdrelinje.asMoney(Ol_Linjesum);
        // The absolute value makes a return of a large amount raise the same question as a sale. A
        // total equal to the level passes.
        if (linjesum.abs() > settings_.PriceWarningLevel && !bulk) {
            const int mode = settings_.PriceWarningNotificationMode;
            if ((mode & 1) || !services_.prompter.confirm(
                                  QStringLiteral("Linjetotal"),
                                  QStringLiteral("Totalen på denne linjen blir %1. Er dette riktig ?")
                                      .arg(linjesum.toString(locale_, 2))))
                refuseLine(mode);
        }
        const Quantity antall = memOrdrelinje.asQuantity(Ol_Antall).abs();
        const bool levelSet = !settings_.QtyWarningLevel.isZero();
        // With a level set, bulk lines are questioned too. Without one the limit is 500000 units,
        // and the bulk exception belongs to that branch alone. Both limits are exceeded only by a
        // larger quantity, so exactly 500000 is accepted.
        const bool questioned =
            levelSet ? antall > settings_.QtyWarningLevel : antall > Quantity::fromUnits(500000) && !bulk;
        if (questioned) {
            const int mode = settings_.QtyWarningNotificationMode;
            if ((mode & 1) ||
                !services_.prompter.confirm(QStringLiteral("Bekreft korrekt antall"),
                                            QStringLiteral("Skal antall være: %1 ?")
                                                .arg(memOrdrelinje.asQuantity(Ol_Antall).toString(locale_))))
                refuseLine(mode);
        }
        // Applies while an internet order is being registered and not merely paid. Lines marked
        // deleted never get here, so they may hold a negative quantity.
        if (LumoraInternetOrderPaymentMode && !LumoraInternetOrderPaymentOnly &&
            memOrdrelinje.asQuantity(Ol_Antall).isNegative()) {
            throwLineAway();
            services_.view.PlayItemNotFound();
            throw Exception(QStringLiteral("Du kan ikke registrere negativt antall på en kundebestilling"));
        }
    }
    memOrdrelinje.setValue(Ol_Va_Id, vaId);
}

void Ordre::memOrdrelinjeAfterPost()
{
    // Comes first, because the level discount at the end goes by the header total, which must
    // already include this line.
    CalcTotals();
    if (RecentOrderLineState == State::Insert) {
        // Cleared before the steps below, since part products and the level discount post lines of
        // their own and come back through this handler.
        RecentOrderLineState = State::Browse;
        const QString vaId = memOrdrelinje.asString(Ol_Va_Id);
        services_.journal.setMerknader(
            QStringLiteral("Varenr: %1  , Pris: %2  , Antall: %3,  Rabatt: %4, Mva: %5")
                .arg(vaId, memOrdrelinje.asMoney(Ol_Salgspris).toString(locale_, 2),
                     memOrdrelinje.asQuantity(Ol_Antall).toString(locale_, 2),
                     memOrdrelinje.asPercent(Ol_Rabatt).toString(locale_, 2),
                     memOrdrelinje.asPercent(Ol_Mvasats).toString(locale_, 2)));
        services_.journal.NewOrderLineAdded(An_Id);
        if (services_.view.HasAdvertDisplay() && memOrdrelinje.asQuantity(Ol_Antall).isPositive() &&
            !settings_.SaleURL.isEmpty()) {
            QString url = settings_.SaleURL;
            // Each round fills the first placeholder still left, so the product number goes in
            // before the department. For product 4711 in department 12, "p=%s&d=%s" becomes
            // "p=4711&d=12"; with a single placeholder only the product number is used.
            for (const QString& argument : {vaId.trimmed(), settings_.IN_AVDNR.trimmed()})
                if (const qsizetype at = url.indexOf(QStringLiteral("%s")); at >= 0)
                    url.replace(at, 2, argument);
            services_.view.ShowOnAdvertDisplay(url);
        }
        // The part lines are posted through this same handler while DelvareFlag is true, and so
        // are not expanded from here in their turn.
        if (!DelvareFlag)
            addPartProducts();
    }
    // While the totals wait for the end of an operation, so does the level, which follows the total.
    if (SuspendCalcTotals)
        levelDiscountPending_ = true;
    else
        levelDiscountStep();
}

void Ordre::addPartProducts()
{
    // Adding the parts moves the current line, so the main line is remembered by its record id to
    // be found again.
    const int mainRecId = memOrdrelinje.recId();
    DelvareLevel = 0;
    AntDelVarerLagtTil = 0;
    FlagScope expanding(DelvareFlag, true);
    // Puts the table out of bulk mode however the adding ends; a Tag left at 1 would silence the
    // questions for the lines the clerk enters next.
    struct BulkOff
    {
        db::MemTable& lines;
        ~BulkOff() { lines.Tag = 0; }
    } bulkOff{memOrdrelinje};
    const int added = services_.partProducts.AddPartProducts(memOrdrelinje.asString(Ol_Va_Id),
                                                             memOrdrelinje.asInteger(Ol_PrintStatus),
                                                             mainRecId, memOrdrelinje.asQuantity(Ol_Antall));
    AntDelVarerLagtTil += added;
    // Sets the main line's prices to zero once parts have been added, so that it is not charged on
    // top of them. With no parts added it keeps its price.
    if (added > 0 && settings_.EnableMainItemClearing && memOrdrelinje.bookmarkValid(mainRecId)) {
        const auto back = memOrdrelinje.bookmark();
        memOrdrelinje.gotoBookmark(mainRecId);
        // Editing marks the coming post as that of an old line, so the main line is neither
        // journaled nor expanded a second time.
        memOrdrelinje.edit();
        for (const QString& price : {Ol_Salgspris, Ol_VeilPris, Ol_Utgangspris, Ol_TaMedHjemPris})
            memOrdrelinje.setValue(price, v(Money()));
        memOrdrelinje.post();
        if (memOrdrelinje.bookmarkValid(back))
            memOrdrelinje.gotoBookmark(back);
    }
}

void Ordre::memOrdrelinjeAfterDelete()
{
    CalcTotals();
}

void Ordre::DeleteLineReasons(qint64 Ol_Id)
{
    db::MemTable& reasons = tables.memOrdrelinjeGrunn;
    // Runs backwards because a deletion moves the later rows up. After row 2 is deleted, the old
    // row 3 takes its place, and that one has already been looked at.
    for (int row = reasons.recordCount() - 1; row >= 0; --row) {
        reasons.setRecNo(row);
        if (reasons.asInteger(QStringLiteral("Olg_Ol_Id")) == Ol_Id)
            reasons.deleteRecord();
    }
}

// True for the payment product only when an order is being resumed and the header refers to it.
// Such lines are left out of both repricing and agreement prices.
bool Ordre::IsLumoraOrderPaymentLine()
{
    return LumoraInternetOrderResume &&
           isProduct(memOrdrelinje.asString(Ol_Va_Id), settings_.IN_BETALING_VA_ID) &&
           !memOrdre.isNull(Or_Lumora_Or_Id);
}

// ---- totals ------------------------------------------------------------------------------------------

Ordre::LineFactFields::LineFactFields(const db::MemTable& lines)
    : linjesum(lines.requireField(Ol_Linjesum))
    , linjeSumEksRabatt(lines.requireField(QStringLiteral("Ol_LinjeSumEksRabatt")))
    , linjesumEksMva(lines.requireField(Ol_LinjesumEksMva))
    , mvasats(lines.requireField(Ol_Mvasats))
    , rabatt(lines.requireField(Ol_Rabatt))
    , vaId(lines.requireField(Ol_Va_Id))
    , deleted(lines.requireField(Ol_Deleted))
    , veilPris(lines.requireField(Ol_VeilPris))
    , salgspris(lines.requireField(Ol_Salgspris))
    , manuellRabatt(lines.requireField(Ol_ManuellRabatt))
{}

Ordre::HeaderTotalFields::HeaderTotalFields(const db::MemTable& header)
    : eksMva(header.requireField(QStringLiteral("Or_TotalEksMva")))
    , foerRabattInklMva(header.requireField(QStringLiteral("Or_TotalFoerRabattInklMva")))
    , foerRabattUtenGavekortInklMva(header.requireField(Or_TotalFoerRabattUtenGavekortInklMva))
    , eksGavekortEksMva(header.requireField(QStringLiteral("Or_TotalEksGavekortEksMva")))
    , eksGavekortInklMva(header.requireField(QStringLiteral("Or_TotalEksGavekortInklMva")))
    , inklMva(header.requireField(QStringLiteral("Or_TotalInklMva")))
{}

ReceiptLineFacts Ordre::readLineFacts(const db::MemTable& lines, int row) const
{
    // Reads by row and field index, so gathering the facts neither moves the cursor nor disturbs a
    // line being edited.
    const auto at = [&](int field) { return lines.valueAt(row, field); };
    const LineFactFields& f = lineFields_;
    ReceiptLineFacts facts;
    facts.linjesum = at(f.linjesum).value<Money>();
    facts.linjeSumEksRabatt = at(f.linjeSumEksRabatt).value<Money>();
    facts.linjesumEksMva = at(f.linjesumEksMva).value<Money>();
    facts.mvasats = at(f.mvasats).value<Percent>();
    facts.rabatt = at(f.rabatt).value<Percent>();
    const QString vaId = at(f.vaId).toString();
    const bool deleted = at(f.deleted).toBool();
    facts.giftOrTopUp = isGiftOrTopUpProduct(vaId);
    facts.keepsItsDiscount = isProduct(vaId, settings_.Gav_Va_Id) ||
                             isProduct(vaId, settings_.IN_FAKTURAGEBYR_VA_ID) ||
                             isProduct(vaId, settings_.IN_SMARTKORT_VA_ID) || deleted;
    // Only the product is noted here. Whether such a line is exempt from the level discount also
    // hangs on the header, and ApplyLevelDiscount asks about that itself, since these facts are
    // remembered per line.
    facts.internetOrderPayment = isProduct(vaId, settings_.IN_BETALING_VA_ID);
    // The two prices must be equal to the last decimal; any difference makes the line one at a
    // reduced price.
    facts.ordinaryPrice = at(f.veilPris).value<Money>() == at(f.salgspris).value<Money>();
    // Having a value is what counts, so a discount set by hand to 0 also protects the line.
    facts.manualDiscount = !at(f.manuellRabatt).isNull();
    return facts;
}

void Ordre::CalcTotals()
{
    if (SuspendCalcTotals || memOrdre.isEmpty())
        return;
    writeTotals();
    // The flag is cleared before the step runs, because the step may post lines and call
    // CalcTotals again; still set, it would start the step over from there.
    if (std::exchange(levelDiscountPending_, false))
        levelDiscountStep();
}

void Ordre::writeTotals()
{
    // A line still open is posted so that the sums include it. Its post comes through CalcTotals
    // as well, and the comparison below then finds little or nothing left to write.
    if (memOrdrelinje.editing())
        memOrdrelinje.post();
    const ReceiptLineSums sums = lineFacts_.sums();
    // The VAT table is rebuilt from the sums each time, so a rate whose last line has gone does
    // not linger in it.
    moms_.DeleteAllRecords();
    for (const auto& [rate, base] : sums.bases)
        moms_.Accumulate(base, rate);
    const Money total = sums.total;
    const Money beforeDiscount = sums.beforeDiscount;
    const Money beforeDiscountWithoutGiftCards = sums.beforeDiscountWithoutGiftCards;
    // Found by subtraction, so that this amount and the VAT add up to the total exactly, without a
    // rounding difference.
    const Money eksMva = total - moms_.TotalMomsBelop();
    const HeaderTotalFields& f = totalFields_;
    const auto written = [&](int field) { return memOrdre.value(field).value<Money>(); };
    // Unchanged totals are not written again, which spares the header a post. A null total reads
    // as zero here, so the null test is needed for a new receipt with sum 0 to get its total
    // written.
    if (total == written(f.inklMva) && !memOrdre.value(f.inklMva).isNull() && eksMva == written(f.eksMva) &&
        beforeDiscount == written(f.foerRabattInklMva) &&
        beforeDiscountWithoutGiftCards == written(f.foerRabattUtenGavekortInklMva))
        return;
    // The header is posted only if it was opened here; an edit begun by the caller stays open for
    // the caller to finish.
    const bool opened = !memOrdre.editing();
    memOrdre.edit();
    memOrdre.setValue(f.eksMva, v(eksMva));
    memOrdre.setValue(f.foerRabattInklMva, v(beforeDiscount));
    memOrdre.setValue(f.foerRabattUtenGavekortInklMva, v(beforeDiscountWithoutGiftCards));
    memOrdre.setValue(f.eksGavekortEksMva, v(eksMva - sums.giftCardsEksMva));
    memOrdre.setValue(f.eksGavekortInklMva, v(total - sums.giftCards));
    // Written last, so that the other five totals are in place when the change handler of this
    // field tells the view.
    memOrdre.setValue(f.inklMva, v(total));
    if (opened)
        memOrdre.post();
}

// ---- level discount ----------------------------------------------------------------------------------

void Ordre::RunLevelDiscount()
{
    levelDiscountStep();
}

void Ordre::levelDiscountStep()
{
    // Without levels or a header there is neither a discount to give nor a hint to show.
    if (levels_.isEmpty() || memOrdre.isEmpty())
        return;
    if (CanModifyDiscount) {
        // The lines posted below leave a level step pending, and the CalcTotals that ends
        // ApplyLevelDiscount then runs this method again. With the flag down, that inner run only
        // refreshes the hint.
        FlagScope guard(CanModifyDiscount, false);
        // A hidden box counts as checked. A visible box that is unchecked gives a level of 0, not
        // an absent one, and this is what takes a discount already given off the lines.
        const bool boxCounts = LevelDiscountBoxChecked || !LevelDiscountBoxVisible;
        std::optional<Percent> level =
            boxCounts ? levels_.GetRabattRegelRabatt(discountableTotal()) : std::optional<Percent>(Percent());
        // A total that fell below every level takes the level's discount off again, as the box switched off
        // does; a receipt that never reached a level keeps the discounts its other rules gave.
        if (!level && levelDiscountGiven_)
            level = Percent();
        if (level) {
            // Only a discount above 0 is remembered as given, so taking it off happens once and
            // not at every later post.
            levelDiscountGiven_ = !level->isZero();
            const Percent L = *level;
            const Percent card = memOrdre.asPercent(Or_Ra_Rabatt);
            // With a card discount of 5 and a level of 10, every line gets 10. With a card of 15
            // that holds for ordinary prices only, lines at the ordinary price get 15 and reduced
            // ones the level's 10.
            if (card <= L)
                ApplyLevelDiscount(L, L);
            else if (memOrdre.asBoolean(QStringLiteral("Or_Ra_KunPaaOrdpris")))
                ApplyLevelDiscount(card, L);
            else
                ApplyLevelDiscount(L, card);
        }
    }
    // The hint is worked out on every run, also when the discounts may not be touched, since the
    // distance to the next level changes with the total.
    const auto next = GetNextDiscountLevel();
    const DiscountHint hint = BuildDiscountHint(next, discountableTotal(),
                                                LevelDiscountBoxChecked && LevelDiscountBoxVisible, locale_);
    DiscountMessage = hint.DiscountMessage;
    // The view is told when the blinking starts or stops, and on every run while it lasts; as long
    // as it stays off there is no call.
    if (DiscountMessageBlinking != hint.blinks || hint.blinks) {
        DiscountMessageBlinking = hint.blinks;
        services_.view.SetDiscountMessageBlinking(hint.blinks);
    }
}

// The total the level goes by: before discount, gift cards and top-ups left out.
Money Ordre::discountableTotal() const
{
    return memOrdre.value(totalFields_.foerRabattUtenGavekortInklMva).value<Money>();
}

DiscountLevels::NextLevel Ordre::GetNextDiscountLevel() const
{
    return levels_.GetNextDiscountLevel(discountableTotal(), memOrdre.asPercent(Or_Ra_Rabatt));
}

// Gives one discount to lines at the ordinary price and another to reduced ones, and recounts the
// totals once at the end if any line was posted.
void Ordre::ApplyLevelDiscount(Percent ordinaryPriceDiscount, Percent reducedPriceDiscount)
{
    bool changed = false;
    {
        // Each post would otherwise recount the totals and start the level step in the middle of
        // the walk. The scope closes before the CalcTotals below, which would return at once if
        // the flag were still up.
        FlagScope suspended(SuspendCalcTotals, true);
        const bool internetOrderPaymentsKept = LumoraInternetOrderResume && !memOrdre.isNull(Or_Lumora_Or_Id);
        const auto discountOf = [&](const ReceiptLineFacts& line) {
            return line.ordinaryPrice ? ordinaryPriceDiscount : reducedPriceDiscount;
        };
        const auto takesDiscount = [&](const ReceiptLineFacts& line) {
            // Exempt lines are sorted out before the discounts are compared, so not even a
            // discount of 0 overwrites what they hold.
            if (line.keepsItsDiscount || (line.internetOrderPayment && internetOrderPaymentsKept) ||
                line.manualDiscount)
                return false;
            const Percent discount = discountOf(line);
            return line.rabatt != discount || discount.isZero();
        };
        // Holds all that decides the outcome besides the lines themselves; if any of it differs
        // from the last run, every line has to be tested again.
        const AppliedLevelDiscount run{
            ordinaryPriceDiscount, reducedPriceDiscount, internetOrderPaymentsKept, {}};
        const auto give = [&] {
            const Percent discount = discountOf(lineFacts_.at(memOrdrelinje.recNo()));
            memOrdrelinje.edit();
            memOrdrelinje.setValue(Ol_Rabatt, v(discount));
            memOrdrelinje.post();
            changed = true;
        };
        // A line that has not changed since the same discounts were last given already holds its own, unless
        // a discount is 0, which is given again to every line.
        const bool repeated = appliedLevelDiscount_ && appliedLevelDiscount_->sameAs(run) &&
                              !ordinaryPriceDiscount.isZero() && !reducedPriceDiscount.isZero();
        // When 10 percent is given again after one more line was entered, only the lines changed
        // since the last run are tested, not the whole receipt.
        const auto since = repeated ? std::optional(appliedLevelDiscount_->linesAfter) : std::nullopt;
        appliedLevelDiscount_.reset(); // until the walk is through
        eachLineWhere(takesDiscount, give, since);
        appliedLevelDiscount_ = run;
        // The mark is taken after the walk, so the posts made by the walk itself do not count as
        // changes next time.
        appliedLevelDiscount_->linesAfter = memOrdrelinje.changeMark();
    }
    if (changed)
        CalcTotals();
}

// ---- repricing ---------------------------------------------------------------------------------------

bool Ordre::isAutomaticallyPriced()
{
    const QString vaId = memOrdrelinje.asString(Ol_Va_Id);
    // The lines left out keep the price they have: those priced by hand, the special products,
    // deleted lines and the payment of a resumed order.
    return !memOrdrelinje.asBoolean(Ol_ManuellPris) && !isProduct(vaId, settings_.Gav_Va_Id) &&
           !isProduct(vaId, settings_.IN_FAKTURAGEBYR_VA_ID) &&
           !isProduct(vaId, settings_.IN_SMARTKORT_VA_ID) && !isProduct(vaId, settings_.IN_MIFARE_VA_ID) &&
           !isProduct(vaId, settings_.IN_ZAZUDEDI_RABATT_VA_ID) && !memOrdrelinje.asBoolean(Ol_Deleted) &&
           !IsLumoraOrderPaymentLine();
}

// Deleted lines and their correction lines stay as they are, so that they still net to zero.
bool Ordre::isAgreementEligible()
{
    const QString vaId = memOrdrelinje.asString(Ol_Va_Id);
    // The tests are those of isAutomaticallyPriced except for the invoice fee, which may take an
    // agreement price.
    return !memOrdrelinje.asBoolean(Ol_ManuellPris) && !isProduct(vaId, settings_.Gav_Va_Id) &&
           !isProduct(vaId, settings_.IN_SMARTKORT_VA_ID) && !isProduct(vaId, settings_.IN_MIFARE_VA_ID) &&
           !isProduct(vaId, settings_.IN_ZAZUDEDI_RABATT_VA_ID) && !memOrdrelinje.asBoolean(Ol_Deleted) &&
           !IsLumoraOrderPaymentLine();
}

void Ordre::repriceCurrentLine()
{
    QString vaId = memOrdrelinje.asString(Ol_Va_Id).trimmed();
    // "#" is passed when no staff member is set for the discount.
    const QString anId = memOrdre.isNull(QStringLiteral("Or_Rabatt_An_Id"))
                             ? QStringLiteral("#")
                             : memOrdre.asString(QStringLiteral("Or_Rabatt_An_Id")).trimmed();
    const qint64 customer = memOrdre.asInteger(Or_Ku_Id);
    const std::optional<ProductPriceRow> row =
        services_.catalogue.LookupProduct(vaId, QStringLiteral("----"), customer, anId);
    // A product the catalogue does not return keeps its line untouched, as the edit has not been
    // opened yet.
    if (!row)
        return;
    std::optional<Money> codePrice;
    if (!settings_.IgnoreEan13DeCoding) {
        TDecodeEAN13 decoder;
        // The lookup above has used the full number. From here vaId is the decoded one, but only
        // in this method: the line keeps the number it was entered with.
        if (decoder.Decode(vaId)) {
            vaId = decoder.DecodedEAN13;
            codePrice = decoder.Price;
        }
    }

    memOrdrelinje.edit();
    const Money vaPris = row->Va_Pris.GetValueOrDefault();
    Money price = vaPris;
    memOrdrelinje.setValue(Ol_GjeldendePris, v(vaPris));
    memOrdrelinje.setValue(Ol_AnsattPris,
                           row->AnsattPris.HasValue() ? v(row->AnsattPris.Value()) : QVariant());
    if (!memOrdre.isNull(QStringLiteral("Or_Rabatt_An_Id")) && row->AnsattPris.HasValue()) {
        const Money staff = row->AnsattPris.Value();
        // The staff price is compared as it would be after the card discount, but it is the staff
        // price itself that is taken. With a price of 100, a staff price of 90 and a card of 10
        // percent, 81 is below 100 and the price becomes 90.
        const Money staffAfterCard = staff.multipliedByRatio(100 * Percent::MicrosPerPercent -
                                                                 memOrdre.asPercent(Or_Ra_Rabatt).micros(),
                                                             100 * Percent::MicrosPerPercent);
        if (price > staffAfterCard)
            price = staff;
    }
    // Taken only when lower than the price so far, so the customer never pays more by being known:
    // from 90, a customer price of 85 gives 85 and one of 95 changes nothing.
    if (customer != 1 && row->KundePris.HasValue() && price > row->KundePris.Value())
        price = row->KundePris.Value();
    // Without a recommended price the normal one stands in, so a line sold at its normal price
    // counts as ordinary for the level discount.
    memOrdrelinje.setValue(Ol_VeilPris, v(row->Va_VeilPris.GetValueOrDefault(vaPris)));
    if (row->Va_Rabatt.HasValue() && !isProduct(vaId, settings_.Gav_Va_Id))
        memOrdrelinje.setValue(Ol_Rabatt, v(row->Va_Rabatt.Value()));
    // A price carried in the bar code goes before the normal, staff and customer prices. Written
    // as the recommended price too, it makes the line an ordinary one unless take-away changes the
    // sales price.
    if (codePrice) {
        price = *codePrice;
        memOrdrelinje.setValue(Ol_GjeldendePris, v(price));
        memOrdrelinje.setValue(Ol_VeilPris, v(price));
    }

    memOrdrelinje.setValue(Ol_Utgangspris, v(price));
    const bool takeaway = memOrdre.asBoolean(QStringLiteral("Or_Takeaway"));
    // -1 stands for a product without a take-away price of its own, so a price of 0 remains a real
    // one. The mark is stored on the line as well.
    const Money ownTakeawayPrice = row->Va_TaMedHjemPris.GetValueOrDefault(Money::fromUnits(-1));
    memOrdrelinje.setValue(Ol_TaMedHjemPris, v(ownTakeawayPrice));
    const Percent normalRate = memOrdrelinje.asPercent(Ol_Mvasats2);
    // The take-away rate applies only when the line has one; otherwise the normal rate stays and
    // the price is moved between equal rates.
    const Percent rate =
        takeaway && !memOrdrelinje.isNull(Ol_Mvasats3) ? memOrdrelinje.asPercent(Ol_Mvasats3) : normalRate;
    memOrdrelinje.setValue(Ol_Mvasats, v(rate));
    // The product's own take-away price is used as it stands, while any other price is carried
    // over from the normal rate to the one chosen.
    if (takeaway && ownTakeawayPrice != Money::fromUnits(-1))
        memOrdrelinje.setValue(Ol_Salgspris, v(ownTakeawayPrice));
    else
        memOrdrelinje.setValue(Ol_Salgspris, v(LineAmounts::MovedToRate(price, normalRate, rate)));
    // The post goes through memOrdrelinjeBeforePost like any other, so a refused total or quantity
    // cancels the new price and its EAbort ends the walk.
    memOrdrelinje.post();
}

void Ordre::RecalculatePrice()
{
    {
        // All three steps share one suspension, so totals and level are worked out once, from the
        // finished prices, by the CalcTotals after the block.
        FlagScope suspended(SuspendCalcTotals, true);
        eachLine([&] {
            if (isAutomaticallyPriced())
                repriceCurrentLine();
        });
        services_.discounts.ApplyDiscount(false);
        // Comes last, because it compares with the Ol_GjeldendePris that repricing has set and
        // clears the discount that ApplyDiscount may have given.
        ApplyAgreementPrices(false);
    }
    CalcTotals();
}

void Ordre::ApplyAgreementPrices(bool CurrentLineOnly)
{
    IAgreementPriceService* backOffice = services_.backOffice;
    // When the service is absent or cannot be reached, the lines keep the prices they have.
    if (!backOffice || !backOffice->IsLumoraApiConfiguredAndAvailable() || memOrdrelinje.isEmpty())
        return;
    const qint64 customer = memOrdre.asInteger(Or_Ku_Id);
    // Only the note of an agreement price is removed here; the sales price is set by
    // repriceCurrentLine, which RecalculatePrice runs beforehand.
    if (customer == 1) {
        eachLine([&] {
            if (!memOrdrelinje.isNull(Ol_CustomerAgreementPrice)) {
                memOrdrelinje.edit();
                memOrdrelinje.setNull(Ol_CustomerAgreementPrice);
                memOrdrelinje.post();
            }
        });
        return;
    }
    QStringList products;
    const bool currentEligible = isAgreementEligible();
    if (CurrentLineOnly && currentEligible)
        products.append(memOrdrelinje.asString(Ol_Va_Id).trimmed());
    else
        eachLine([&] {
            if (isAgreementEligible())
                products.append(memOrdrelinje.asString(Ol_Va_Id).trimmed());
        });
    if (products.isEmpty())
        return;
    // One request covers all the products and is made before any line is opened, so a failure in
    // it leaves the lines as they were.
    const QList<AgreementPrice> reply = backOffice->GetCustomerPrices(
        backOffice->PosInternalCustomerId().GetValueOrDefault(0), customer, products);

    const auto apply = [&] {
        // Tested again for each line, since the walk also passes lines whose products were not
        // asked for.
        if (!isAgreementEligible())
            return;
        const QString vaId = memOrdrelinje.asString(Ol_Va_Id).trimmed();
        const auto found = std::find_if(reply.cbegin(), reply.cend(), [&](const AgreementPrice& price) {
            return price.ProductItemId.trimmed() == vaId;
        });
        memOrdrelinje.edit();
        // A product missing from the reply loses the agreement price noted earlier but keeps its
        // sales price and discount.
        if (found == reply.cend()) {
            memOrdrelinje.setNull(Ol_CustomerAgreementPrice);
        } else {
            memOrdrelinje.setValue(Ol_CustomerAgreementPrice, v(found->PriceIncVat));
            // The customer gets the lower of the two prices. With a current price of 80 and an
            // agreement price of 90, 90 is noted, the line sells at 80 and its discount is set to
            // 0.
            const Money price = memOrdrelinje.isNull(Ol_GjeldendePris)
                                    ? found->PriceIncVat
                                    : std::min(memOrdrelinje.asMoney(Ol_GjeldendePris), found->PriceIncVat);
            memOrdrelinje.setValue(Ol_Salgspris, v(price));
            memOrdrelinje.setValue(Ol_Rabatt, v(Percent()));
            memOrdrelinje.setValue(Ol_Mvasats, v(found->VatRate));
        }
        memOrdrelinje.post();
    };
    // The totals are not recounted in this method. The caller does that with CalcTotals, as
    // RecalculatePrice does, and the level step left pending by the posts runs then.
    FlagScope suspended(SuspendCalcTotals, true);
    if (CurrentLineOnly)
        apply();
    else
        eachLine(apply);
}

// ---- sums --------------------------------------------------------------------------------------------

Money Ordre::sumOfProduct(const QString& special)
{
    Money total;
    // The walk first posts a line that is still being edited, so asking for a sum can run that
    // line's checks and handlers.
    eachLine([&] {
        if (isProduct(memOrdrelinje.asString(Ol_Va_Id), special))
            total += memOrdrelinje.asMoney(Ol_Linjesum);
    });
    return total;
}

Money Ordre::GetLumoraInternetOrderTotal()
{
    return sumOfProduct(settings_.IN_BETALING_VA_ID);
}

Money Ordre::GetLumoraOrderResumeTotal()
{
    // Zero unless the header refers to an internet order, even if payment lines are present.
    return memOrdre.isEmpty() || memOrdre.isNull(Or_Lumora_Or_Id) ? Money() : GetLumoraInternetOrderTotal();
}

Money Ordre::PaymentSumsTotal()
{
    return PaymentSums::PaymentTotal(tables.memBetalingTransaksjon);
}

bool Ordre::HasClickAndCollectOrders() const
{
    // The field may be absent from the header table and is tested for before it is read; a value
    // of blanks alone counts as no orders.
    const QString field = QStringLiteral("Or_ClickAndCollectOrderIds");
    return !memOrdre.isEmpty() && memOrdre.hasField(field) &&
           !memOrdre.value(field).toString().trimmed().isEmpty();
}

QString Ordre::GetPaymentNotes()
{
    return PaymentSums::GetPaymentNotes(tables.memBetalingTransaksjon);
}

Money Ordre::GetOriginOrderPaymentTotal(qint64 Bf_Id)
{
    return PaymentSums::GetOriginOrderPaymentTotal(tables.memOpprinneligbetaling, Bf_Id);
}

SaleActionStates Ordre::ActionStates(const SaleScreenFacts& facts)
{
    return ComputeSaleActionStates(tables, facts, settings_);
}

// ---- message line ------------------------------------------------------------------------------------

void Ordre::SetMessage(const QString& Msg)
{
    // Only one earlier message is kept. After "A" and then "B", SetPrevMessage brings back "A",
    // and calling it again still gives "A".
    PrevMessage = message_;
    message_ = Msg;
}

void Ordre::SetPrevMessage()
{
    message_ = PrevMessage;
}
