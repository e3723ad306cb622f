#pragma once

#include "frame/Money.h"

#include <QList>
#include <QLocale>
#include <QRect>
#include <QString>

namespace db {
class Connection;
}

enum class TPluType
{
    tpluDirect,
    tpluGroup,
    tpluGroupMember
};

// One button of the PLU panel.
struct TPluItem
{
    int Id = 0; // its place in the collection, the button's tag
    TPluType PLU_TYPE = TPluType::tpluDirect;
    int PLU_ID = -1;
    QString Va_ID;
    QString Caption;
    bool BrukVarePrisen = false;
    Money Pris;
    Money VeilPris;
    int Colour = 0; // 0: none
};

// The PLU panel's buttons, read once per program run, and where they go.
class PluPanel
{
public:
    // Raises when the query fails.
    void LoadInitialData(db::Connection& connection, const QString& floatFormat,
                         const QLocale& locale = QLocale());

    const QList<TPluItem>& Items() const { return items_; }
    // The first group loaded; -1 without groups.
    int DefaultPluItem() const { return default_; }
    // Raises "Fant ikke TPluItem" for a tag that is no item.
    const TPluItem& ItemByTag(int tag) const;

    // Direct buttons down the left edge, groups in one row along the top; members are placed by
    // MemberPlaces. Keyed by item id.
    QList<QPair<int, QRect>> ButtonPlaces(int buttonSize, int horzSpace) const;
    // The members of a group in rows right of the direct column and under the group row.
    QList<QPair<int, QRect>> MemberPlaces(int pluId, int buttonSize, int horzSpace, int clientWidth) const;

private:
    QList<TPluItem> items_;
    int default_ = -1;
};
