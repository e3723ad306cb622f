#pragma once

#include "frame/CaseInsensitiveName.h"
#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVarLengthArray>
#include <QVector>
#include <span>
#include <utility>

namespace db {

// What a field of an in-memory table holds. Amounts, quantities and percentages keep their own exact types.
enum class FieldType
{
    Integer,
    SmallInt,
    Boolean,
    String, // cut to its size on assignment
    Memo,
    DateTime,
    Money,
    Quantity,
    Percent
};

struct FieldDef
{
    FieldDef(QString fieldName, FieldType fieldType, int fieldSize = 0, bool isCalculated = false,
             QString caption = {})
        : name(std::move(fieldName))
        , type(fieldType)
        , size(fieldSize)
        , calculated(isCalculated)
        , label(std::move(caption))
    {}

    QString name;
    FieldType type = FieldType::Integer;
    int size = 0;            // characters of a String field
    bool calculated = false; // computed by the table's calculation event, never stored
    QString label;           // the grid's column caption; the name when empty
};

// Told about changes of an in-memory table, except while its controls are disabled; when the last disable
// is lifted it hears what changed meanwhile, in as few calls as tell it.
class MemTableObserver
{
public:
    virtual ~MemTableObserver() = default;
    // Rows went or were reordered or replaced: everything must be read again.
    virtual void tableChanged() = 0;
    // Rows first to last came at the end; the rows before them stayed where they were.
    virtual void rowsAppended(int first, int last) = 0;
    // The values of rows first to last may have changed.
    virtual void rowsChanged(int first, int last) = 0;
    // The cursor moved or the state changed.
    virtual void currentChanged() = 0;
};

// An in-memory data set: typed fields, one cursor, the edit states with their events, and an image of the
// whole table for parking. Every row carries a RecId of its own that never repeats within the table.
// Moving the cursor or appending while a row is being edited stores that row first, as a data-aware grid
// expects.
class MemTable
{
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };
    using Event = std::function<void(MemTable&)>;
    using Bookmark = int; // the RecId of the row

    MemTable(QString name, QList<FieldDef> fields);
    MemTable(const MemTable&) = delete;
    MemTable& operator=(const MemTable&) = delete;

    const QString& name() const { return name_; }
    int fieldCount() const { return int(fields_.size()); }
    const FieldDef& field(int index) const { return fields_.at(index); }
    // -1 for a name the table does not have; names compare in any case.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // As fieldIndex, raising for a name the table does not have.
    int requireField(const QString& fieldName) const;

    // ---- life ----
    void open();
    void close(); // drops every row; the RecIds start again at 1
    void emptyTable() { close(), open(); }
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool editing() const { return state_ == State::Edit || state_ == State::Insert; }

    // ---- cursor ----
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int recNo() const { return current_; } // 0-based; -1 on an empty table
    void setRecNo(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Moves to the first row whose field equals the value; false (cursor unchanged) when none does.
    bool locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    // Raises when the row is gone.
    void gotoBookmark(Bookmark bookmark);
    int recId() const;
    int recIdAt(int row) const { return rows_.at(row).recId; }
    // Changes whenever a value of the row changes and is never given to another state of any row of the
    // table, so a reader can keep what it worked out from the row until it changes.
    quint64 revisionAt(int row) const { return rows_.at(row).revision; }
    // Where a reader stands in the table's record of changed rows.
    struct ChangeMark
    {
        quint64 epoch = 0;
        qsizetype position = 0;
    };
    ChangeMark changeMark() const;
    // The rows appended or changed since the mark, in the order they changed and possibly more than once,
    // valid until the table next changes; rows from recordCount() on went. None when the table cannot tell
    // (rows moved or were replaced since): then any row may have changed.
    std::optional<std::span<const int>> rowsChangedSince(ChangeMark mark) const;

    // ---- editing ----
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    // ---- values of the current row ----
    QVariant value(const QString& fieldName) const;
    QVariant value(int fieldIndex) const;
    QVariant valueAt(int row, int fieldIndex) const;
    void setValue(const QString& fieldName, const QVariant& value);
    void setValue(int fieldIndex, const QVariant& value);
    void setNull(const QString& fieldName) { setValue(fieldName, QVariant()); }
    // Only inside the calculation event.
    void setCalcValue(const QString& fieldName, const QVariant& value);
    void setCalcValue(int fieldIndex, const QVariant& value);

    bool isNull(const QString& fieldName) const { return value(fieldName).isNull(); }
    QString asString(const QString& fieldName) const;
    qint64 asInteger(const QString& fieldName) const;
    bool asBoolean(const QString& fieldName) const;
    QDateTime asDateTime(const QString& fieldName) const;
    Money asMoney(const QString& fieldName) const; // null is zero
    Quantity asQuantity(const QString& fieldName) const;
    Percent asPercent(const QString& fieldName) const;
    TNullable<qint64> nullableInteger(const QString& fieldName) const;
    TNullable<Money> nullableMoney(const QString& fieldName) const;
    TNullable<Percent> nullablePercent(const QString& fieldName) const;

    // ---- events ----
    Event OnNewRecord;
    Event BeforePost;
    Event AfterPost;
    Event AfterEdit;
    Event BeforeDelete;
    Event AfterDelete;
    Event OnCalcFields;
    // Runs after each assignment to the field, as the field's change event.
    void setOnFieldChange(const QString& fieldName, Event handler);

    // ---- controls ----
    void addObserver(MemTableObserver* observer);
    void removeObserver(MemTableObserver* observer);
    // Nested; the observers hear what changed meanwhile when the last disable is lifted: a tableChanged
    // when rows went or were replaced, otherwise the rows appended and the range of rows changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    int Tag = 0;

    // ---- images ----
    // The whole table with its RecIds, versioned; fields are matched by name when loaded again.
    QByteArray saveImage() const;
    // Replaces the rows by the image; a broken image raises and leaves the table as it was.
    void loadImage(const QByteArray& image);
    // Loads each image into its table, all or none: a broken image puts back the tables loaded before it,
    // then raises.
    static void loadImages(const QList<std::pair<MemTable*, QByteArray>>& images);
    // One line of field names, then one line per row, tab-separated and locale-free.
    QString textDump() const;

private:
    struct Row
    {
        int recId = 0;
        quint64 revision = 0;
        QVector<QVariant> values;
        bool calcValid = false;
    };

    void requireActive() const;
    void requireCurrent() const;
    void checkBrowseMode();
    void moveTo(int row);
    void ensureCalculated(int row) const;
    QVariant converted(const FieldDef& field, const QVariant& value) const;
    void notifyTable();
    void notifyAppended(int row);
    void notifyRow(int row);
    void notifyCurrent();
    void noteChanged(int row);
    void forgetChanges();
    void removeRow(int row);

    QString name_;
    QList<FieldDef> fields_;
    QHash<CaseInsensitiveName, int> fieldIndexes_;
    // The names as declared: callers nearly always spell them so, and this lookup folds no case.
    QHash<QString, int> declaredIndexes_;
    QHash<int, Event> fieldChange_;
    QVector<Row> rows_;
    // What an edit changed of its row, put back on cancel: each field's value before its first assignment
    // and, when they were worked out then, the calculated values; the rest of the row is never copied.
    struct EditBackup
    {
        quint64 revision = 0;
        bool changed = false;
        bool calcValid = false;
        QVarLengthArray<std::pair<int, QVariant>, 8> values;
    };
    void keepForCancel(Row& row, int fieldIndex);

    EditBackup backup_;
    QList<int> calculatedFields_;
    int returnRow_ = -1;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    int nextRecId_ = 1;
    quint64 nextRevision_ = 1; // never starts again, not even when the table is emptied
    // The rows changed since rows last went or were replaced; a reader holding a mark of an earlier epoch
    // looks at every row.
    QVector<int> changedRows_;
    quint64 changeEpoch_ = 1;
    mutable bool changeMarkTaken_ = false;
    State state_ = State::Inactive;
    mutable bool calculating_ = false;
    int controlsDisabled_ = 0;
    // What changed while the controls were disabled, told when they are enabled again.
    struct HeldNotices
    {
        bool table = false;
        int rowsBefore = 0;
        int firstChanged = -1;
        int lastChanged = -1;
    };
    HeldNotices held_;
    QList<MemTableObserver*> observers_;
};

} // namespace db
