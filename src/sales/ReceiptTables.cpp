/*
 * Defines the tables that hold one receipt while it is worked on, from header and lines to
 * payments, coupons and delivery. The constructor gives each table its name and field list and
 * then opens it, and resetAll empties the same tables without building them again. Both steps go
 * through all(), so a table is opened and emptied here only when it is listed there. Rows refer to
 * one another by id values alone: no relation is declared here, so code that changes one table has
 * to keep the others in step.
 */
#include "sales/ReceiptTables.h"

using db::FieldDef;
using db::FieldType;

namespace {

// Amounts are Money, quantities and point balances Quantity, discounts, VAT rates and other percentages
// Percent; the exchange rate is the local price of its unit.
QList<FieldDef> memOrdreFields()
{
    // ReceiptNumbering writes Or_Id, Or_FinalOrderNoAssigned, Or_CanCancelOrder and Or_EAN13, and
    // ReceiptLock decides from the two flags and Or_IsCommited. They find the fields by these
    // strings, so a field renamed only here still compiles but no longer matches its users.
    // Or_EAN13 has room for 20 characters, of which the barcode takes 13. A returned receipt is
    // described by number, department and till together, the same three parts that go into the
    // barcode.
    return {{QStringLiteral("Or_Id"), FieldType::Integer},
            {QStringLiteral("Or_Ku_Id"), FieldType::Integer},
            {QStringLiteral("Or_An_Id"), FieldType::String, 10},
            {QStringLiteral("Or_Tidspunkt"), FieldType::DateTime},
            {QStringLiteral("Or_TotalFoerRabattInklMva"), FieldType::Money},
            {QStringLiteral("Or_TotalFoerRabattUtenGavekortInklMva"), FieldType::Money},
            {QStringLiteral("Or_TotalEksGavekortEksMva"), FieldType::Money},
            {QStringLiteral("Or_TotalEksGavekortInklMva"), FieldType::Money},
            {QStringLiteral("Or_TotalEksMva"), FieldType::Money},
            {QStringLiteral("Or_TotalInklMva"), FieldType::Money},
            {QStringLiteral("Or_Status"), FieldType::Integer},
            {QStringLiteral("Or_IsCommited"), FieldType::Boolean},
            {QStringLiteral("Or_Ku_Navn"), FieldType::String, 50},
            {QStringLiteral("Or_Rekvisisjonsnummer"), FieldType::String, 255},
            {QStringLiteral("Or_Ra_Id"), FieldType::String, 20},
            {QStringLiteral("Or_Ra_Rabatt"), FieldType::Percent},
            {QStringLiteral("Or_Ra_KunPaaOrdpris"), FieldType::Boolean},
            {QStringLiteral("Or_Rabatt_An_Id"), FieldType::String, 10},
            {QStringLiteral("Or_ParkeringInfo"), FieldType::String, 10},
            {QStringLiteral("Or_PrintOrderInfo"), FieldType::String, 100},
            {QStringLiteral("Or_Ku_Saldo"), FieldType::Money},
            {QStringLiteral("Or_SagioKort"), FieldType::String, 20},
            {QStringLiteral("Or_Standard_Bf_Id"), FieldType::Integer},
            {QStringLiteral("Ku_Navn_Overstyrt"), FieldType::Boolean},
            {QStringLiteral("Or_Takeaway"), FieldType::Boolean},
            {QStringLiteral("Or_SagioSaldo"), FieldType::Money},
            {QStringLiteral("Or_Postnr"), FieldType::String, 10},
            {QStringLiteral("Or_Telefon"), FieldType::String, 20},
            {QStringLiteral("Or_Sagio_PaafylltBelop"), FieldType::Money},
            {QStringLiteral("Or_MifareKort"), FieldType::String, 20},
            {QStringLiteral("Or_MifareSaldo"), FieldType::Money},
            {QStringLiteral("Or_Ku_Pi_Id"), FieldType::Integer},
            {QStringLiteral("Or_An_Pi_Id"), FieldType::Integer},
            {QStringLiteral("ParkertTidspunkt"), FieldType::DateTime},
            {QStringLiteral("Or_Bruk_BackOffice_Rabatt_Regler"), FieldType::Boolean},
            {QStringLiteral("Or_Kg_Id"), FieldType::Integer},
            {QStringLiteral("Or_Ra_BonusProsent"), FieldType::Percent},
            {QStringLiteral("Or_Raku_Kreditt_Prosent"), FieldType::Percent},
            {QStringLiteral("Or_Ss_SaldoPoeng"), FieldType::Quantity},
            {QStringLiteral("Or_Ss_Code"), FieldType::String, 30},
            {QStringLiteral("Or_Ss_SaldoBelop"), FieldType::Money},
            {QStringLiteral("Or_Lumora_Or_Id"), FieldType::Integer},
            {QStringLiteral("Or_Rat_navn"), FieldType::String, 50},
            {QStringLiteral("Or_TilgjengeligKreditt"), FieldType::Money},
            {QStringLiteral("Or_Rekv_Id"), FieldType::Integer},
            {QStringLiteral("Or_Fordelskort1"), FieldType::String, 30},
            {QStringLiteral("Or_Retur_Or_Id"), FieldType::Integer},
            {QStringLiteral("Or_Retur_AvdNr"), FieldType::String, 20},
            {QStringLiteral("Or_Retur_Kassenr"), FieldType::String, 20},
            {QStringLiteral("Or_Retur_TotalInklMva"), FieldType::Money},
            {QStringLiteral("Or_Epost"), FieldType::String, 255},
            {QStringLiteral("Or_FjernGebyr"), FieldType::Boolean},
            {QStringLiteral("Or_LevAdresse1"), FieldType::String, 50},
            {QStringLiteral("Or_LevAdresse2"), FieldType::String, 50},
            {QStringLiteral("Or_LevPo_Id"), FieldType::String, 10},
            {QStringLiteral("Or_Lev_Po_Navn"), FieldType::String, 50},
            {QStringLiteral("Or_Utlevering_Ik_Ku_Id"), FieldType::Integer},
            {QStringLiteral("Or_Digital_Signatur"), FieldType::String, 512},
            {QStringLiteral("Or_Niu_CustomerQrCode"), FieldType::String, 512},
            {QStringLiteral("Or_Niu_CouponCode"), FieldType::String, 512},
            {QStringLiteral("Or_Retur_An_Id"), FieldType::String, 10},
            {QStringLiteral("Or_ClickAndCollectOrderIds"), FieldType::Memo},
            {QStringLiteral("Or_EAN13"), FieldType::String, 20},
            {QStringLiteral("Or_Bb_Id"), FieldType::String, 2},
            {QStringLiteral("Or_Ku_Type"), FieldType::Integer},
            {QStringLiteral("Or_Se_Tax_Control_Code"), FieldType::String, 255},
            {QStringLiteral("Or_Se_Tax_Unit_Id"), FieldType::String, 255},
            {QStringLiteral("Or_FinalOrderNoAssigned"), FieldType::Boolean},
            {QStringLiteral("Or_CanCancelOrder"), FieldType::Boolean},
            {QStringLiteral("Or_Rekvisisjonsnavn"), FieldType::String, 255},
            {QStringLiteral("Or_Retur_Lumora_Or_Id"), FieldType::Integer},
            {QStringLiteral("Or_Ku_Adresse1"), FieldType::String, 50},
            {QStringLiteral("Or_Ku_Adresse2"), FieldType::String, 50},
            {QStringLiteral("Or_Ku_Po_Id"), FieldType::String, 15},
            {QStringLiteral("Or_Ku_Po_Navn"), FieldType::String, 50},
            {QStringLiteral("Or_Enkel_Paalogging"), FieldType::Boolean},
            {QStringLiteral("Kua_Id"), FieldType::String, 255},
            {QStringLiteral("Or_LevDato"), FieldType::DateTime},
            {QStringLiteral("Or_InternInfo"), FieldType::String, 2048},
            {QStringLiteral("VoyadoKundeNr"), FieldType::String, 50}};
}

// Lines taken back stay in this table beside their corrections, so the row count is not the number
// of lines still standing: three lines with one taken back make four rows.
QList<FieldDef> memOrdrelinjeFields()
{
    // The values are positional: name, type, size, a flag and a label. A field with a label must
    // spell out the two before it, as the 0 and false of Ol_Antall do. The flag is true for the
    // amounts Ol_Linjesum, Ol_PrisEksMva, Ol_LinjesumEksMva, Ol_Dekningsbidrag and
    // Ol_LinjeSumEksRabatt. Ol_Mvasats, Ol_Mvasats2 and Ol_Mvasats3 are separate rates, while
    // ReceiptLineFacts carries a single one.
    return {{QStringLiteral("Ol_Id"), FieldType::Integer},
            {QStringLiteral("Ol_Or_Id"), FieldType::Integer, 0, false, QStringLiteral("Ordrenummer")},
            {QStringLiteral("Ol_Va_Id"), FieldType::String, 20, false, QStringLiteral("Varenummer")},
            {QStringLiteral("Ol_Antall"), FieldType::Quantity, 0, false, QStringLiteral("Antall")},
            {QStringLiteral("Ol_Rabatt"), FieldType::Percent},
            {QStringLiteral("Ol_Salgspris"), FieldType::Money, 0, false, QStringLiteral("Pris")},
            {QStringLiteral("Ol_Navn"), FieldType::String, 50, false, QStringLiteral("Beskrivelse")},
            {QStringLiteral("Ol_Linjesum"), FieldType::Money, 0, true},
            {QStringLiteral("Ol_Deleted"), FieldType::Boolean},
            {QStringLiteral("Ol_Retur_Gr_Id"), FieldType::Integer},
            {QStringLiteral("Ol_SkrivByttekort"), FieldType::Boolean},
            {QStringLiteral("Ol_Mvasats"), FieldType::Percent},
            {QStringLiteral("Ol_ChangeProductDays"), FieldType::Integer},
            {QStringLiteral("Ol_VeilPris"), FieldType::Money},
            {QStringLiteral("Ol_Mersalg"), FieldType::Boolean},
            {QStringLiteral("Ol_Navn_Overstyrt"), FieldType::Boolean},
            {QStringLiteral("Ol_EkstraBongLinjer"), FieldType::Memo},
            {QStringLiteral("Ol_Utgangspris"), FieldType::Money},
            {QStringLiteral("Ol_Mvasats2"), FieldType::Percent},
            {QStringLiteral("Ol_Mvasats3"), FieldType::Percent},
            {QStringLiteral("Ol_TaMedHjemPris"), FieldType::Money},
            {QStringLiteral("Ol_Status"), FieldType::SmallInt},
            {QStringLiteral("Ol_ManuellRabatt"), FieldType::Percent},
            {QStringLiteral("Ol_PrintStatus"), FieldType::Integer},
            {QStringLiteral("Ol_ManuellPris"), FieldType::Boolean},
            {QStringLiteral("Ol_Kostpris"), FieldType::Money},
            {QStringLiteral("Ol_MaksRabatt"), FieldType::Percent},
            {QStringLiteral("Ol_PrisEksMva"), FieldType::Money, 0, true},
            {QStringLiteral("Ol_LinjesumEksMva"), FieldType::Money, 0, true},
            {QStringLiteral("Ol_Subtotal"), FieldType::Integer},
            {QStringLiteral("Ol_Rekl_Id"), FieldType::Integer},
            {QStringLiteral("Ol_Dekningsbidrag"), FieldType::Money, 0, true},
            {QStringLiteral("Ol_Lumora_Or_Id"), FieldType::Integer},
            {QStringLiteral("Ol_Lumora_Ku_Id"), FieldType::Integer},
            {QStringLiteral("Ol_Lumora_Deresref"), FieldType::String, 50},
            {QStringLiteral("Ol_Lumora_Ol_Id"), FieldType::Integer},
            {QStringLiteral("Ol_ZazudediID"), FieldType::Integer},
            {QStringLiteral("Ol_Retur_Bbi_TranId"), FieldType::String, 30},
            {QStringLiteral("Ol_Retur_Bbi_Auth"), FieldType::String, 30},
            {QStringLiteral("Ol_AnsattPris"), FieldType::Money},
            {QStringLiteral("Ol_ParentRecId"), FieldType::Integer},
            {QStringLiteral("Ol_Visningsvare"), FieldType::Boolean},
            {QStringLiteral("Ol_Korreksjon"), FieldType::Boolean},
            {QStringLiteral("Ol_GjeldendePris"), FieldType::Money},
            {QStringLiteral("Ol_Frakt"), FieldType::Boolean},
            {QStringLiteral("Ol_CustomerAgreementPrice"), FieldType::Money},
            {QStringLiteral("Ol_TwoForOneApplied"), FieldType::Boolean},
            {QStringLiteral("Ol_Vr_Id"), FieldType::String, 50, false, QStringLiteral("Varenummer alias")},
            {QStringLiteral("Ol_LinjeSumEksRabatt"), FieldType::Money, 0, true}};
}

// One row here is enough for ReceiptLock to refuse replacing an uncommitted receipt, whatever
// amount the row holds.
QList<FieldDef> memBetalingTransaksjonFields()
{
    // Kurs has to be read together with Vu_Enhet: with a unit of 100 and a rate of 150.00, 200.00
    // of the currency comes to 300.00 in local money. BBI_TRANID and BBI_AUTH are 30 characters
    // long, as are Ol_Retur_Bbi_TranId and Ol_Retur_Bbi_Auth on the line, so a change of length
    // concerns both tables. BBI_TIDSSTEMPEL is text, not a DateTime, and must be converted before
    // any date arithmetic.
    return {{QStringLiteral("Bt_Id"), FieldType::Integer},
            {QStringLiteral("Bf_Id"), FieldType::Integer},
            {QStringLiteral("Bf_Navn"), FieldType::String, 50},
            {QStringLiteral("Tidspunkt"), FieldType::DateTime},
            {QStringLiteral("Belop"), FieldType::Money},
            {QStringLiteral("ValutaBelop"), FieldType::Money, 0, true},
            {QStringLiteral("KvitteringTekst"), FieldType::String, 8192},
            {QStringLiteral("Autorisasjonsnummer"), FieldType::String, 255},
            {QStringLiteral("Kurs"), FieldType::Money},
            {QStringLiteral("Vu_Id"), FieldType::String, 3},
            {QStringLiteral("Vu_Enhet"), FieldType::Quantity},
            {QStringLiteral("GkTg_Id"), FieldType::String, 30},
            {QStringLiteral("GkTg_AvdNr"), FieldType::String, 20},
            {QStringLiteral("GkTg_Kassenr"), FieldType::String, 20},
            {QStringLiteral("GkTg_Belop"), FieldType::Money},
            {QStringLiteral("VippsReferanse"), FieldType::String, 512},
            {QStringLiteral("VippsOrdrenummer"), FieldType::String, 255},
            {QStringLiteral("VippsTelefonnummer"), FieldType::String, 30},
            {QStringLiteral("UtbetalingNavn"), FieldType::String, 25},
            {QStringLiteral("UtbetalingKonto"), FieldType::String, 11},
            {QStringLiteral("UtbetalingTelefon"), FieldType::String, 30},
            {QStringLiteral("UtbetalingEpost"), FieldType::String, 255},
            {QStringLiteral("UtbetalingAdresse"), FieldType::String, 255},
            {QStringLiteral("UtbetalingAdresse2"), FieldType::String, 255},
            {QStringLiteral("BBI_ID"), FieldType::Integer},
            {QStringLiteral("BBI_KO_ID"), FieldType::Integer},
            {QStringLiteral("BBI_KORTDATA"), FieldType::String, 25},
            {QStringLiteral("BBI_TIDSSTEMPEL"), FieldType::String, 14},
            {QStringLiteral("BBI_LOJALITETSINFO"), FieldType::String, 100},
            {QStringLiteral("BBI_AVSTEM_SESJONSNUMMER"), FieldType::String, 10},
            {QStringLiteral("PaymentItemID"), FieldType::Integer},
            {QStringLiteral("BBI_TRANID"), FieldType::String, 30},
            {QStringLiteral("BBI_AUTH"), FieldType::String, 30},
            {QStringLiteral("KasseSkuffKreves"), FieldType::Boolean},
            {QStringLiteral("Bf_Info1"), FieldType::String, 255},
            {QStringLiteral("BT_EKSTERNT_GAVEKORT_NR"), FieldType::String, 255},
            {QStringLiteral("KlarnaOrdrenummer"), FieldType::String, 255},
            {QStringLiteral("KlarnaTelefonnummer"), FieldType::String, 30},
            {QStringLiteral("SwishOrdrenummer"), FieldType::String, 255},
            {QStringLiteral("SwishBetalingsreferanse"), FieldType::String, 255},
            {QStringLiteral("SwishTelefonnummer"), FieldType::String, 30},
            {QStringLiteral("GkTg_IdIsKeyOnly"), FieldType::Boolean},
            {QStringLiteral("MeldingTilBruker"), FieldType::String, 255}};
}

QList<FieldDef> memOrdreGrunnFields()
{
    // Og_Or_Id is a receipt number of its own: AssignFinalOrderNo changes Or_Id in the header row
    // only and does not touch a number copied here.
    return {{QStringLiteral("Og_Gr_Id"), FieldType::Integer},
            {QStringLiteral("Og_Or_Id"), FieldType::Integer},
            {QStringLiteral("Og_Gt_Id"), FieldType::Integer}};
}

// Keyed by line through Olg_Ol_Id, so a reason for one line stays apart from the reason for the
// whole receipt. The columns mirror memOrdreGrunn but carry another prefix, so the field names of
// one table do not work on the other.
QList<FieldDef> memOrdrelinjeGrunnFields()
{
    return {{QStringLiteral("Olg_Gr_Id"), FieldType::Integer},
            {QStringLiteral("Olg_Ol_Id"), FieldType::Integer},
            {QStringLiteral("Olg_Gt_Id"), FieldType::Integer}};
}

QList<FieldDef> memMomsFields()
{
    // The rate is a Percent like Ol_Mvasats, the two others are Money. ReceiptLineSums offers its
    // bases in the same shape, a rate with an amount: lines of 100 at 25 %, 50 at 15 % and 40 at
    // 25 % give 140 for 25 % and 50 for 15 %, in that order. Those bases add up linjesum, not
    // linjesumEksMva.
    return {{QStringLiteral("Sats"), FieldType::Percent},
            {QStringLiteral("Grunnlag"), FieldType::Money},
            {QStringLiteral("Belop"), FieldType::Money}};
}

QList<FieldDef> memInfoEksternFields()
{
    // Ol_RecId is not among the fields declared for memOrdrelinje, which has Ol_Id and
    // Ol_ParentRecId, so it must not be taken for Ol_Id.
    return {{QStringLiteral("Ol_RecId"), FieldType::Integer},
            {QStringLiteral("Va_InfoEkstern"), FieldType::String, 1024},
            {QStringLiteral("PrintIt"), FieldType::Boolean}};
}

QList<FieldDef> memKupongFields()
{
    // Id is text of up to 64 characters, not a number like most ids here, and KupongId in
    // memKupongGruppe has the same length; the two must change together. Pr_Antall and
    // Pr_OpprAntall are both Quantity, so they compare without conversion. Kup_Ra_Id matches
    // Or_Ra_Id in type and length.
    return {{QStringLiteral("Id"), FieldType::String, 64},
            {QStringLiteral("Pr_Id"), FieldType::Integer},
            {QStringLiteral("Aktivert"), FieldType::Boolean},
            {QStringLiteral("Pr_Antall"), FieldType::Quantity},
            {QStringLiteral("Pr_Type"), FieldType::Integer},
            {QStringLiteral("Pr_OpprAntall"), FieldType::Quantity},
            {QStringLiteral("Navn"), FieldType::String, 50},
            {QStringLiteral("Beskrivelse"), FieldType::String, 100},
            {QStringLiteral("Kup_Ra_Id"), FieldType::String, 20}};
}

// Ties coupons to lines by a pair of ids, so one coupon can stand against several lines and one
// line against several coupons. Redeemed belongs to the pair, while Aktivert in memKupong belongs
// to the coupon.
QList<FieldDef> memKupongGruppeFields()
{
    return {{QStringLiteral("Ol_Id"), FieldType::Integer},
            {QStringLiteral("KupongId"), FieldType::String, 64},
            {QStringLiteral("Redeemed"), FieldType::Boolean}};
}

QList<FieldDef> memLeveringFields()
{
    // The address fields are wider than those of the header: an address of 80 characters fits
    // Adresse1 here but exceeds the 50 of Or_LevAdresse1. Postnr likewise has 15 characters
    // against 10 in Or_LevPo_Id. Code that copies from here to the header has to allow for that.
    // TilKvittering is a Memo and so is declared without a length.
    return {{QStringLiteral("Navn"), FieldType::String, 100},
            {QStringLiteral("Adresse1"), FieldType::String, 100},
            {QStringLiteral("Adresse2"), FieldType::String, 100},
            {QStringLiteral("Postnr"), FieldType::String, 15},
            {QStringLiteral("Poststed"), FieldType::String, 50},
            {QStringLiteral("Leveringsmaate"), FieldType::Integer},
            {QStringLiteral("UtleveringsstedId"), FieldType::String, 30},
            {QStringLiteral("Lb_Id"), FieldType::String, 2},
            {QStringLiteral("TilKvittering"), FieldType::Memo},
            {QStringLiteral("UtleveringsstedNavn"), FieldType::String, 100},
            {QStringLiteral("La_Id"), FieldType::String, 5}};
}

QList<FieldDef> memSignaturFields()
{
    // The row holds ids only and no field for the signature itself. BT_ID is written in capitals
    // here, unlike Bt_Id in memBetalingTransaksjon, so use each name as its own table spells it.
    return {{QStringLiteral("BT_ID"), FieldType::Integer},
            {QStringLiteral("SI_ID"), FieldType::Integer},
            {QStringLiteral("SIT_ID"), FieldType::Integer}};
}

QList<FieldDef> memOpprinneligbetalingFields()
{
    // Referanse is as long as the longest payment reference in memBetalingTransaksjon, the 512 of
    // VippsReferanse, and so also has room for the 255 of SwishBetalingsreferanse or
    // KlarnaOrdrenummer. IsKlarna and IsSwish are separate flags, and nothing in the table keeps
    // both from being set.
    return {{QStringLiteral("Belop"), FieldType::Money},
            {QStringLiteral("Bf_Id"), FieldType::Integer},
            {QStringLiteral("Referanse"), FieldType::String, 512},
            {QStringLiteral("IsKlarna"), FieldType::Boolean},
            {QStringLiteral("Base_Bf_Id"), FieldType::Integer},
            {QStringLiteral("IsSwish"), FieldType::Boolean}};
}

QList<FieldDef> memSesjonFields()
{
    // This value is kept in a table like the rest, so resetAll clears it along with the receipt
    // and it does not carry over to the next one.
    return {{QStringLiteral("SubTotalIndex"), FieldType::Integer}};
}

} // namespace

// Members are built in the order the class declares them, whatever the order of this list. That
// does no harm, as each initializer uses only its own name and field list and none reads another
// table. A new table needs a member, an initializer here and an entry in all().
ReceiptTables::ReceiptTables()
    : memOrdre(QStringLiteral("memOrdre"), memOrdreFields())
    , memOrdrelinje(QStringLiteral("memOrdrelinje"), memOrdrelinjeFields())
    , memOrdreGrunn(QStringLiteral("memOrdreGrunn"), memOrdreGrunnFields())
    , memOrdrelinjeGrunn(QStringLiteral("memOrdrelinjeGrunn"), memOrdrelinjeGrunnFields())
    , memMoms(QStringLiteral("memMoms"), memMomsFields())
    , memInfoEkstern(QStringLiteral("memInfoEkstern"), memInfoEksternFields())
    , memKupong(QStringLiteral("memKupong"), memKupongFields())
    , memKupongGruppe(QStringLiteral("memKupongGruppe"), memKupongGruppeFields())
    , memLevering(QStringLiteral("memLevering"), memLeveringFields())
    , memBetalingTransaksjon(QStringLiteral("memBetalingTransaksjon"), memBetalingTransaksjonFields())
    , memSignatur(QStringLiteral("memSignatur"), memSignaturFields())
    , memOpprinneligbetaling(QStringLiteral("memOpprinneligbetaling"), memOpprinneligbetalingFields())
    , memSesjon(QStringLiteral("memSesjon"), memSesjonFields())
{
    // Opening waits for the constructor body, where every table in the list is already built. It
    // happens once, since resetAll empties the tables but does not close them.
    for (db::MemTable* table : all())
        table->open();
}

// The pointers lead to members of this object: they are valid only as long as it lives, and they
// belong to it, so callers must not delete them.
std::array<db::MemTable*, 13> ReceiptTables::all()
{
    // The count in the return type has to follow this list. A fourteenth entry with the count left
    // at 13 does not compile, but a count of 14 with 13 entries does, and the last pointer is then
    // null when the loops in the constructor and resetAll use it.
    return {&memOrdre,    &memOrdrelinje,          &memOrdreGrunn, &memOrdrelinjeGrunn,
            &memMoms,     &memInfoEkstern,         &memKupong,     &memKupongGruppe,
            &memLevering, &memBetalingTransaksjon, &memSignatur,   &memOpprinneligbetaling,
            &memSesjon};
}

// Checks nothing itself, neither payments nor a number already taken, so a caller asks
// ReceiptLock::CheckCanReplace first, while the header row it reads is still there.
void ReceiptTables::resetAll()
{
    // Header, lines and payments go together, so no row is left pointing to a receipt that is
    // gone. A ReceiptLineFactsCache over the lines needs no separate reset: after three lines are
    // emptied, its next sums() finds no rows and takes the three old entries out of its totals.
    for (db::MemTable* table : all())
        table->emptyTable();
}
