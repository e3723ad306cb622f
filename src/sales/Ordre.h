#pragma once

#include "frame/Clock.h"
#include "frame/db/MemTable.h"
#include "frame/Money.h"
#include "sales/DiscountLevels.h"
#include "sales/Moms.h"
#include "sales/ReceiptLineFacts.h"
#include "sales/ReceiptNumbering.h"
#include "sales/ReceiptTables.h"
#include "sales/SaleActionStates.h"
#include "sales/SaleServices.h"
#include "sales/SaleSettings.h"

#include <array>
#include <QLocale>

class Prompter;

// Everything outside the receipt that its rules use.
struct OrdreServices
{
    IReceiptNumberSeries& numbers;
    IReceiptFiscalRules& fiscal;
    ISaleJournal& journal;
    ISaleCatalogue& catalogue;
    IPartProducts& partProducts;
    ISaleDiscountRules& discounts;
    IAgreementPriceService* backOffice; // absent when no back office is configured
    ISaleView& view;
    Prompter& prompter;
    const Clock& clock;
};

// One receipt under construction with the rules bound to its tables' events: the sales screen's logic
// without the screen.
class Ordre
{
public:
    Ordre(OrdreServices services, SaleSettings settings, DiscountLevels levels = {},
          QLocale locale = QLocale());
    Ordre(const Ordre&) = delete;
    Ordre& operator=(const Ordre&) = delete;

    ReceiptTables tables;
    db::MemTable& memOrdre = tables.memOrdre;
    db::MemTable& memOrdrelinje = tables.memOrdrelinje;

    // ---- state of the screen ----
    QString An_Id;
    bool SimpleLogin = false;
    bool DoNotAssignOrderNo = false;
    bool SuspendCalcTotals = false;
    bool CanModifyDiscount = true;
    db::MemTable::State RecentOrderLineState = db::MemTable::State::Browse;
    bool DelvareFlag = false;
    int DelvareLevel = 0;
    int AntDelVarerLagtTil = 0;
    qint64 Prev_Ku_Id = 1;
    QString DiscountMessage;
    bool DiscountMessageBlinking = false;
    qint64 fReimbursementUb_Bt_Id = -1;
    bool fSubTotable = true;
    bool LumoraInternetOrderPaymentMode = false;
    bool LumoraInternetOrderPaymentOnly = false;
    bool LumoraInternetOrderResume = false;
    // The receipt prints whatever the print setting says (a Mifare payment leaving a low balance sets it).
    bool fOverridePrintReceiptMode = false;
    // The check box "Nivårabatt aktiv".
    bool LevelDiscountBoxVisible = false;
    bool LevelDiscountBoxChecked = false;

    // ---- the receipt ----
    // All thirteen tables emptied and a new header row made by its creation rule.
    void NewReceipt();
    void AssignFinalOrderNo(bool Cancelled);
    void CalcTotals();
    void RecalculatePrice();
    // The back office's agreement prices for the current line only or for every line.
    void ApplyAgreementPrices(bool CurrentLineOnly);
    void ApplyLevelDiscount(Percent ordinaryPriceDiscount, Percent reducedPriceDiscount);
    DiscountLevels::NextLevel GetNextDiscountLevel() const;
    // Runs the level discount and its hint again (the check box was changed).
    void RunLevelDiscount();

    int SubTotalIndex();
    void SetSubTotalIndex(int index);
    TMoms& Moms() { return moms_; }

    bool IsLumoraOrderPaymentLine();
    QVariant GetCustomerValue(qint64 Ku_Id, const QString& Column);
    void DeleteLineReasons(qint64 Ol_Id);

    Money PaymentTotal() { return PaymentSumsTotal(); }
    Money GetLumoraInternetOrderTotal();
    Money GetLumoraOrderResumeTotal();
    Money GetGiftCardTotal() { return sumOfProduct(settings_.Gav_Va_Id); }
    Money GetPurseTopUpTotal() { return sumOfProduct(settings_.IN_SMARTKORT_VA_ID); }
    Money GetMifareTotal() { return sumOfProduct(settings_.IN_MIFARE_VA_ID); }
    QString GetPaymentNotes();
    // The receipt collects click-and-collect orders (Or_ClickAndCollectOrderIds holds their ids).
    bool HasClickAndCollectOrders() const;
    Money GetOriginOrderPaymentTotal(qint64 Bf_Id);

    SaleActionStates ActionStates(const SaleScreenFacts& facts);

    // ---- message line ----
    void SetMessage(const QString& Msg);
    void SetPrevMessage();
    const QString& Message() const { return message_; }

    const SaleSettings& settings() const { return settings_; }

    // ---- the tables' events ----
    void memOrdreNewRecord();
    void memOrdreOr_Ku_IdChange();
    void memOrdrelinjeNewRecord();
    void memOrdrelinjeAfterEdit();
    void memOrdrelinjeBeforePost();
    void memOrdrelinjeAfterPost();
    void memOrdrelinjeAfterDelete();

private:
    Money PaymentSumsTotal();
    bool isProduct(const QString& Va_Id, const QString& special) const;
    bool isGiftOrTopUpProduct(const QString& Va_Id) const;
    bool isAutomaticallyPriced();
    bool isAgreementEligible();
    Money sumOfProduct(const QString& special);
    void refuseLine(int notificationMode);
    void throwLineAway();
    int changeProductDays() const;
    void addPartProducts();
    void repriceCurrentLine();
    void levelDiscountStep();
    Money discountableTotal() const;
    void writeTotals();
    ReceiptLineFacts readLineFacts(const db::MemTable& lines, int row) const;
    template <typename Walk> void frozenWalk(Walk walk);
    template <typename Visit> void eachLine(Visit visit);
    template <typename Wanted, typename Visit>
    void eachLineWhere(Wanted wanted, Visit visit,
                       std::optional<db::MemTable::ChangeMark> since = std::nullopt);

    // The fields the totals and the level read of each line and write to the header, found once.
    struct LineFactFields
    {
        explicit LineFactFields(const db::MemTable& lines);
        int linjesum, linjeSumEksRabatt, linjesumEksMva, mvasats, rabatt, vaId, deleted, veilPris, salgspris,
            manuellRabatt;
    };
    // The fields a new line starts with.
    struct NewLineFields
    {
        explicit NewLineFields(const db::MemTable& lines);
        int rabatt, printStatus, maksRabatt, id, subtotal, changeProductDays;
        std::array<int, 7> flags; // false on a new line
    };
    struct HeaderTotalFields
    {
        explicit HeaderTotalFields(const db::MemTable& header);
        int eksMva, foerRabattInklMva, foerRabattUtenGavekortInklMva, eksGavekortEksMva, eksGavekortInklMva,
            inklMva;
    };

    OrdreServices services_;
    SaleSettings settings_;
    DiscountLevels levels_;
    QLocale locale_;
    TMoms moms_;
    ReceiptNumbering numbering_;
    LineFactFields lineFields_;
    NewLineFields newLineFields_;
    HeaderTotalFields totalFields_;
    ReceiptLineFactsCache lineFacts_;
    QString message_;
    QString PrevMessage;
    // The lines carry the discount of an amount level.
    bool levelDiscountGiven_ = false;
    // A line was stored while the totals were suspended: the level runs when they are counted.
    bool levelDiscountPending_ = false;
    // The discounts the level last gave every line, and where the lines stood after.
    struct AppliedLevelDiscount
    {
        Percent ordinaryPrice;
        Percent reducedPrice;
        bool internetOrderPaymentsKept = false;
        db::MemTable::ChangeMark linesAfter;
        bool sameAs(const AppliedLevelDiscount& other) const
        {
            return ordinaryPrice == other.ordinaryPrice && reducedPrice == other.reducedPrice &&
                   internetOrderPaymentsKept == other.internetOrderPaymentsKept;
        }
    };
    std::optional<AppliedLevelDiscount> appliedLevelDiscount_;
};
