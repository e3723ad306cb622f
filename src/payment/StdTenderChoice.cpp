/*
 * Offers the active tenders for a card, works out where their buttons go and holds the one picked.
 * Buttons() reads and filters the tenders, Layout() turns the number of visible ones into
 * rectangles, and Choose() or RemoveStandard() sets SelectedBf_Id. Layout() touches neither the
 * database nor the object, so it can be called with plain numbers.
 */
#include "payment/StdTenderChoice.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

#include <algorithm>

namespace {

constexpr int StdTenderMargin = 20;

} // namespace

QList<StdTenderButton> StdTenderChoice::Buttons(qint64 currentStandardBf_Id) const
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT BF_ID, BF_NAVN, BF_SYNLIG FROM BETALINGFORM JOIN VALUTA ON BF_VU_ID = VU_ID "
                       "WHERE BF_AKTIV = 1 ORDER BY BF_SIDE, BF_ID"));
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Det er ingen betalingsformer tilgjengelige"));
    QList<StdTenderButton> buttons;
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 id = rows.value(i, "BF_ID").toLongLong();
        // Tenders 2 and 10 are left out altogether without a usable card terminal, unlike hidden
        // tenders, which stay in the list with visible false.
        if ((id == 2 || id == 10) && !cardTerminalUsable_)
            continue;
        StdTenderButton button;
        button.Bf_Id = id;
        button.caption = rows.value(i, "BF_NAVN").toString().trimmed();
        button.visible = rows.value(i, "BF_SYNLIG").toInt() != 0;
        button.bold = button.visible && id == currentStandardBf_Id;
        buttons.append(button);
    }
    return buttons;
}

QList<QRect> StdTenderChoice::Layout(int visibleCount, int panelWidth, int panelHeight, int buttonHeight,
                                     int vertSpace)
{
    QList<QRect> places;
    if (visibleCount <= 0)
        return places;
    // At least one row, so a panel lower than a button cannot cause a division by zero below.
    const int rowsPerColumn = std::max(1, (panelHeight - StdTenderMargin) / (buttonHeight + vertSpace));
    const int columns = (visibleCount + rowsPerColumn - 1) / rowsPerColumn;
    const int usable = panelWidth - columns * StdTenderMargin - StdTenderMargin;
    // Both divisions round up. Seven buttons of height 50 and space 6 on a 400 by 300 panel give 5
    // rows, 2 columns and width 170; index 6 lands at x 210, y 76.
    const int width = (usable + columns - 1) / columns;
    for (int index = 0; index < visibleCount; ++index) {
        const int row = index % rowsPerColumn;
        const int column = index / rowsPerColumn;
        places.append(QRect(column * (width + StdTenderMargin) + StdTenderMargin,
                            row * (buttonHeight + vertSpace) + StdTenderMargin, width, buttonHeight));
    }
    return places;
}

void StdTenderChoice::Choose(qint64 Bf_Id, const QString& cardNumber)
{
    // The check comes before the assignment, so a refused choice leaves SelectedBf_Id as it was.
    if (Bf_Id == 6 && connection_
                          .query(QStringLiteral("SELECT RAKU_KU_ID FROM RABATTKORTKUNDE WHERE RAKU_RA_ID = ? "
                                                "AND RAKU_KU_ID IS NOT NULL"),
                                 {cardNumber})
                          .isEmpty())
        throw Exception(
            QStringLiteral("Kortet er ikke koblet til et kunde. Kreditt kan derfor ikke brukes."));
    SelectedBf_Id = Bf_Id;
}
