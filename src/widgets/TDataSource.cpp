/*
 * Adapts a TClientDataSet to Qt's table model for a grid. Each column is bound to a field by name,
 * and that field's position is looked up again whenever the data set signals ViewChanged. Rows
 * come straight from the data set's record count and values. Only the cursor's row takes edits,
 * through setData.
 */
#include "TDataSource.h"

#include "ErrorDisplay.h"
#include "TClientDataSet.h"

TDataSource::TDataSource(TClientDataSet *dataSet, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), columns_(std::move(columns))
{
    // Every view change re-runs Reset, so field positions follow the table and the attached views
    // re-read all rows.
    connect(dataSet_, &TClientDataSet::ViewChanged, this, &TDataSource::Reset);
    Reset();
}

void TDataSource::Reset()
{
    beginResetModel();
    fields_.clear();
    for (const GridColumn &column : columns_)
        fields_.push_back(dataSet_->FieldIndex(column.fieldName));
    endResetModel();
}

int TDataSource::FieldOf(int column) const
{
    // A column outside fields_ makes std::vector::at throw std::out_of_range rather than read past
    // the end.
    return fields_.at(size_t(column));
}

int TDataSource::rowCount(const QModelIndex &parent) const
{
    // An inactive data set shows as an empty table, whatever its record count.
    return parent.isValid() || !dataSet_->Active() ? 0 : dataSet_->RecordCount();
}

int TDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int field = FieldOf(index.column());
    if (field < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Both roles give the same text, so an editor opens on exactly what the cell shows.
        return dataSet_->ValueAtRow(index.row(), field).toText();
    case Qt::TextAlignmentRole:
        // Numbers stand right-aligned, texts left-aligned.
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (dataSet_->FieldDefAt(field).type == FieldType::Integer ? Qt::AlignRight
                                                                                             : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant TDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_.at(section).title;
    return {};
}

Qt::ItemFlags TDataSource::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!readOnly_ && index.isValid() && FieldOf(index.column()) >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (readOnly_ || role != Qt::EditRole || !index.isValid())
        return false;
    const int field = FieldOf(index.column());
    // Only the row at RecNo can be set, so the cursor must reach the row before its cell is
    // edited.
    if (field < 0 || index.row() != dataSet_->RecNo())
        return false;
    bool taken = false;
    RunGuarded([&] {
        dataSet_->Edit();
        dataSet_->SetFieldText(field, value.toString());
        // Set only when Edit and SetFieldText both finish inside RunGuarded; otherwise false is
        // returned and no dataChanged is sent.
        taken = true;
    });
    if (taken)
        emit dataChanged(index, index);
    return taken;
}
