/*
 * Turns a goods receipt into an ordered list of SQL commands and runs them on one back-office
 * session. ReferenceOf and LineRows prepare the values, Commands builds the SQL without touching a
 * connection, and Book sends it command by command. What passes between the commands lives in the
 * session's temporary tables, so BackOrders belongs on the same connection afterwards.
 */
#include "stock/receipt/GoodsReceiptBooking.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "stock/receipt/GoodsReceiptKinds.h"
#include "stock/receipt/GoodsReceiptTables.h"

namespace {

// Must match lineTableColumns, the rows from LineRows and the question marks in Commands, because
// it decides how many rows fit under the parameter limit.
const int lineColumns = 7;

// Shared by the line table and its backup, so both get the same layout. LineRows must keep this
// column order, since the insert names no columns.
QString lineTableColumns(const db::SqlDialect& dialect)
{
    return QStringLiteral("(VML_ID INT, VML_VM_ID INT, VML_VA_ID VARCHAR(20), VML_ANTALL %1, VML_PRIS %1, "
                          "VML_PAKKSEDDEL_ANTALL %1, VML_TERMINAL_VA_ID VARCHAR(20))")
        .arg(dialect.floatType());
}

// Dropping first lets a second booking on the same session start with empty tables instead of
// failing on existing ones. The quotes are needed because the names begin with #.
QString recreated(const QString& table, const QString& columns)
{
    return QStringLiteral("DROP TABLE IF EXISTS \"%1\";\nCREATE TEMP TABLE \"%1\" %2;\n").arg(table, columns);
}

} // namespace

// Compares the trimmed text exactly, case included. A kind or a new order gives a text and a null
// order id; a number gives an empty text and the id, so " 10452 " becomes an empty text and 10452.
// An empty reference is no number either and raises.
GoodsReceiptBooking::BookedReference
GoodsReceiptBooking::ReferenceOf(const QString& reference,
                                 const std::function<QString()>& askNewOrderReference)
{
    const QString held = reference.trimmed();
    if (held == GoodsReceiptKinds::DestroyedProduct())
        return {QStringLiteral("KV"), QVariant()};
    if (held == GoodsReceiptKinds::InternalConsume())
        return {QStringLiteral("IF"), QVariant()};
    if (held == GoodsReceiptKinds::TakenBack())
        return {QStringLiteral("TII"), QVariant()};
    if (held == GoodsReceiptKinds::NewOrder())
        return {askNewOrderReference ? askNewOrderReference().trimmed() : QString(), QVariant()};
    bool number = false;
    const qint64 orderId = held.toLongLong(&number);
    if (!number)
        throw Exception(QStringLiteral("Referansen %1 er ikke et ordrenummer").arg(held));
    return {QString(), orderId};
}

QList<QVariantList> GoodsReceiptBooking::LineRows(const GoodsReceiptTables& tables)
{
    const db::MemTable& lines = tables.memVareMottakLinje;
    const qint64 vmId = tables.memVaremottak.asInteger(QStringLiteral("VM_ID"));
    QList<QVariantList> rows;
    for (int row = 0; row < lines.recordCount(); ++row) {
        // A null price is sent as zero further down, whereas a missing scanned number stays null.
        const QVariant price = lines.valueAt(row, lines.fieldIndex(QStringLiteral("VML_PRIS")));
        // Cut to the 20 characters the column holds.
        const QString scanned = lines.valueAt(row, lines.fieldIndex(QStringLiteral("VML_TERMINAL_VA_ID")))
                                    .toString()
                                    .left(20)
                                    .trimmed();
        rows.append({lines.valueAt(row, lines.fieldIndex(QStringLiteral("VML_ID"))), vmId,
                     tables.Va_IdAt(row), tables.ReceivedAt(row).toSqlValue(),
                     (price.isNull() ? Quantity() : price.value<Quantity>()).toSqlValue(),
                     tables.PackingSlipAt(row).toSqlValue(),
                     scanned.isEmpty() ? QVariant() : QVariant(scanned)});
    }
    return rows;
}

QList<GoodsReceiptBooking::Command> GoodsReceiptBooking::Commands(const Header& h,
                                                                  const QList<QVariantList>& lines,
                                                                  const db::SqlDialect& dialect)
{
    QList<Command> commands;
    commands.append(
        {recreated(QStringLiteral("#VAREMOTTAK"),
                   QStringLiteral("(VM_ID INT, VM_AVDELINGSNUMMER VARCHAR(10), VM_KASSENR VARCHAR(10), "
                                  "VM_IKA_ID CHAR(10), VM_AN_ID CHAR(3), VM_TIDSPUNKT %1, VM_OR_ID int, "
                                  "VM_REFERANSE VARCHAR(30), VM_STATUS INT, VM_UPDATE_LUMORAORDER %2, "
                                  "VM_SETT_EFFEKTUERT %2)")
                       .arg(dialect.dateTimeType(), dialect.bitType())) +
             recreated(QStringLiteral("#VAREMOTTAKLINJE"), lineTableColumns(dialect)) +
             recreated(QStringLiteral("#VAREMOTTAKLINJE_BACKUP"), lineTableColumns(dialect)),
         {}});
    // Values go by position, so their order must follow the table created above. The date is sent
    // as the start of its day and the flags as 1 or 0.
    commands.append({QStringLiteral("INSERT INTO \"#VAREMOTTAK\" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {h.VM_ID, h.VM_AVDELINGSNUMMER, h.VM_KASSENR, h.VM_IKA_ID, h.VM_AN_ID,
                      db::SqlDialect::dateTimeText(h.VM_TIDSPUNKT.startOfDay()), h.VM_OR_ID, h.VM_REFERANSE,
                      h.VM_STATUS, h.VM_UPDATE_LUMORAORDER ? 1 : 0, h.VM_SETT_EFFEKTUERT ? 1 : 0}});
    commands.append(
        {recreated(QStringLiteral("#RESTORDRESTATUS"),
                   QStringLiteral("(OR_ID INT, KU_ID INT, KU_NAVN VARCHAR(50), OL_VA_ID VARCHAR(20), "
                                  "VA_NAVN VARCHAR(50), OL_BESTILT %1, OL_LEVERT %1)")
                       .arg(dialect.floatType())) +
             recreated(QStringLiteral("#RESTORDRESTATUSHODE"), QStringLiteral("(IK_KU_ID INT)")),
         {}});
    // 2100 parameters over 7 columns give 300 rows a command, so 650 lines go as 300, 300 and 50.
    // With no lines the loop adds nothing and the procedure call still follows.
    const int rowsPerCommand = MaxParameters / lineColumns;
    for (qsizetype first = 0; first < lines.size(); first += rowsPerCommand) {
        const qsizetype count = qMin<qsizetype>(rowsPerCommand, lines.size() - first);
        QStringList values;
        QVariantList params;
        for (qsizetype row = first; row < first + count; ++row) {
            values.append(QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"));
            params.append(lines.at(row));
        }
        commands.append(
            {QStringLiteral("INSERT INTO \"#VAREMOTTAKLINJE\" VALUES ") + values.join(QStringLiteral(", ")),
             params});
    }
    commands.append({QStringLiteral("SELECT LumoraPOSVaremottak()"), {}});
    return commands;
}

// The form of each command picks the call: a SELECT goes through query, a text without parameters
// is a batch of several statements, and the rest are inserts with values. A command added to
// Commands must fit one of these.
void GoodsReceiptBooking::Book(db::Connection& backOffice, const Header& header,
                               const QList<QVariantList>& lines)
{
    const QList<Command> commands = Commands(header, lines, backOffice.dialect());
    for (const Command& command : commands) {
        if (command.sql.startsWith(QLatin1String("SELECT")))
            backOffice.query(command.sql);
        else if (command.params.isEmpty())
            backOffice.execBatch(command.sql);
        else
            backOffice.exec(command.sql, command.params);
    }
}

// Call this after Book and before the connection closes, as temporary tables end with their
// session.
db::Rows GoodsReceiptBooking::BackOrders(db::Connection& backOffice)
{
    return backOffice.query(QStringLiteral("SELECT * FROM LumoraPOSRestordreStatus()"));
}
