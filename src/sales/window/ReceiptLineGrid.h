#pragma once

#include <QTableView>

// The sales window's line grid. A scan appends a line at the end and changes it and perhaps a few more;
// the plain table view lays itself out for every row that comes and then repaints every line it shows. This
// one repaints only the lines appended and changed since it last laid itself out, when nothing else came in
// between; anything else lays it out and repaints it whole, as before. Its column header repaints only when
// the selection changes how the captions look, not for every line selected. When a new scroll range moves
// the lines, the pixels shown move with them and only what they uncover is drawn; a scroll bar that comes or
// goes leaves the lines where they were and repaints none of them.
class ReceiptLineGrid final : public QTableView
{
    Q_OBJECT
public:
    explicit ReceiptLineGrid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void doItemsLayout() override;
    void reset() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    void rowsAboutToCome();
    void repaintRows(int first, int last);
    bool followOffsets(int scrolledDown, int scrolledAcross);

    // Only lines at the end came since the last layout: the next one repaints just the lines from firstDue_
    // to lastDue_ (none: -1).
    bool appendedOnly_ = false;
    int firstDue_ = -1;
    int lastDue_ = -1;
};
