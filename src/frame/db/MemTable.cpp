/*
 * Keeps typed rows in memory under one cursor and an edit state, and tells observers and event
 * handlers what happens to them. Cursor moves first post an open edit through checkBrowseMode. An
 * assignment runs from setValue through converted into the row and marks its calculated values
 * stale; ensureCalculated works them out on the next read. Changed rows are also recorded in
 * changedRows_, which readers follow with marks, and told through the notify methods, which hold
 * them back while the controls are disabled. A table must be opened, or loaded from an image,
 * before its cursor can move.
 */
#include "frame/db/MemTable.h"

#include "frame/Exception.h"

#include <QDataStream>
#include <QIODevice>
#include <QLocale>

namespace db {

namespace {

constexpr quint32 imageMagic = 0x4C4D5442; // "LMTB"
// loadImage takes this version and no other, so a change to what saveImage or writeValue writes
// needs a new number here.
constexpr quint16 imageVersion = 1;

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

template <typename T> T fixedPointFrom(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<T>())
        return value.value<T>();
    if (value.metaType().id() == QMetaType::QString)
        return T::parse(value.toString(), QLocale::c());
    // A double can be converted to qint64 too, so it is excluded by name and ends in the exception
    // below; an inexact number never becomes an exact one unnoticed.
    if (value.canConvert<qint64>() && value.metaType().id() != QMetaType::Double)
        return T::fromSqlValue(value);
    throw Exception(QStringLiteral("Verdien %1 passer ikke i feltet").arg(value.toString()));
}

// The row of the record id; -1 when it is gone. A walk over the lines mostly comes back to the row it
// started on, so a long table is searched only when it does not.
template <typename Rows> int rowOfRecId(const Rows& rows, int current, int recId)
{
    if (current >= 0 && current < rows.size() && rows.at(current).recId == recId)
        return current;
    const auto found =
        std::find_if(rows.cbegin(), rows.cend(), [recId](const auto& row) { return row.recId == recId; });
    return found == rows.cend() ? -1 : int(found - rows.cbegin());
}

QString escaped(QString text)
{
    // The backslash must go first: done last, it would double the backslashes the other
    // replacements put in, and a tab would come out as two backslashes and a t.
    return text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
}

QString plainText(FieldType type, const QVariant& value)
{
    // A null gives an empty cell, as an empty string does, so each line keeps one cell per field.
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
        return QString::number(value.toLongLong());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::String:
    case FieldType::Memo:
        return escaped(value.toString());
    case FieldType::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case FieldType::Money:
        return value.value<Money>().toPlainString();
    case FieldType::Quantity:
        return value.value<Quantity>().toPlainString();
    case FieldType::Percent:
        return value.value<Percent>().toPlainString();
    }
    return {};
}

void writeValue(QDataStream& out, FieldType type, const QVariant& value)
{
    // The null flag goes first, and readValue must take back the same widths: a null Integer is
    // one byte, any other Integer nine. A type written here in another width than it is read there
    // would shift all values after it.
    out << quint8(value.isNull() ? 1 : 0);
    if (value.isNull())
        return;
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
        out << qint64(value.toLongLong());
        break;
    case FieldType::Boolean:
        out << value.toBool();
        break;
    case FieldType::String:
    case FieldType::Memo:
        out << value.toString();
        break;
    case FieldType::DateTime:
        // Only the instant is kept; readValue gives it back as local time.
        out << qint64(value.toDateTime().toMSecsSinceEpoch());
        break;
    case FieldType::Money:
        out << qint64(value.value<Money>().micros());
        break;
    case FieldType::Quantity:
        out << qint64(value.value<Quantity>().thousandths());
        break;
    case FieldType::Percent:
        out << qint64(value.value<Percent>().micros());
        break;
    }
}

QVariant readValue(QDataStream& in, FieldType type)
{
    quint8 isNull = 1;
    in >> isNull;
    if (isNull)
        return {};
    qint64 number = 0;
    // Types whose stored form is not a qint64 are read and returned here; the others share the one
    // read between the two switches. A failed read is not noticed here, so the caller has to check
    // the stream's status.
    switch (type) {
    case FieldType::Boolean: {
        bool flag = false;
        in >> flag;
        return flag;
    }
    case FieldType::String:
    case FieldType::Memo: {
        QString text;
        in >> text;
        return text;
    }
    default:
        break;
    }
    in >> number;
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
        return number;
    case FieldType::DateTime:
        return QDateTime::fromMSecsSinceEpoch(number);
    case FieldType::Money:
        return QVariant::fromValue(Money::fromMicros(number));
    case FieldType::Quantity:
        return QVariant::fromValue(Quantity::fromThousandths(number));
    case FieldType::Percent:
        return QVariant::fromValue(Percent::fromMicros(number));
    default:
        return {};
    }
}

} // namespace

MemTable::MemTable(QString name, QList<FieldDef> fields)
    : name_(std::move(name))
    , fields_(std::move(fields))
{
    // A later field replaces an earlier one whose name differs only in case. The declared names
    // are then looked up in this same index, so both lookups agree: with "Sum" at 0 and "SUM" at
    // 3, either spelling gives 3.
    for (int i = 0; i < fields_.size(); ++i)
        fieldIndexes_.insert(CaseInsensitiveName{fields_[i].name}, i);
    for (const FieldDef& field : fields_)
        declaredIndexes_.insert(field.name, fieldIndexes_.value(CaseInsensitiveName{field.name}));
    // Listed once so that keepForCancel can save the calculated values without going through all
    // fields.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].calculated)
            calculatedFields_.append(i);
}

int MemTable::fieldIndex(const QString& name) const
{
    const auto declared = declaredIndexes_.constFind(name);
    if (declared != declaredIndexes_.cend())
        return *declared;
    return fieldIndexes_.value(CaseInsensitiveName{name}, -1);
}

int MemTable::requireField(const QString& fieldName) const
{
    const int index = fieldIndex(fieldName);
    if (index < 0)
        throw Exception(QStringLiteral("%1: Field '%2' not found").arg(name_, fieldName));
    return index;
}

void MemTable::requireActive() const
{
    if (!active())
        throw EProgramFault(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
}

void MemTable::requireCurrent() const
{
    requireActive();
    if (current_ < 0)
        throw EProgramFault(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(name_));
}

void MemTable::open()
{
    if (active())
        return;
    state_ = State::Browse;
    current_ = -1;
    eof_ = bof_ = true;
    notifyTable();
}

// Drops an open edit without posting it and without running any event. The change record gets a
// new epoch, so marks taken before no longer count.
void MemTable::close()
{
    rows_.clear();
    forgetChanges();
    current_ = -1;
    eof_ = bof_ = true;
    nextRecId_ = 1;
    state_ = State::Inactive;
    notifyTable();
}

void MemTable::checkBrowseMode()
{
    // post runs the table's events, and an exception from BeforePost passes through here, so the
    // calling method stops before it has moved the cursor and the row stays in edit.
    requireActive();
    if (editing())
        post();
}

void MemTable::moveTo(int row)
{
    // The clamp lets callers pass a row that has just gone: after the last of five rows is
    // deleted, row 4 becomes row 3. On an empty table the cursor is -1.
    current_ = rows_.empty() ? -1 : std::clamp(row, 0, int(rows_.size()) - 1);
    notifyCurrent();
}

void MemTable::setRecNo(int row)
{
    checkBrowseMode();
    eof_ = bof_ = rows_.empty();
    moveTo(row);
}

void MemTable::first()
{
    checkBrowseMode();
    moveTo(0);
    bof_ = true;
    eof_ = rows_.empty();
}

void MemTable::last()
{
    checkBrowseMode();
    moveTo(int(rows_.size()) - 1);
    eof_ = true;
    bof_ = rows_.empty();
}

void MemTable::next()
{
    checkBrowseMode();
    bof_ = false;
    // On the last row the cursor stays where it is and only eof_ is set, so a loop until eof()
    // sees the last row once. An empty table, with current_ at -1, ends here as well.
    if (current_ + 1 >= rows_.size()) {
        eof_ = true;
        return;
    }
    eof_ = false;
    moveTo(current_ + 1);
}

void MemTable::prior()
{
    checkBrowseMode();
    eof_ = false;
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    moveTo(current_ - 1);
}

bool MemTable::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive)
{
    checkBrowseMode();
    const int index = requireField(fieldName);
    // The wanted value goes through the same conversion as stored ones, so integers compare as
    // qint64 and a text is cut to the field's size: in a field of 5, a search for "abcdefg" finds
    // "abcde". A null finds only a null.
    const QVariant wanted = value.isNull() ? QVariant() : converted(fields_[index], value);
    for (int row = 0; row < rows_.size(); ++row) {
        const QVariant have = valueAt(row, index);
        const bool same =
            caseInsensitive && isTextType(fields_[index].type) && !have.isNull() && !wanted.isNull()
                ? have.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0
                : have == wanted && have.isNull() == wanted.isNull();
        if (same) {
            eof_ = bof_ = false;
            moveTo(row);
            return true;
        }
    }
    return false;
}

MemTable::Bookmark MemTable::bookmark() const
{
    // 0 stands for no row; RecIds start at 1 and loadImage refuses lower ones, so bookmarkValid(0)
    // is false.
    return current_ < 0 ? 0 : rows_[current_].recId;
}

bool MemTable::bookmarkValid(Bookmark bookmark) const
{
    return rowOfRecId(rows_, current_, bookmark) >= 0;
}

void MemTable::gotoBookmark(Bookmark bookmark)
{
    checkBrowseMode();
    const int row = rowOfRecId(rows_, current_, bookmark);
    if (row < 0)
        throw Exception(QStringLiteral("%1: Record not found").arg(name_));
    eof_ = bof_ = false;
    moveTo(row);
}

int MemTable::recId() const
{
    requireCurrent();
    return rows_[current_].recId;
}

void MemTable::append()
{
    checkBrowseMode();
    // Remembered for cancel, which puts the cursor back here; -1 when the table was empty.
    returnRow_ = current_;
    Row row;
    row.recId = nextRecId_++;
    row.revision = nextRevision_++;
    row.values.resize(fields_.size());
    rows_.push_back(std::move(row));
    current_ = int(rows_.size()) - 1;
    noteChanged(current_);
    eof_ = bof_ = false;
    state_ = State::Insert;
    notifyAppended(current_);
    if (OnNewRecord) {
        try {
            OnNewRecord(*this);
        } catch (...) {
            // A handler that fails must not leave a half-filled row behind. It may have posted or
            // cancelled the row itself before failing, and then there is nothing left to take
            // away.
            if (state_ == State::Insert)
                cancel();
            throw;
        }
    }
}

void MemTable::edit()
{
    requireCurrent();
    // An inserted row counts as being edited already and stays in Insert, so a later cancel still
    // removes it.
    if (editing())
        return;
    // Only the revision is saved at this point; keepForCancel adds each old value when its field
    // is first assigned.
    backup_ = EditBackup();
    backup_.revision = rows_[current_].revision;
    state_ = State::Edit;
    notifyCurrent();
    if (AfterEdit)
        AfterEdit(*this);
}

void MemTable::post()
{
    requireActive();
    if (!editing())
        throw Exception(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name_));
    // Runs while the row is still in edit, so the handler can assign fields. If it raises, the
    // edit stays open with its values.
    if (BeforePost)
        BeforePost(*this);
    if (!editing()) // the event threw the row away itself
        return;
    // The state changes before anyone is told, so observers and AfterPost find the table in Browse
    // and may start a new edit.
    state_ = State::Browse;
    backup_ = EditBackup();
    notifyRow(current_);
    notifyCurrent();
    if (AfterPost)
        AfterPost(*this);
}

void MemTable::cancel()
{
    requireActive();
    if (state_ == State::Insert) {
        // The inserted row is the last one, so the rows before it keep their places and the change
        // record stays usable. Its RecId is not given out again.
        removeRow(current_);
        state_ = State::Browse;
        notifyTable();
        moveTo(returnRow_ >= 0 ? returnRow_ : 0);
    } else if (state_ == State::Edit) {
        Row& row = rows_[current_];
        // Without an assignment there is nothing to put back. Otherwise the old revision returns
        // along with the old values, so what a reader worked out from the row before the edit
        // holds again.
        if (backup_.changed) {
            for (auto& [field, value] : backup_.values)
                row.values[field] = std::move(value);
            row.revision = backup_.revision;
            row.calcValid = backup_.calcValid;
        }
        backup_ = EditBackup();
        // A reader may have looked at the row during the edit, so going back counts as a change
        // too.
        noteChanged(current_);
        state_ = State::Browse;
        notifyRow(current_);
        notifyCurrent();
    }
}

void MemTable::deleteRecord()
{
    requireActive();
    // A row that was never posted is just cancelled; the delete events do not run for it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    checkBrowseMode();
    requireCurrent();
    if (BeforeDelete)
        BeforeDelete(*this);
    removeRow(current_);
    notifyTable();
    eof_ = bof_ = rows_.empty();
    // The same index now holds the row that followed the deleted one, or the new last row when
    // there was none, so a loop that deletes must not call next() afterwards.
    moveTo(current_);
    if (AfterDelete)
        AfterDelete(*this);
}

QVariant MemTable::value(const QString& fieldName) const
{
    return value(requireField(fieldName));
}

QVariant MemTable::value(int fieldIndex) const
{
    requireCurrent();
    return valueAt(current_, fieldIndex);
}

QVariant MemTable::valueAt(int row, int fieldIndex) const
{
    if (fields_.at(fieldIndex).calculated)
        ensureCalculated(row);
    return rows_.at(row).values.at(fieldIndex);
}

void MemTable::ensureCalculated(int row) const
{
    // The flag stops the event from starting itself again: a calculated field read inside it gives
    // the value stored so far.
    if (rows_[row].calcValid || calculating_ || !OnCalcFields)
        return;
    auto* self = const_cast<MemTable*>(this);
    const int keep = current_;
    calculating_ = true;
    // The event reads and writes through the current row, so the cursor is lent to the row being
    // calculated. It is put back on both ways out, and no observer hears of it.
    self->current_ = row;
    try {
        self->OnCalcFields(*self);
    } catch (...) {
        self->current_ = keep;
        calculating_ = false;
        throw;
    }
    self->current_ = keep;
    calculating_ = false;
    // Set only after the event succeeded; when it raises, the next read of a calculated field
    // tries again. One run of the event serves all calculated fields of the row.
    self->rows_[row].calcValid = true;
}

QVariant MemTable::converted(const FieldDef& field, const QVariant& value) const
{
    if (value.isNull())
        return {};
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
        return value.toLongLong();
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::String:
        // A size of 0 means 20 characters, so a longer String field has to declare its size.
        return value.toString().left(field.size > 0 ? field.size : 20);
    case FieldType::Memo:
        return value.toString();
    case FieldType::DateTime:
        return value.toDateTime();
    case FieldType::Money:
        return QVariant::fromValue(fixedPointFrom<Money>(value));
    case FieldType::Quantity:
        return QVariant::fromValue(fixedPointFrom<Quantity>(value));
    case FieldType::Percent:
        return QVariant::fromValue(fixedPointFrom<Percent>(value));
    }
    return {};
}

void MemTable::setValue(const QString& fieldName, const QVariant& value)
{
    setValue(requireField(fieldName), value);
}

void MemTable::setValue(int fieldIndex, const QVariant& value)
{
    requireCurrent();
    const FieldDef& field = fields_.at(fieldIndex);
    if (field.calculated)
        throw Exception(QStringLiteral("%1: Field '%2' cannot be modified").arg(name_, field.name));
    if (!editing())
        throw Exception(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name_));
    // Converted before the row is touched, so a value that does not fit raises and leaves the row
    // as it was.
    QVariant stored = converted(field, value);
    Row& row = rows_[current_];
    // An inserted row needs no backup, because cancel removes it whole.
    if (state_ == State::Edit)
        keepForCancel(row, fieldIndex);
    row.values[fieldIndex] = std::move(stored);
    row.revision = nextRevision_++;
    row.calcValid = false;
    noteChanged(current_);
    notifyRow(current_);
    // Runs last, when the new value can be read and the observers have been told. The handler may
    // assign other fields, and those run their own handlers in turn.
    if (const auto handler = fieldChange_.constFind(fieldIndex); handler != fieldChange_.cend())
        handler.value()(*this);
}

void MemTable::keepForCancel(Row& row, int fieldIndex)
{
    // At the first assignment the calculated values still belong to the old row, so they are saved
    // if they are valid. Otherwise cancel leaves them stale and they are worked out when next
    // read.
    if (!backup_.changed) {
        backup_.changed = true;
        backup_.calcValid = row.calcValid;
        if (row.calcValid)
            for (const int calculated : std::as_const(calculatedFields_))
                backup_.values.append({calculated, row.values[calculated]});
    }
    const auto kept = std::find_if(backup_.values.cbegin(), backup_.values.cend(),
                                   [fieldIndex](const auto& value) { return value.first == fieldIndex; });
    // Only the value before the first assignment is kept: a quantity going from 2 to 3 and then to
    // 5 is 2 again after cancel.
    if (kept == backup_.values.cend())
        backup_.values.append({fieldIndex, row.values[fieldIndex]});
}

void MemTable::setCalcValue(const QString& fieldName, const QVariant& value)
{
    setCalcValue(requireField(fieldName), value);
}

void MemTable::setCalcValue(int fieldIndex, const QVariant& value)
{
    const FieldDef& field = fields_.at(fieldIndex);
    // Calculated values change neither the revision nor the change record, as they follow from the
    // row's other values. Outside the event current_ would not be the row being calculated, so the
    // call raises.
    if (!calculating_ || !field.calculated)
        throw Exception(QStringLiteral("%1: Field '%2' is not being calculated").arg(name_, field.name));
    rows_[current_].values[fieldIndex] = converted(field, value);
}

QString MemTable::asString(const QString& fieldName) const
{
    return value(fieldName).toString();
}

qint64 MemTable::asInteger(const QString& fieldName) const
{
    return value(fieldName).toLongLong();
}

bool MemTable::asBoolean(const QString& fieldName) const
{
    return value(fieldName).toBool();
}

QDateTime MemTable::asDateTime(const QString& fieldName) const
{
    return value(fieldName).toDateTime();
}

Money MemTable::asMoney(const QString& fieldName) const
{
    return value(fieldName).value<Money>();
}

Quantity MemTable::asQuantity(const QString& fieldName) const
{
    return value(fieldName).value<Quantity>();
}

Percent MemTable::asPercent(const QString& fieldName) const
{
    return value(fieldName).value<Percent>();
}

TNullable<qint64> MemTable::nullableInteger(const QString& fieldName) const
{
    const QVariant v = value(fieldName);
    // Keeps a null apart from a stored 0, which asInteger cannot do.
    return v.isNull() ? TNullable<qint64>() : TNullable<qint64>(v.toLongLong());
}

TNullable<Money> MemTable::nullableMoney(const QString& fieldName) const
{
    const QVariant v = value(fieldName);
    return v.isNull() ? TNullable<Money>() : TNullable<Money>(v.value<Money>());
}

TNullable<Percent> MemTable::nullablePercent(const QString& fieldName) const
{
    const QVariant v = value(fieldName);
    return v.isNull() ? TNullable<Percent>() : TNullable<Percent>(v.value<Percent>());
}

std::optional<std::span<const int>> MemTable::rowsChangedSince(ChangeMark mark) const
{
    // Epochs start at 1, so a default ChangeMark with epoch 0 never matches, and a new reader is
    // told to look at every row.
    if (mark.epoch != changeEpoch_ || mark.position > changedRows_.size())
        return std::nullopt;
    // With a mark at position 3 and five entries in the record, the span covers the last two. It
    // points into changedRows_ and copies nothing.
    return std::span<const int>(changedRows_.constData() + mark.position,
                                changedRows_.size() - mark.position);
}

MemTable::ChangeMark MemTable::changeMark() const
{
    // Makes noteChanged add its next row even if it equals the last entry. If row 7 is the only
    // entry, the mark stands at 1; leaving out a second change of row 7 would hide it from this
    // reader.
    changeMarkTaken_ = true;
    return {changeEpoch_, changedRows_.size()};
}

// Keeps the record short in two ways: repeated changes of one row share an entry until a mark is
// taken, and the length has a limit. With 10 rows the limit is 4 * 10 + 64 = 104 entries; the next
// change then starts a new epoch with itself as the first entry.
void MemTable::noteChanged(int row)
{
    // A row changed again before anyone looked is named once.
    if (!changeMarkTaken_ && !changedRows_.isEmpty() && changedRows_.constLast() == row)
        return;
    changeMarkTaken_ = false;
    // A record longer than the table is worth no more than a look at every row.
    if (changedRows_.size() >= 4 * rows_.size() + 64)
        forgetChanges();
    changedRows_.append(row);
}

void MemTable::forgetChanges()
{
    changedRows_.clear();
    // Positions start again at 0, so without a new epoch an old mark could point into entries it
    // has nothing to do with.
    ++changeEpoch_;
}

// Rows after a removed one move up, so a reader's record of changed rows no longer names them; the last row
// leaves the others where they were.
void MemTable::removeRow(int row)
{
    if (row != rows_.size() - 1)
        forgetChanges();
    rows_.removeAt(row);
}

void MemTable::setOnFieldChange(const QString& fieldName, Event handler)
{
    // A field has one handler; setting another replaces it.
    fieldChange_.insert(requireField(fieldName), std::move(handler));
}

// The table keeps the bare pointer and does not own the observer, which has to be removed before
// it is destroyed. Adding it twice has no further effect.
void MemTable::addObserver(MemTableObserver* observer)
{
    if (!observers_.contains(observer))
        observers_.append(observer);
}

void MemTable::removeObserver(MemTableObserver* observer)
{
    observers_.removeAll(observer);
}

void MemTable::DisableControls()
{
    // Only the outermost disable takes the row count; a nested one would otherwise make rows
    // appended in between look like old ones.
    if (controlsDisabled_++ == 0)
        held_ = {false, int(rows_.size()), -1, -1};
}

// A grid told only what changed keeps its layout and repaints just those rows.
void MemTable::EnableControls()
{
    if (controlsDisabled_ <= 0 || --controlsDisabled_ > 0)
        return;
    // Emptied before anyone is told, so an observer that disables the controls again starts with a
    // fresh record.
    const HeldNotices held = std::exchange(held_, {});
    if (held.table || rows_.size() < held.rowsBefore) {
        notifyTable();
        return;
    }
    // Example: 10 rows at the disable, rows 3 and 6 changed and two rows added gives
    // rowsChanged(3, 6) and then rowsAppended(10, 11).
    if (held.firstChanged >= 0)
        for (MemTableObserver* observer : std::as_const(observers_))
            observer->rowsChanged(held.firstChanged, held.lastChanged);
    if (rows_.size() > held.rowsBefore)
        for (MemTableObserver* observer : std::as_const(observers_))
            observer->rowsAppended(held.rowsBefore, int(rows_.size()) - 1);
}

void MemTable::notifyTable()
{
    if (ControlsDisabled()) {
        held_.table = true;
        return;
    }
    for (MemTableObserver* observer : std::as_const(observers_))
        observer->tableChanged();
}

void MemTable::notifyAppended(int row)
{
    // Held: the rows past the count at the disable are the appended ones.
    if (!ControlsDisabled())
        for (MemTableObserver* observer : std::as_const(observers_))
            observer->rowsAppended(row, row);
}

void MemTable::notifyRow(int row)
{
    if (ControlsDisabled()) {
        // Rows past the count at the disable are told as appended.
        if (row < held_.rowsBefore) {
            // One range covers all changed rows, including unchanged ones between them. -1 means
            // none so far; a plain minimum would stay at -1 for good, while the maximum below
            // works from it.
            held_.firstChanged = held_.firstChanged < 0 ? row : std::min(held_.firstChanged, row);
            held_.lastChanged = std::max(held_.lastChanged, row);
        }
        return;
    }
    for (MemTableObserver* observer : std::as_const(observers_))
        observer->rowsChanged(row, row);
}

// Cursor moves are not held: EnableControls tells about rows only.
void MemTable::notifyCurrent()
{
    if (!ControlsDisabled())
        for (MemTableObserver* observer : std::as_const(observers_))
            observer->currentChanged();
}

QByteArray MemTable::saveImage() const
{
    QByteArray image;
    QDataStream out(&image, QIODevice::WriteOnly);
    // Pinned so that the bytes keep the same form when the program is built with a later Qt;
    // loadImage must set the same version.
    out.setVersion(QDataStream::Qt_6_4);
    out << imageMagic << imageVersion << name_;
    QList<int> stored;
    for (int i = 0; i < fields_.size(); ++i)
        if (!fields_[i].calculated)
            stored.append(i);
    out << qint32(stored.size());
    // The type is stored by its position in FieldType, so the order of that enum is part of the
    // image format. A new type belongs at the end, and the upper limit checked in loadImage has to
    // move with it.
    for (int i : stored)
        out << fields_[i].name << quint8(fields_[i].type);
    out << qint32(nextRecId_) << qint32(rows_.size());
    for (const Row& row : rows_) {
        out << qint32(row.recId);
        for (int i : stored)
            writeValue(out, fields_[i].type, row.values[i]);
    }
    return image;
}

void MemTable::loadImages(const QList<std::pair<MemTable*, QByteArray>>& images)
{
    QList<std::pair<MemTable*, QByteArray>> before;
    try {
        for (const auto& [table, image] : images) {
            // Each table's own image is taken just before its load, so the catch block can go back
            // over all tables reached so far. Rows put back this way get new revisions, and the
            // cursor goes to the first row.
            before.append({table, table->saveImage()});
            table->loadImage(image);
        }
    } catch (const Exception&) {
        for (const auto& [table, image] : before)
            table->loadImage(image);
        throw;
    }
}

// Reads everything into local variables and checks it before the table is touched, so any
// exception up to the end of the stream check leaves the rows, cursor and counters as they were.
// An open edit is dropped without events.
void MemTable::loadImage(const QByteArray& image)
{
    const auto broken = [this] {
        return Exception(QStringLiteral("Det lagrede bildet av tabellen %1 er ødelagt").arg(name_));
    };
    QDataStream in(image);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    QString imageName;
    qint32 fieldTotal = 0;
    in >> magic >> version >> imageName >> fieldTotal;
    if (in.status() != QDataStream::Ok || magic != imageMagic || version != imageVersion || fieldTotal < 0 ||
        fieldTotal > 10000)
        throw broken();

    struct ImageField
    {
        FieldType type;
        int target; // -1: the table no longer has it
    };
    QList<ImageField> imageFields;
    for (int i = 0; i < fieldTotal; ++i) {
        QString fieldName;
        quint8 type = 0;
        in >> fieldName >> type;
        if (in.status() != QDataStream::Ok || type > quint8(FieldType::Percent))
            throw broken();
        int target = fieldIndex(fieldName);
        // A field known to the table must be a stored one of the same type. An unknown one keeps
        // its type in imageFields, because its values still have to be read past to reach the next
        // field.
        if (target >= 0 && (fields_[target].calculated || fields_[target].type != FieldType(type)))
            throw broken();
        imageFields.append({FieldType(type), target});
    }

    qint32 imageNextRecId = 0;
    qint32 rowTotal = 0;
    in >> imageNextRecId >> rowTotal;
    if (in.status() != QDataStream::Ok || rowTotal < 0)
        throw broken();
    QVector<Row> rows;
    int highestRecId = 0;
    for (int r = 0; r < rowTotal; ++r) {
        Row row;
        qint32 recId = 0;
        in >> recId;
        row.recId = recId;
        // Numbers are only claimed once the load has succeeded: with nextRevision_ at 40, three
        // rows get 40, 41 and 42, and the counter moves to 43 below.
        row.revision = nextRevision_ + quint64(r);
        row.values.resize(fields_.size());
        for (const ImageField& imageField : imageFields) {
            const QVariant v = readValue(in, imageField.type);
            // Converted again because the field may have become shorter since the image was saved.
            // Fields the image does not have stay null.
            if (imageField.target >= 0)
                row.values[imageField.target] = converted(fields_[imageField.target], v);
        }
        // Checked for each row, so a row count larger than the data ends at the first row that
        // cannot be read.
        if (in.status() != QDataStream::Ok || recId <= 0)
            throw broken();
        highestRecId = std::max(highestRecId, int(recId));
        rows.append(std::move(row));
    }
    // Bytes left over mean the image does not match its own counts.
    if (!in.atEnd())
        throw broken();

    rows_ = std::move(rows);
    forgetChanges();
    nextRevision_ += quint64(rows_.size());
    // Takes the higher of the two so that no RecId is given twice: a stored 5 with a highest row
    // of 7 gives 8.
    nextRecId_ = std::max(int(imageNextRecId), highestRecId + 1);
    state_ = State::Browse;
    backup_ = EditBackup();
    eof_ = bof_ = rows_.empty();
    current_ = rows_.empty() ? -1 : 0;
    notifyTable();
    notifyCurrent();
}

QString MemTable::textDump() const
{
    QStringList lines;
    QStringList names{QStringLiteral("RecId")};
    for (const FieldDef& field : fields_)
        names.append(field.name);
    lines.append(names.join(u'\t'));
    for (int r = 0; r < rows_.size(); ++r) {
        QStringList cells{QString::number(rows_[r].recId)};
        // Read through valueAt, so calculated fields are worked out for each row and appear in the
        // dump, though saveImage leaves them out.
        for (int i = 0; i < fields_.size(); ++i)
            cells.append(plainText(fields_[i].type, valueAt(r, i)));
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace db
