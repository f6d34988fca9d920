/*
 * Keeps a table in memory: field definitions and records in stored order, plus a view, which is
 * the stored indices of the records that pass the filter, ordered by the index fields. A cursor
 * row into the view, with eof and bof flags, is moved by the navigation methods. Edits and new
 * records go into a one-record buffer in the Edit or Insert state. Every move, save or order
 * change first calls Settle, which posts a changed buffer or drops an untouched one. Per-field
 * rank caches speed up sorting and are cleared whenever stored positions shift. ViewChanged
 * reports view changes, and AfterScroll reports cursor moves.
 */
#include "TClientDataSet.h"

#include "Collation.h"
#include "ColumnRanks.h"
#include "UserErrors.h"
#include "TableFile.h"


#include <algorithm>
#include <array>
#include <bit>

using namespace Qt::StringLiterals;

TClientDataSet::TClientDataSet(QObject *parent) : QObject(parent) {}

void TClientDataSet::CheckActive() const
{
    if (state_ == State::Inactive)
        throw EDatabaseError(u"Die Tabelle ist nicht geöffnet"_s);
}

void TClientDataSet::CheckEditing() const
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw EDatabaseError(u"Die Tabelle ist nicht im Bearbeitungsmodus"_s);
}

void TClientDataSet::CheckFieldEditable(int position) const
{
    CheckActive();
    CheckEditing();
    CheckPosition(position);
}

void TClientDataSet::CheckPosition(int position) const
{
    if (position < 0 || position >= FieldCount())
        throw EDatabaseError(u"Feld Nummer %1 nicht gefunden"_s.arg(position));
}

// The signal is emitted first, then the optional handler, on every cursor move.
void TClientDataSet::Scrolled()
{
    emit AfterScroll();
    if (afterScrollHandler_)
        afterScrollHandler_();
}

// ---- opening, closing, files ----

void TClientDataSet::LoadFromFile(const QString &fileName)
{
    // The new fields are swapped in before the filter is resolved, so its field is looked up among
    // them. If that lookup throws, the old fields go back and the records stay untouched. A file
    // that cannot be read changes nothing at all.
    TableData table = ReadTableFile(fileName);
    std::swap(fields_, table.fields);
    try {
        ResolveFilter();
    } catch (...) {
        std::swap(fields_, table.fields);
        throw;
    }
    records_ = std::move(table.records);
    RecordsReplaced();
    // A loaded table drops any index order and any pending edit.
    indexFieldNames_.clear();
    indexFields_.clear();
    buffer_.clear();
    modified_ = false;
    OpenOnFirst();
}

void TClientDataSet::SaveToFile(const QString &fileName)
{
    CheckActive();
    // Settle runs first so that a pending edit is in the file. The move it may cause is reported
    // only after writing, so a throwing handler cannot stop the save.
    const bool recordChanged = Settle();
    WriteTableFile(fileName, fields_, records_); // written whatever the handler of the move does
    if (recordChanged)
        Scrolled();
}

void TClientDataSet::Open()
{
    if (Active())
        return;
    if (fields_.empty())
        throw EDatabaseError(u"Die Tabelle enthält keine Daten"_s);
    ResolveFilter();
    OpenOnFirst();
}

void TClientDataSet::Close()
{
    if (!Active())
        return;
    Settle(); // an editor's change is kept, not thrown away
    state_ = State::Inactive;
    view_.clear();
    row_ = -1;
    eof_ = bof_ = true;
    emit ViewChanged();
}

void TClientDataSet::SetFieldDefs(const std::vector<FieldDef> &fields)
{
    if (Active())
        throw EDatabaseError(u"Die Felder einer geöffneten Tabelle können nicht geändert werden"_s);
    fields_ = fields;
    // New fields always come with an empty store of the matching width.
    records_ = RecordStore(int(fields_.size()));
    RecordsReplaced();
    indexFieldNames_.clear();
    indexFields_.clear();
}

void TClientDataSet::CreateDataSet()
{
    if (Active())
        throw EDatabaseError(u"Die Tabelle ist bereits geöffnet"_s);
    if (fields_.empty())
        throw EDatabaseError(u"Die Tabelle hat keine Felder"_s);
    ResolveFilter();
    // Index names given while the table had no fields are resolved here. An unknown name throws
    // before any record is touched.
    indexFields_ = ResolveIndex(indexFieldNames_);
    records_ = RecordStore(int(fields_.size()));
    RecordsReplaced();
    OpenOnFirst();
}

void TClientDataSet::ReplaceRecords(RecordStore records)
{
    CheckActive();
    if (records.fieldCount() != FieldCount())
        throw EDatabaseError(u"Die Datensätze passen nicht zu den Feldern der Tabelle"_s);
    // The field count must match, and any pending buffer is thrown away, not posted. The cursor
    // ends on the last row, and Last's Settle finds nothing to do in Browse.
    records_ = std::move(records);
    RecordsReplaced();
    buffer_.clear();
    modified_ = false;
    state_ = State::Browse;
    RebuildView();
    emit ViewChanged();
    Last();
}

// ---- order and filter ----

std::vector<int> TClientDataSet::ResolveIndex(const QString &names) const
{
    std::vector<int> positions;
    // "TITEL; AUSGABE" gives two positions. Blank parts are skipped, and an unknown name throws
    // from FieldPosition.
    for (const QString &part : names.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            positions.push_back(FieldPosition(name));
    }
    return positions;
}

void TClientDataSet::SetIndexFieldNames(const QString &names)
{
    if (fields_.empty()) { // resolved when the table gets its fields
        indexFieldNames_ = names;
        return;
    }
    // Resolved before anything is assigned, so an unknown name keeps the old index.
    std::vector<int> positions = ResolveIndex(names);
    indexFieldNames_ = names;
    indexFields_ = std::move(positions);
    if (!Active())
        return;
    const bool recordChanged = Settle();
    // The current record is remembered by its stored index and looked up again after sorting, so
    // the cursor stays on the same record.
    const int current = row_ >= 0 ? view_[row_] : -1;
    SortView();
    if (current >= 0) {
        row_ = RowOfRecord(current);
        eof_ = bof_ = false;
    }
    emit ViewChanged();
    if (recordChanged)
        Scrolled();
}

void TClientDataSet::ResolveFilter()
{
    // A value of -1 means every record passes.
    filterField_ = -1;
    if (filtered_ && !filterExpression_.fieldName.isEmpty())
        filterField_ = FieldPosition(filterExpression_.fieldName);
}

void TClientDataSet::SetFilter(const QString &expression)
{
    FilterExpression parsed = ParseFilterExpression(expression);
    if (filtered_ && Active() && !parsed.fieldName.isEmpty())
        FieldPosition(parsed.fieldName); // raises before anything changes
    filter_ = expression;
    filterExpression_ = std::move(parsed);
    if (filtered_ && Active())
        SetFiltered(true);
}

void TClientDataSet::SetFilterOptions(unsigned options)
{
    // Setting the same options again does not rebuild the view.
    if (options == filterOptions_)
        return;
    filterOptions_ = options;
    if (filtered_ && Active())
        SetFiltered(true);
}

void TClientDataSet::SetFiltered(bool on)
{
    // If the filter's field cannot be found, filtered_ and the resolved field go back to their old
    // state before the exception goes on.
    const bool before = filtered_;
    filtered_ = on;
    if (!Active())
        return;
    try {
        ResolveFilter();
    } catch (...) {
        filtered_ = before;
        ResolveFilter();
        throw;
    }
    // A filter change always puts the cursor on the first row and reports both a view change and a
    // move.
    Settle();
    RebuildView();
    PlaceCursorOnFirst();
    emit ViewChanged();
    Scrolled();
}

bool TClientDataSet::Passes(int record) const
{
    if (filterField_ < 0)
        return true;
    // A Null value never passes. An integer is matched as its decimal text, for example 42 as
    // "42".
    if (records_.isNull(record, filterField_))
        return false;
    const bool ignoreCase = (filterOptions_ & foCaseInsensitive) != 0;
    if (records_.isInteger(record, filterField_))
        return filterExpression_.matches(QUtf8StringView(QByteArray::number(records_.integer(record, filterField_))),
                                         ignoreCase);
    return filterExpression_.matches(records_.text(record, filterField_), ignoreCase);
}

void TClientDataSet::RebuildView()
{
    view_.clear();
    view_.reserve(records_.size());
    for (int r = 0; r < records_.size(); ++r)
        if (Passes(r))
            view_.push_back(r);
    SortView();
}

void TClientDataSet::RecordsReplaced()
{
    ranks_.clear();
}

// Ranks are built lazily, per field, on first use. A table without records keeps an empty cache.
const std::vector<int> &TClientDataSet::RanksOf(int field)
{
    ranks_.resize(fields_.size());
    std::vector<int> &ranks = ranks_[size_t(field)];
    if (ranks.empty() && records_.size() > 0)
        ranks = ColumnRanks(records_, field, fields_[size_t(field)].type == FieldType::Integer);
    return ranks;
}

// The index's order: each field's ranks in turn, ties by stored order. Where the fields'
// ranks together fit one 64-bit number per row, the rows are taken in stored order and
// radix-sorted by that number, which keeps ties in stored order.
void TClientDataSet::SortView()
{
    // Without an index the view is simply in stored order.
    if (indexFields_.empty()) {
        std::sort(view_.begin(), view_.end());
        return;
    }
    std::vector<const int *> columns;
    std::vector<quint64> spans; // per field: how many values its ranks take, Null included
    quint64 combinations = 1;
    bool fits = true;
    for (const int f : indexFields_) {
        const std::vector<int> &ranks = RanksOf(f);
        columns.push_back(ranks.data());
        // The key adds 1 to each rank, so ranks from -1 up to the maximum m take m + 2 digit
        // values.
        spans.push_back(quint64(ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end())) + 2);
        // The product of all spans must fit 64 bits. Otherwise the comparison sort below is used.
        fits = fits && !qMulOverflow(combinations, spans.back(), &combinations);
    }
    if (!fits) {
        // Field ranks in index order, then the stored index, which is the same order the radix
        // sort gives.
        std::sort(view_.begin(), view_.end(), [&columns](int a, int b) {
            for (const int *ranks : columns) {
                if (ranks[a] != ranks[b])
                    return ranks[a] < ranks[b];
            }
            return a < b;
        });
        return;
    }

    struct Row {
        quint64 key;
        int record;
    };
    // The view's records are collected in stored order, whatever order view_ had. The stable
    // passes below therefore break ties by stored position.
    std::vector<char> inView(size_t(records_.size()), 0);
    for (const int r : view_)
        inView[size_t(r)] = 1;
    std::vector<Row> rows, sorted(view_.size());
    rows.reserve(view_.size());
    for (int r = 0; r < records_.size(); ++r) {
        if (!inView[size_t(r)])
            continue;
        quint64 key = 0;
        for (size_t c = 0; c < columns.size(); ++c)
            key = key * spans[c] + quint64(columns[c][r] + 1);
        rows.push_back({key, r});
    }
    constexpr int kDigitBits = 11;
    constexpr quint64 kDigitMask = (quint64(1) << kDigitBits) - 1;
    // 15 combinations give keys 0..14, which need 4 bits, so there is one pass. A single
    // combination needs 0 bits and no pass at all.
    const int keyBits = std::bit_width(combinations - 1);
    for (int shift = 0; shift < keyBits; shift += kDigitBits) {
        // Counts go one bucket higher, so after the prefix sums starts[d] is where bucket d
        // begins. This needs 2049 entries for 11-bit digits.
        std::array<size_t, kDigitMask + 2> starts{};
        for (const Row &row : rows)
            ++starts[((row.key >> shift) & kDigitMask) + 1];
        for (size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        for (const Row &row : rows)
            sorted[starts[(row.key >> shift) & kDigitMask]++] = row;
        // After each pass, rows holds the result so far.
        rows.swap(sorted);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        view_[i] = rows[i].record;
}

int TClientDataSet::RowOfRecord(int record) const
{
    const auto it = std::find(view_.begin(), view_.end(), record);
    return it == view_.end() ? -1 : int(it - view_.begin());
}

// ---- cursor ----

int TClientDataSet::RecordCount() const
{
    // During Insert, the new record counts as one more row.
    return int(view_.size()) + (state_ == State::Insert ? 1 : 0);
}

void TClientDataSet::OpenOnFirst()
{
    state_ = State::Browse;
    RebuildView();
    PlaceCursorOnFirst();
    emit ViewChanged();
    Scrolled();
}

void TClientDataSet::PlaceCursorOnFirst()
{
    // An empty view leaves no row, with eof and bof both true.
    row_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
}

void TClientDataSet::First()
{
    CheckActive();
    Settle();
    PlaceCursorOnFirst();
    Scrolled();
}

void TClientDataSet::Last()
{
    CheckActive();
    Settle();
    // An empty view gives row -1 with bof true as well.
    row_ = int(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    Scrolled();
}

void TClientDataSet::Next()
{
    MoveBy(1);
}

void TClientDataSet::Prior()
{
    MoveBy(-1);
}

void TClientDataSet::MoveBy(int distance)
{
    CheckActive();
    // An untouched new record is about to vanish. Its row is noted first so the move can be
    // counted as the user saw it.
    const bool droppingNew = state_ == State::Insert && !modified_;
    const int rowOfNew = row_;
    const bool recordChanged = Settle();
    if (droppingNew) {
        // The distance was counted with the new row in the view: the rows below it move up.
        const int target = rowOfNew + distance - (distance > 0 ? 1 : 0);
        distance = target - row_;
    }
    // A move that goes nowhere still reports a move if Settle changed the current record.
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) {
        if (recordChanged)
            Scrolled();
        return;
    }
    const int last = int(view_.size()) - 1;
    // Computed in 64 bits so that, for example, MoveBy(INT_MAX) cannot overflow before it is
    // clamped.
    const qint64 target = qint64(row_) + distance;
    if (last < 0) {
        row_ = -1;
        eof_ = bof_ = true;
    } else if (target > last) {
        row_ = last;
        eof_ = true;
        bof_ = false;
    } else if (target < 0) {
        row_ = 0;
        bof_ = true;
        eof_ = false;
    } else {
        row_ = int(target);
        eof_ = bof_ = false;
    }
    Scrolled();
}

// ---- changing records ----

bool TClientDataSet::Settle()
{
    // Returns whether the cursor's record changed. An untouched Edit changes nothing; an untouched
    // Insert is dropped, which counts as a change. A changed buffer is posted, which counts only
    // if the record left the view.
    if (state_ == State::Edit && !modified_) {
        state_ = State::Browse;
        buffer_.clear();
        return false;
    }
    if (state_ == State::Insert && !modified_)
        return DropAppended();
    if (state_ == State::Edit || state_ == State::Insert)
        return PostPending();
    return false;
}

bool TClientDataSet::DropAppended()
{
    state_ = State::Browse;
    buffer_.clear();
    modified_ = false;
    // The cursor goes back where it was before the new record, but never past the last row, and to
    // -1 on an empty view. Callers report the move themselves.
    row_ = std::min(rowBeforeAppend_, int(view_.size()) - 1);
    eof_ = eofBeforeAppend_;
    bof_ = bofBeforeAppend_;
    emit ViewChanged();
    return true;
}

namespace {

// Order of two records under the index: Null first, numbers by value, texts by collation,
// ties by stored order. The same order SortView makes with sort keys.
bool RecordLess(const RecordStore &records, const std::vector<FieldDef> &fields, const std::vector<int> &index,
                int a, int b)
{
    // Must give the same order as SortView, because PostPending places a record into the sorted
    // view with upper_bound using it. Null sorts first.
    for (const int f : index) {
        const bool nullA = records.isNull(a, f), nullB = records.isNull(b, f);
        if (nullA != nullB)
            return nullA;
        if (nullA)
            continue;
        if (fields[f].type == FieldType::Integer) {
            if (records.integer(a, f) != records.integer(b, f))
                return records.integer(a, f) < records.integer(b, f);
        } else if (const int c = TextCollator().compare(records.text(a, f).toString(), records.text(b, f).toString());
                   c != 0) {
            return c < 0;
        }
    }
    return a < b;
}

} // namespace

bool TClientDataSet::PostPending()
{
    const bool inserting = state_ == State::Insert;
    int record;
    if (inserting) {
        record = storedPositionOfNew_;
        // Append stores at the end. Insert stores at the current row's stored position, so the new
        // record goes before that record.
        records_.insert(record, buffer_);
        // Every stored position from here on moved, so all rank caches go and the view's indices
        // at or above the new record are raised.
        RecordsReplaced(); // the records after it moved up
        for (int &r : view_)
            if (r >= record)
                ++r;
    } else {
        record = view_[row_];
        // Only fields whose value really changed lose their ranks. Fields never sorted by have no
        // cache to clear, which is why the loop runs over ranks_.size().
        const std::vector<FieldValue> before = records_.values(record);
        for (size_t f = 0; f < ranks_.size(); ++f) {
            if (!(before[f] == buffer_[f]))
                ranks_[f].clear(); // the field changed: its order is made again when next sorted by
        }
        records_.replace(record, buffer_);
        // The edited record is taken out of the view and placed again below, because its sort
        // position may have changed.
        view_.erase(view_.begin() + row_);
    }
    state_ = State::Browse;
    buffer_.clear();
    modified_ = false;

    bool left = false;
    const int oldRow = inserting ? rowBeforeAppend_ : row_;
    if (Passes(record)) {
        const auto less = [this](int a, int b) { return RecordLess(records_, fields_, indexFields_, a, b); };
        // With the stored index as the last tie-break, upper_bound finds the record's single exact
        // place.
        const auto at = std::upper_bound(view_.begin(), view_.end(), record, less);
        const auto inserted = view_.insert(at, record);
        row_ = int(inserted - view_.begin());
        // An edit that keeps its row keeps its eof and bof flags.
        if (inserting || row_ != oldRow)
            eof_ = bof_ = false;
    } else {
        left = true; // the record no longer passes the filter: the cursor goes to its neighbour
        // The cursor keeps its row number, which now shows the next record, or the last row if
        // there is none.
        row_ = std::min(oldRow, int(view_.size()) - 1);
        eof_ = bof_ = view_.empty();
    }
    emit ViewChanged();
    return left;
}

void TClientDataSet::BeginNewRecord(int row, int storedPosition)
{
    // Saved so that Cancel, or a move away from an untouched new record, can put the cursor back.
    rowBeforeAppend_ = row_;
    eofBeforeAppend_ = eof_;
    bofBeforeAppend_ = bof_;
    storedPositionOfNew_ = storedPosition;
    buffer_.assign(fields_.size(), FieldValue::null());
    modified_ = false;
    state_ = State::Insert;
    row_ = row;
    eof_ = bof_ = false;
    emit ViewChanged();
    Scrolled();
}

void TClientDataSet::Append()
{
    CheckActive();
    Settle();
    // The new row shows after the last row and is stored at the end.
    BeginNewRecord(int(view_.size()), records_.size());
}

void TClientDataSet::Insert()
{
    CheckActive();
    Settle();
    // With no current row, Insert works as Append.
    if (row_ < 0)
        BeginNewRecord(int(view_.size()), records_.size());
    else
        BeginNewRecord(row_, view_[row_]);
}

void TClientDataSet::Edit()
{
    CheckActive();
    // Calling Edit while already editing keeps the buffer and its changes.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (row_ < 0)
        throw EDatabaseError(u"Es gibt keinen Datensatz, der bearbeitet werden könnte"_s);
    buffer_.clear();
    for (int f = 0; f < FieldCount(); ++f)
        buffer_.push_back(records_.value(view_[row_], f));
    modified_ = false;
    state_ = State::Edit;
}

void TClientDataSet::Post()
{
    CheckActive();
    if (state_ == State::Browse)
        return;
    // A post reports a move only when the record left the view.
    if (PostPending())
        Scrolled();
}

void TClientDataSet::Cancel()
{
    CheckActive();
    if (state_ == State::Edit) {
        state_ = State::Browse;
        buffer_.clear();
        modified_ = false;
        emit ViewChanged();
    } else if (state_ == State::Insert) {
        DropAppended();
        Scrolled();
    }
}

void TClientDataSet::Delete()
{
    CheckActive();
    // Deleting an unposted new record just drops it. In Edit state the buffer is thrown away and
    // the stored record is deleted.
    if (state_ == State::Insert) {
        Cancel();
        return;
    }
    if (state_ == State::Edit) {
        state_ = State::Browse;
        buffer_.clear();
        modified_ = false;
    }
    if (row_ < 0)
        throw EDatabaseError(u"Es gibt keinen Datensatz, der gelöscht werden könnte"_s);
    const int record = view_[row_];
    records_.remove(record);
    // Only the deleted record's entry is removed. The gaps left in the ranks do not change the
    // order of the others.
    for (std::vector<int> &ranks : ranks_) {
        if (!ranks.empty()) // the others keep their order
            ranks.erase(ranks.begin() + record);
    }
    view_.erase(view_.begin() + row_);
    // Stored indices above the deleted record move down by one.
    for (int &r : view_)
        if (r > record)
            --r;
    if (view_.empty()) {
        row_ = -1;
        eof_ = bof_ = true;
    } else {
        // The cursor keeps its row number, which now shows the next record, or the last row.
        row_ = std::min(row_, int(view_.size()) - 1);
        eof_ = bof_ = false;
    }
    emit ViewChanged();
    Scrolled();
}

// ---- fields ----

int TClientDataSet::FieldIndex(const QString &name) const
{
    // Names compare case-insensitively, and the first matching field wins.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TClientDataSet::FieldPosition(const QString &name) const
{
    const int position = FieldIndex(name);
    if (position < 0)
        throw EDatabaseError(u"Feld '%1' nicht gefunden"_s.arg(name));
    return position;
}

FieldValue TClientDataSet::FieldByName(const QString &name) const
{
    return FieldValueAt(FieldPosition(name));
}

FieldValue TClientDataSet::FieldValueAt(int position) const
{
    CheckActive();
    CheckPosition(position);
    // While editing, the buffer is read, not the stored record.
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_[position];
    if (row_ < 0)
        return FieldValue::null();
    return records_.value(view_[row_], position);
}

FieldValue TClientDataSet::ValueAtRow(int row, int position) const
{
    if (!Active() || position < 0 || position >= FieldCount())
        return FieldValue::null();
    // The row is counted as the user sees it. With a new record at row 2, row 2 gives the buffer
    // and row 3 gives view_[2]. Rows out of range give Null instead of throwing.
    if (row == row_ && (state_ == State::Edit || state_ == State::Insert))
        return buffer_[position];
    if (state_ == State::Insert && row > row_)
        --row; // the rows below a new record stand one lower
    if (row < 0 || row >= int(view_.size()))
        return FieldValue::null();
    return records_.value(view_[row], position);
}

std::vector<FieldValue> TClientDataSet::RowValues(int row) const
{
    if (!Active())
        return {};
    if (row == row_ && (state_ == State::Edit || state_ == State::Insert))
        return buffer_;
    if (state_ == State::Insert && row > row_)
        --row;
    // A row out of range gives a row of Nulls. An inactive table gives an empty vector.
    if (row < 0 || row >= int(view_.size()))
        return std::vector<FieldValue>(size_t(FieldCount()), FieldValue::null());
    return records_.values(view_[row]);
}

void TClientDataSet::SetFieldValue(int position, const FieldValue &value)
{
    CheckFieldEditable(position);
    // The value is converted to the field's type before it is stored. The record counts as changed
    // even when the value is the same.
    buffer_[position] = ConvertValueForField(fields_[position], value);
    modified_ = true;
}

void TClientDataSet::SetFieldText(int position, const QString &text)
{
    CheckFieldEditable(position);
    buffer_[position] = ConvertTextForField(fields_[position], text);
    modified_ = true;
}

int TClientDataSet::StoredPositionAt(int row) const
{
    // Rows are view rows, not shifted for a new record. A row out of range gives -1.
    return row >= 0 && size_t(row) < view_.size() ? view_[size_t(row)] : -1;
}
