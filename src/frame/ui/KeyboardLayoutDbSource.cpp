/*
 * Reads a keyboard layout from two tables by its id: one row for the layout itself and a row for
 * each key, which is converted and passed to the callback straight away.
 */
#include "frame/ui/KeyboardLayoutDbSource.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

std::optional<QString> KeyboardLayoutDbSource::spaceKeyCaption(int keyboardId)
{
    const db::Rows rows =
        connection_.query(QStringLiteral("select * from Keyboard where Keyb_Id = ?"), {keyboardId});
    // No row means no such layout, which differs from a layout whose caption is empty.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0, QStringLiteral("Keyb_SpacekeyCaption")).toString();
}

void KeyboardLayoutDbSource::readKeys(int keyboardId, const std::function<void(const KeyboardKeyRow&)>& onRow)
{
    const db::Rows rows =
        connection_.query(QStringLiteral("select * from KeyboardKey where Kk_Keyb_Id = ?"), {keyboardId});
    for (int row = 0; row < rows.size(); ++row) {
        KeyboardKeyRow key;
        bool isNumber = false;
        key.tag = rows.value(row, QStringLiteral("Kk_Tag")).toInt(&isNumber);
        // A tag that is null or not a number stops the reading here; rows before it have already
        // been handed over.
        if (!isNumber)
            throw Exception(QStringLiteral("Tasten har ingen gyldig Kk_Tag"));
        key.value = rows.value(row, QStringLiteral("KK_Value")).toString();
        key.valueShift = rows.value(row, QStringLiteral("KK_ValueShift")).toString();
        key.valueAlt = rows.value(row, QStringLiteral("KK_ValueAlt")).toString();
        key.valueShiftAlt = rows.value(row, QStringLiteral("KK_ValueShiftAlt")).toString();
        key.valueAltGr = rows.value(row, QStringLiteral("KK_ValueAltGr")).toString();
        key.valueShiftAltGr = rows.value(row, QStringLiteral("KK_ValueShiftAltGr")).toString();
        // A value that does not convert to a number counts as 0 and hides the key.
        key.visible = rows.value(row, QStringLiteral("Kk_Visible")).toInt() != 0;
        onRow(key);
    }
}
