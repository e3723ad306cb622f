/*
 * Lets SQL written for a server procedure run on SQLite by mapping a C++ callback to a read-only
 * virtual table. registerOn() ties an object to a connection; SQLite then calls connect() for the
 * column layout, bestIndex() to see that the arguments are given, and open() and filter() to run
 * the body. The body's rows are all held in the cursor, and next(), eof() and column() walk
 * through them. The callbacks are static and get back to the object through the pointer stored in
 * Table, so the object must outlive the connections it is registered on.
 */
#pragma once

#include <exception>
#include <functional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>

// A back-office procedure that answers rows, standing in on SQLite as a table-valued module: "SELECT * FROM
// Name(?, ?)" passes the arguments as hidden columns and gets the rows the body gives. The body may run on
// any thread that opened a connection, and raises the procedure's error by throwing it.
class SqliteProcedure
{
public:
    using Body = std::function<QList<QVariantList>(sqlite3* db, const QVariantList& arguments)>;

    SqliteProcedure(QString name, int arguments, QStringList results, Body body)
        : name_(std::move(name))
        , arguments_(arguments)
        , results_(std::move(results))
        , body_(std::move(body))
        , schema_(schema())
    {}
    // SQLite keeps the address of the registered object, so a copy would not be the one the
    // connection calls.
    SqliteProcedure(const SqliteProcedure&) = delete;
    SqliteProcedure& operator=(const SqliteProcedure&) = delete;

    // Passes this as the module's client data, with no destructor: the connection does not own the
    // object. The const_cast only fits the C signature, since connect() casts it back to const. It
    // must be called once for each connection that is to know the name.
    void registerOn(sqlite3* db) const
    {
        sqlite3_create_module_v2(db, name_.toUtf8().constData(), &module, const_cast<SqliteProcedure*>(this),
                                 nullptr);
    }

    static QVariant valueOf(sqlite3_value* value)
    {
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        case SQLITE_NULL:
            return {};
        // Text ends here, and so does a blob, which is read as UTF-8 text.
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
        }
    }

private:
    // base must stay the first member: SQLite sees only a pointer to it, and the callbacks cast
    // that pointer back to Table.
    struct Table
    {
        sqlite3_vtab base{};
        const SqliteProcedure* procedure = nullptr;
        sqlite3* db = nullptr;
    };
    // The state of one scan. As in Table, base comes first for the casts; the arguments are kept
    // because column() can be asked for the hidden columns too.
    struct Cursor
    {
        sqlite3_vtab_cursor base{};
        QVariantList arguments;
        QList<QVariantList> rows;
        int row = 0;
    };

    // Puts the result columns first and the arguments after them, an order bestIndex() and
    // column() count on. Results Id and Name with two arguments give "CREATE TABLE x(Id, Name,
    // argument0 HIDDEN, argument1 HIDDEN)". SQLite leaves HIDDEN columns out of "SELECT *" and
    // binds the values in the parentheses to them in order.
    QByteArray schema() const
    {
        QStringList columns = results_;
        for (int i = 0; i < arguments_; ++i)
            columns.append(QStringLiteral("argument%1 HIDDEN").arg(i));
        return QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(QStringLiteral(", "))).toUtf8();
    }

    static int connect(sqlite3* db, void* self, int, const char* const*, sqlite3_vtab** table, char**)
    {
        const auto* procedure = static_cast<const SqliteProcedure*>(self);
        const int declared = sqlite3_declare_vtab(db, procedure->schema_.constData());
        if (declared != SQLITE_OK)
            return declared;
        auto* made = new Table;
        made->procedure = procedure;
        made->db = db;
        *table = &made->base;
        return SQLITE_OK;
    }
    static int disconnect(sqlite3_vtab* table)
    {
        delete reinterpret_cast<Table*>(table);
        return SQLITE_OK;
    }
    // Tells SQLite which constraints filter() needs as values. Name(?, ?) reaches here as equality
    // constraints on the hidden columns; other constraints are passed over, and SQLite checks
    // those on the rows itself.
    static int bestIndex(sqlite3_vtab* table, sqlite3_index_info* info)
    {
        const auto* procedure = reinterpret_cast<Table*>(table)->procedure;
        const int first = int(procedure->results_.size());
        int given = 0;
        for (int i = 0; i < info->nConstraint; ++i) {
            const auto& constraint = info->aConstraint[i];
            if (constraint.iColumn < first || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
                continue;
            // The value is not available in this join order; SQLITE_CONSTRAINT makes the planner
            // try another one instead of running the body without the argument.
            if (!constraint.usable)
                return SQLITE_CONSTRAINT;
            // argvIndex counts from 1 and sets the place in filter()'s values: with two result
            // columns, hidden column 3 gives 3 - 2 + 1 = 2, the second argument.
            info->aConstraintUsage[i].argvIndex = constraint.iColumn - first + 1;
            // Spares SQLite from comparing the hidden column with the argument again on each row.
            info->aConstraintUsage[i].omit = 1;
            ++given;
        }
        // With two arguments declared and one given the count is 1, and the query is refused.
        return given == procedure->arguments_ ? SQLITE_OK : SQLITE_CONSTRAINT;
    }
    static int open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
    {
        *cursor = &(new Cursor)->base;
        return SQLITE_OK;
    }
    static int close(sqlite3_vtab_cursor* cursor)
    {
        delete reinterpret_cast<Cursor*>(cursor);
        return SQLITE_OK;
    }
    // Starts a scan by running the body and keeping its rows. SQLite may call it again on the same
    // cursor, for instance for each outer row of a join, so the old arguments and position are
    // reset first.
    static int filter(sqlite3_vtab_cursor* base, int, const char*, int count, sqlite3_value** values)
    {
        auto* cursor = reinterpret_cast<Cursor*>(base);
        const auto* table = reinterpret_cast<Table*>(base->pVtab);
        cursor->arguments.clear();
        for (int i = 0; i < count; ++i)
            cursor->arguments.append(valueOf(values[i]));
        cursor->row = 0;
        // An exception must not pass through SQLite's C code, so it becomes an error code and
        // message here. Only types derived from std::exception are caught, so a body must throw
        // one of those.
        try {
            cursor->rows = table->procedure->body_(table->db, cursor->arguments);
        } catch (const std::exception& error) {
            // The procedure's own error, as the server raises it.
            sqlite3_free(base->pVtab->zErrMsg);
            // SQLite frees zErrMsg with sqlite3_free, so the text must come from its own
            // allocator. The "%s" keeps percent signs in the message from being read as formats.
            base->pVtab->zErrMsg = sqlite3_mprintf("%s", error.what());
            cursor->rows.clear();
            return SQLITE_ERROR;
        }
        return SQLITE_OK;
    }
    static int next(sqlite3_vtab_cursor* base)
    {
        ++reinterpret_cast<Cursor*>(base)->row;
        return SQLITE_OK;
    }
    static int eof(sqlite3_vtab_cursor* base)
    {
        const auto* cursor = reinterpret_cast<Cursor*>(base);
        return cursor->row >= cursor->rows.size();
    }
    static int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index)
    {
        const auto* cursor = reinterpret_cast<Cursor*>(base);
        const QVariantList& row = cursor->rows.at(cursor->row);
        const int results = int(reinterpret_cast<Table*>(base->pVtab)->procedure->results_.size());
        // Indexes past the results are the hidden columns: with two results, index 3 is argument
        // 1. value() gives a null for a row shorter than the declared columns, where at() would
        // assert.
        const QVariant value = index < results ? row.value(index) : cursor->arguments.value(index - results);
        if (value.isNull())
            sqlite3_result_null(context);
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            sqlite3_result_int64(context, value.toLongLong());
        else if (value.typeId() == QMetaType::Double)
            sqlite3_result_double(context, value.toDouble());
        else {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as text is gone at the end of this
            // block.
            sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        return SQLITE_OK;
    }
    static int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* id)
    {
        *id = reinterpret_cast<Cursor*>(base)->row;
        return SQLITE_OK;
    }

    // The second entry, xCreate, is null, which lets the table be queried by its module name with
    // no CREATE VIRTUAL TABLE. The entry after rowid is xUpdate; null there makes the table
    // read-only.
    static constexpr sqlite3_module module = {0,       nullptr, &connect, &bestIndex, &disconnect, nullptr,
                                              &open,   &close,  &filter,  &next,      &eof,        &column,
                                              &rowid,  nullptr, nullptr,  nullptr,    nullptr,     nullptr,
                                              nullptr, nullptr, nullptr,  nullptr,    nullptr,     nullptr};

    const QString name_;
    const int arguments_;
    const QStringList results_;
    const Body body_;
    // Must stay below results_ and arguments_: members are initialised in the order declared, and
    // schema() reads both. connect() uses its bytes for as long as the object lives.
    const QByteArray schema_;
};
