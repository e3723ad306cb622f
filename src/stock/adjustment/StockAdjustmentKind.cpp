/*
 * Holds the three fixed descriptions that the shared adjustment rules, the booking and the slip
 * read to behave as a transfer, a consumption or a discrepancy. Each is built on the first call
 * and lives until the program ends, so references to it may be kept. The values are matched to the
 * struct's fields by position alone: two texts that change places still compile but end up in each
 * other's fields, and a new field needs its value at the same place in all three lists.
 */
#include "stock/adjustment/StockAdjustmentKind.h"

// The prefixes IF and IFL give the columns IF_ID and IFL_ID and the reference IFL_IF_ID, and the
// line table becomes INTERNFLYTTINGLINJE. Another holder can be replaced here, so the take-over
// question is filled in and the refusal text is empty.
const StockAdjustmentKind& StockAdjustmentKind::Transfer()
{
    // The two numbers after the remark column are the saved status, 2, and the approved status, 1.
    static const StockAdjustmentKind kind{
        Document::Transfer,
        QStringLiteral("IF"),
        QStringLiteral("IFL"),
        QStringLiteral("INTERNFLYTTING"),
        QStringLiteral("IFL_ANTALL"),
        QStringLiteral("IF_INFO"),
        2,
        1,
        QStringLiteral("InternalTransferLevel"),
        QStringLiteral("InternalTransferUpdateLumoraTransfer"),
        QStringLiteral("Internflytting (overføre varer til andre avdelinger)"),
        QStringLiteral(
            "Scan, tast eller bruk Vareoppslag for å velge varen som flyttes. Du blir deretter bedt "
            "om å taste antall du vil flytte."),
        QStringLiteral("%1 (%2) holder allerede på med en internflytting. Vil du overta denne?"),
        QStringLiteral("Overta internflytting"),
        QString(),
        QStringLiteral("Vil du slette Internflytting med varenummer %1 ?"),
        QStringLiteral("Oppgi antall som skal bestilles"),
        QStringLiteral("Antall"),
        QStringLiteral("Godkjenn internflytting"),
        QStringLiteral("Vil du godkjenne og registrere internflyttingen (kan ikke omgjøres) ?"),
        QStringLiteral("Vil du skrive ut en oversikt over internflyttingen?"),
        QStringLiteral("Oppgi referanse på internflyttingen"),
        QStringLiteral("Lukk internflytting"),
        QStringLiteral("Hva vil du gjøre med internflyttingen?"),
        QString(),
        QStringLiteral("internflyttingen"),
        QStringLiteral("Internflyttingen"),
        QStringLiteral("LumoraPOSInternflytting"),
        QStringLiteral("InternalTransfer.txt"),
        QStringLiteral("terminaldata_Internflytting.txt")};
    return kind;
}

// Follows the transfer in its status numbers, in offering a take-over and in having a remark, but
// keeps its own tables, columns and settings keys. Since the booking key is not empty, that
// setting decides whether an approval is also booked in the back office.
const StockAdjustmentKind& StockAdjustmentKind::Consumption()
{
    // The last value must end in a dot and three letters, because dataSetFileName cuts four
    // characters: terminaldata_Internforbruk.txt becomes terminaldata_Internforbruk_edited.txt.
    static const StockAdjustmentKind kind{
        Document::Consumption,
        QStringLiteral("IFO"),
        QStringLiteral("IFOL"),
        QStringLiteral("INTERNFORBRUK"),
        QStringLiteral("IFOL_ANTALL"),
        QStringLiteral("IFO_KOMMENTAR"),
        2,
        1,
        QStringLiteral("InternalConsumeLevel"),
        QStringLiteral("InternalConsumeUpdateLumoraTransfer"),
        QStringLiteral("Internforbruk (eget forbruk)"),
        QStringLiteral("Scan, tast eller bruk Vareoppslag for å velge varen som forbrukes. Du blir deretter "
                       "bedt om å taste antall du vil forbruke."),
        QStringLiteral("%1 (%2) holder allerede på med et internforbruk. Vil du overta denne?"),
        QStringLiteral("Overta internforbruk"),
        QString(),
        QStringLiteral("Vil du slette Internforbruk med varenummer %1 ?"),
        QStringLiteral("Antall"),
        QStringLiteral("Oppgi antall som skal brukes"),
        QStringLiteral("Godkjenn Internforbruk"),
        QStringLiteral("Vil du godkjenne og registrere Internforbruket (kan ikke omgjøres) ?"),
        QStringLiteral("Vil du skrive ut en oversikt over Internforbruket?"),
        QStringLiteral("Oppgi evt. merknader til internforbruket"),
        QStringLiteral("Lukk internforbruk"),
        QStringLiteral("Hva vil du gjøre med Internforbruket?"),
        QString(),
        QStringLiteral("internforbruket"),
        QStringLiteral("Internforbruket"),
        QStringLiteral("LumoraPOSInternforbruk"),
        QStringLiteral("InternalConsume.txt"),
        QStringLiteral("terminaldata_Internforbruk.txt")};
    return kind;
}

// Status numbers differ from the other kinds: saved is 0 and approved is 2, while 2 means saved
// for a transfer or a consumption. Code must therefore compare with savedStatus and approvedStatus
// of the kind at hand, never with a plain number.
const StockAdjustmentKind& StockAdjustmentKind::Discrepancy()
{
    // The empty texts here are choices that steer the rules. No remark column means the kind has
    // no remark, no booking key means that approval always books, and no take-over question means
    // that another holder is refused with the text that follows it. The saving choice of the close
    // dialog has its own caption, which the other two kinds leave empty.
    static const StockAdjustmentKind kind{
        Document::Discrepancy,
        QStringLiteral("BHA"),
        QStringLiteral("BHAL"),
        QStringLiteral("BEHOLDNINGSAVVIK"),
        QStringLiteral("BHAL_FAKTISK_BEHOLDNING"),
        QString(),
        0,
        2,
        QStringLiteral("StockAdjustmentLevel"),
        QString(),
        QStringLiteral("Beholdningsavvik"),
        QStringLiteral(
            "Scan, tast eller bruk \"Ny linje\" for å velge varen som skal korrigeres. Du blir "
            "deretter bedt om å taste faktisk beholdning. Alternativt kan du bruke håndterminal.\n\n"
            "Du kan gå ut av vinduet med Tilbake knappen, for deretter å gå inn i vinduet igjen å fortsette "
            "beholdningsavviket. Når du er ferdig med et beholdningsavvik, trykker du på Godkjenn."),
        QString(),
        QString(),
        QStringLiteral("Ingen tilgang. %1 (%2) holder allerede på med et Beholdningsavvik"),
        QStringLiteral("Vil du slette linje med varenummer %1 ?"),
        QStringLiteral("Antall"),
        QStringLiteral("Oppgi mottatt antall"),
        QStringLiteral("Godkjenn beholdningsavvik"),
        QStringLiteral("Jeg bekrefter at justert beholdning er korrekt"),
        QStringLiteral("Vil du skrive ut en oversikt over beholdningskorrigeringen?"),
        QString(),
        QStringLiteral("Lukk varemottak"),
        QStringLiteral("Hva vil du gjøre med varemottaket?"),
        QStringLiteral("Lagre og lukk"),
        QStringLiteral("beholdningsavviket"),
        QStringLiteral("Beholdningsavviket"),
        QStringLiteral("LumoraPOSBeholdningsavvik"),
        QStringLiteral("StockAdjustment.txt"),
        QStringLiteral("terminaldata_Beholdningsavvik.txt")};
    // The placeholders %1 and %2 are still open in the returned texts and are filled in where a
    // text is shown, so a changed wording must keep them.
    return kind;
}
