/*
 * Loads the PLU buttons from the database into one flat list and works out where they go. An
 * item's Id is its index in that list, which lets ItemByTag turn a button's tag straight back into
 * its item. The two placement methods walk the same list and return ids with rectangles, so they
 * give nothing until LoadInitialData has run.
 */
#include "sales/PluPanel.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/GroupSale.h"

void PluPanel::LoadInitialData(db::Connection& connection, const QString& floatFormat, const QLocale& locale)
{
    // Emptied before the query, so a failed reload leaves no buttons, and a repeated load numbers
    // its items from 0 again.
    items_.clear();
    default_ = -1;
    // Members without a group have null plu columns: the IS NULL test keeps them and NULLS FIRST
    // sorts them ahead of the groups.
    const db::Rows rows = connection.query(QStringLiteral(
        "SELECT plu.*, plumedlem.*, va_id, va_navn, va_pris, va_veilpris "
        "FROM plumedlem "
        "LEFT OUTER JOIN plu ON (plu_id = plm_plu_id) "
        "LEFT OUTER JOIN vare ON (plm_va_id = va_id) "
        "WHERE plu_aktiv = 1 OR plu_aktiv IS NULL "
        "ORDER BY plu_rangering NULLS FIRST, plu_id NULLS FIRST, plm_rangering NULLS FIRST, plm_id"));
    for (int r = 0; r < rows.size(); ++r) {
        TPluItem member;
        const QVariant pluId = rows.value(r, QStringLiteral("PLU_ID"));
        if (!pluId.isNull()) {
            const int group = pluId.toInt();
            // A group's head is added at its first member row, so a group without members gets no
            // button.
            const bool known = std::any_of(items_.begin(), items_.end(), [&](const TPluItem& item) {
                return item.PLU_TYPE == TPluType::tpluGroup && item.PLU_ID == group;
            });
            if (!known) {
                TPluItem head;
                head.Id = int(items_.size());
                head.PLU_TYPE = TPluType::tpluGroup;
                head.PLU_ID = group;
                head.Caption = rows.value(r, QStringLiteral("PLU_TEKST")).toString();
                head.Colour = rows.value(r, QStringLiteral("PLU_KNAPPFARGE")).toInt();
                if (default_ < 0)
                    default_ = head.Id;
                items_.append(head);
            }
            member.PLU_TYPE = TPluType::tpluGroupMember;
            member.PLU_ID = group;
        }
        // Taken after a new head was appended: on an empty list the head gets 0 and its first
        // member 1. A member without a group keeps the default type tpluDirect.
        member.Id = int(items_.size());
        const QString name = rows.value(r, QStringLiteral("PLM_NAVN")).toString().trimmed();
        member.Caption =
            name.isEmpty() ? rows.value(r, QStringLiteral("VA_NAVN")).toString().trimmed() : name;
        member.Va_ID = rows.value(r, QStringLiteral("VA_ID")).toString().trimmed();
        member.Colour = rows.value(r, QStringLiteral("PLM_KNAPPFARGE")).toInt();
        member.BrukVarePrisen = rows.value(r, QStringLiteral("PLM_BRUKVAREPRISEN")).toInt() != 0;
        member.Pris = Money::fromSqlValue(rows.value(r, QStringLiteral("VA_PRIS")));
        member.VeilPris = Money::fromSqlValue(rows.value(r, QStringLiteral("VA_VEILPRIS")));
        if (member.BrukVarePrisen)
            member.Caption = PricedCaption(member.Caption, member.Pris, floatFormat, locale);
        items_.append(member);
    }
}

const TPluItem& PluPanel::ItemByTag(int tag) const
{
    // Also catches the -1 that DefaultPluItem gives when there are no groups.
    if (tag < 0 || tag >= items_.size())
        throw Exception(QStringLiteral("Fant ikke TPluItem"));
    return items_.at(tag);
}

QList<QPair<int, QRect>> PluPanel::ButtonPlaces(int buttonSize, int horzSpace) const
{
    QList<QPair<int, QRect>> places;
    // Starts below the group row: with buttonSize 60 the direct buttons sit at 70, 140 and so on.
    int directTop = buttonSize + 10;
    int groupLeft = 0;
    for (const TPluItem& item : items_) {
        if (item.PLU_TYPE == TPluType::tpluDirect) {
            places.append({item.Id, QRect(0, directTop, buttonSize, buttonSize)});
            directTop += buttonSize + 10;
        } else if (item.PLU_TYPE == TPluType::tpluGroup) {
            places.append({item.Id, QRect(groupLeft, 0, buttonSize, buttonSize)});
            groupLeft += buttonSize + horzSpace;
        }
    }
    return places;
}

QList<QPair<int, QRect>> PluPanel::MemberPlaces(int pluId, int buttonSize, int horzSpace,
                                                int clientWidth) const
{
    QList<QPair<int, QRect>> places;
    const int startLeft = buttonSize + horzSpace;
    int left = startLeft;
    int top = buttonSize + 10;
    for (const TPluItem& item : items_) {
        if (item.PLU_TYPE != TPluType::tpluGroupMember || item.PLU_ID != pluId)
            continue;
        places.append({item.Id, QRect(left, top, buttonSize, buttonSize)});
        // Looks ahead to whether another button and its gap still fit. With size 60, gap 10 and
        // width 300, members go at 70, 140 and 210; there 300 < 350 starts a new row. The test
        // follows the placement, so even a very narrow panel gets one member per row.
        if (clientWidth < left + 2 * (buttonSize + horzSpace)) {
            left = startLeft;
            top += buttonSize + 10;
        } else {
            left += buttonSize + horzSpace;
        }
    }
    return places;
}
