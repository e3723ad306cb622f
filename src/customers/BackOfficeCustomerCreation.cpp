/*
 * Creates a customer in the back-office database, and looks up or stores postcode places there.
 * Create() asks hasProcedure() on every call and uses the database's procedure when it is found,
 * else a transaction of separate statements; both paths return the new customer's number and raise
 * an Exception on refusal. The connection is held by reference and must outlive this object. The
 * department, trimmed once in the constructor, selects the shop in both paths and in PlaceOf().
 */
#include "customers/BackOfficeCustomerCreation.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"

BackOfficeCustomerCreation::BackOfficeCustomerCreation(db::Connection& backOffice, QString department,
                                                       std::function<void(const QString& line)> textLog)
    : backOffice_(backOffice)
    , department_(department.trimmed())
    , textLog_(std::move(textLog))
{}

QString BackOfficeCustomerCreation::notes() const
{
    return QStringLiteral("Opprettet i LumoraPOS av avdeling %1").arg(department_);
}

// A failed lookup counts as no procedure: the error goes to the text log, if one was given, and
// Create() carries on with the batch.
bool BackOfficeCustomerCreation::hasProcedure()
{
    try {
        return !backOffice_
                    .query(backOffice_.dialect().routineExistsQuery(),
                           {QStringLiteral("LumoraPOSKundeOpprett")})
                    .isEmpty();
    } catch (const std::exception& e) {
        if (textLog_)
            textLog_(QStringLiteral("Klarer ikke å opprette kunde i Lumora med SP (%1)")
                         .arg(QString::fromUtf8(e.what())));
        return false;
    }
}

int BackOfficeCustomerCreation::Create(const NewCustomerFields& fields)
{
    return hasProcedure() ? createWithProcedure(fields) : createWithBatch(fields);
}

int BackOfficeCustomerCreation::createWithProcedure(const NewCustomerFields& f)
{
    const QString phone = f.Phone.trimmed();
    // The arguments go by position. The one phone number fills two of them, just as the batch
    // writes it to both ku_telefon and ku_mobil.
    const db::Rows answer = backOffice_.query(
        QStringLiteral("SELECT * FROM LumoraPOSKundeOpprett(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {department_, f.Name.trimmed(), f.Address1.trimmed(), f.Address2.trimmed(), f.PostCode.trimmed(),
         f.City.trimmed(), phone, phone, f.Email.trimmed().toLower(), notes()});
    if (answer.first(QStringLiteral("LumoraReturnCode")).toInt() != 0)
        throw Exception(QStringLiteral("Klarte ikke å opprette kunde (%1)")
                            .arg(answer.first(QStringLiteral("ErrorMessage")).toString()));
    return answer.first(QStringLiteral("CustomerID")).toInt();
}

int BackOfficeCustomerCreation::createWithBatch(const NewCustomerFields& f)
{
    const QString phone = f.Phone.trimmed();
    try {
        // The number, the customer row and both updates belong together: a throw below leaves
        // before commit() is reached.
        db::Transaction batch(backOffice_);
        const int id =
            backOffice_.query(QStringLiteral("SELECT GetspId(?) AS Ku_Id"), {QStringLiteral("KU_ID_TYPE_1")})
                .first(QStringLiteral("Ku_Id"))
                .toInt();
        const db::Rows owner = backOffice_.query(
            QStringLiteral(
                "SELECT ik_ku_id, ik_kassepris_pi_id FROM internkunde WHERE ik_avdelingsnummer = ?"),
            {department_});
        if (owner.isEmpty())
            throw Exception(
                QStringLiteral("Klarte ikke å opprette ny kunde (avdeling %1 finnes ikke i Lumora).")
                    .arg(department_));
        const QVariant ownerId = owner.first(QStringLiteral("ik_ku_id"));
        // The new row starts from the owner's: ku_bb_id, ku_lb_id, ku_pro_id, ku_la_id and
        // ku_inp_id are copied, the rest are bound values or constants. The bound values must keep
        // the order of the question marks, with the owner's number last for the WHERE.
        const int inserted = backOffice_.exec(
            QStringLiteral(
                "INSERT INTO kunde (ku_id, ku_bb_id, ku_lb_id, ku_pro_id, ku_la_id, ku_inp_id, ku_pi_id, "
                "ku_po_id, ku_an_id, ku_navn, ku_adresse1, ku_adresse2, ku_type, ku_divinfo, "
                "ku_overtilregnskap, ku_sperret, ku_mvaberegnes, ku_renteberegnes, ku_purres, "
                "ku_telefon, ku_epost, ku_mobil) "
                "SELECT CAST(? AS integer), ku_bb_id, ku_lb_id, ku_pro_id, ku_la_id, ku_inp_id, "
                "CAST(? AS integer), ?, 'POS', ?, ?, ?, 1, ?, "
                "1, 0, 1, 1, 1, ?, ?, ? FROM kunde WHERE ku_id = ?"),
            {id, owner.first(QStringLiteral("ik_kassepris_pi_id")), f.PostCode.trimmed(), f.Name.trimmed(),
             f.Address1.trimmed(), f.Address2.trimmed(), notes(), phone, f.Email.trimmed().toLower(), phone,
             ownerId});
        // Nothing is inserted when the owner's number has no kunde row, so that case gets the same
        // message as an unknown department.
        if (inserted != 1)
            throw Exception(
                QStringLiteral("Klarte ikke å opprette ny kunde (avdeling %1 finnes ikke i Lumora).")
                    .arg(department_));
        // This update and the next find their rows by the new number, so they have to follow the
        // insert.
        backOffice_.exec(QStringLiteral("UPDATE firmakunde SET fk_kredittgrense = 0 WHERE fk_ku_id = ?"),
                         {id});
        backOffice_.exec(QStringLiteral("UPDATE vKundeEier SET Krl_Til_Ku_Id = ? WHERE Krl_Fra_Ku_Id = ?"),
                         {ownerId, id});
        batch.commit();
        return id;
    } catch (const db::DatabaseError& e) {
        throw Exception(QStringLiteral("Klarte ikke å opprette ny kunde (%1).").arg(e.databaseText()));
    }
}

// A country other than that of the shop's owner customer gives an empty answer even when poststed
// has the postcode, because the subquery admits the owner's country alone.
QString BackOfficeCustomerCreation::PlaceOf(const QString& postCode, const QString& country)
{
    if (postCode.trimmed().isEmpty())
        return {};
    return backOffice_
        .query(
            QStringLiteral("SELECT p.po_navn FROM poststed p WHERE p.po_id = ? AND p.po_la_id = ? AND "
                           "p.po_la_id IN (SELECT k.ku_la_id FROM kunde k JOIN internkunde i ON i.ik_ku_id = "
                           "k.ku_id WHERE i.ik_avdelingsnummer = ?)"),
            {postCode.trimmed(), country, department_})
        .first(QStringLiteral("po_navn"))
        .toString()
        .trimmed();
}

// Check and insert are one statement: for a postcode and country already stored it inserts 0 rows,
// the result is false and the stored place name stays as it is.
bool BackOfficeCustomerCreation::StorePlace(const QString& postCode, const QString& country,
                                            const QString& place)
{
    db::Transaction batch(backOffice_);
    const int stored = backOffice_.exec(
        QStringLiteral("INSERT INTO poststed (po_id, po_la_id, po_navn) SELECT ?, ?, ? WHERE NOT EXISTS "
                       "(SELECT 1 FROM poststed WHERE po_id = ? AND po_la_id = ?)"),
        {postCode, country, place, postCode, country});
    batch.commit();
    return stored > 0;
}
