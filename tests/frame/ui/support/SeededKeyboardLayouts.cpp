/*
 * Builds five keyboard layouts in memory and serves them through the layout source interface. Each
 * layout starts from one common row of keys, gets its own domain keys and national letters, and
 * finally has its empty modifier values filled in. The constructor stores the results in the
 * public maps, which the two read methods consult on each call, so changes made by a test take
 * effect.
 */
#include "support/SeededKeyboardLayouts.h"

#include "frame/Exception.h"

namespace {
// The values are keyboard ids from 0 to 4, and also index the domain and caption lists, so the
// orders must agree.
enum Layout
{
    NO,
    SE,
    FI,
    EE,
    UK
};

// A key's position here is its tag: '1' is 0, 'Q' is 10, Å is 20, Ø is 30, Æ is 31 and Õ is 44.
// Inserting a character shifts the fixed tags used below.
const QString Sequence = QStringLiteral("1234567890QWERTYUIOPÅASDFGHJKLØÆZXCVBNM- .@_Õ");

int tagOf(QChar key)
{
    return int(Sequence.indexOf(key));
}

QVector<KeyboardKeyRow> seedLayout(int layout)
{
    QVector<KeyboardKeyRow> rows;
    for (int tag = 0; tag < Sequence.size(); ++tag) {
        KeyboardKeyRow row;
        row.tag = tag;
        row.valueShift = Sequence.mid(tag, 1);
        row.value = row.valueShift.toLower();
        rows.append(row);
    }
    const QStringList domains = {QStringLiteral(".no"), QStringLiteral(".se"), QStringLiteral(".fi"),
                                 QStringLiteral(".ee"), QStringLiteral(".uk")};
    const QString com = layout == UK ? QStringLiteral(".co.uk") : QStringLiteral(".com");
    // The sequence fills tags 0 to 44, so these two keys get 45 and 46; for NO they are .no and
    // .com.
    for (const QString& value : {domains[layout], com}) {
        KeyboardKeyRow row;
        row.tag = int(rows.size());
        row.value = value;
        row.valueShift = value.toUpper();
        rows.append(row);
    }

    auto key = [&rows](int tag) -> KeyboardKeyRow& { return rows[tag]; };
    auto letters = [&](int tag, const QString& plain, const QString& shift) {
        key(tag).value = plain;
        key(tag).valueShift = shift;
    };
    auto altGr = [&](QChar letter, const QString& plain, const QString& shift) {
        key(tagOf(letter)).valueAltGr = plain;
        key(tagOf(letter)).valueShiftAltGr = shift;
    };

    // Only deviations from the common keys matter here; an empty string leaves that modifier to
    // the fallback below.
    switch (layout) {
    case NO:
        letters(20, "å", "Å");
        letters(30, "ø", "Ø");
        letters(31, "æ", "Æ");
        altGr('M', "µ", QString());
        altGr('E', "€", "€");
        break;
    case SE:
        letters(20, "å", "Å");
        letters(30, "ö", "Ö");
        letters(31, "ä", "Ä");
        altGr('Z', "3", "3");
        altGr('M', "µ", QString());
        altGr('E', "€", "€");
        break;
    case FI:
        letters(20, "å", "Å");
        letters(30, "ö", "Ö");
        key(30).valueAltGr = "ø";
        key(30).valueShiftAltGr = "Ø";
        letters(31, "ä", "Ä");
        key(31).valueAltGr = "æ";
        key(31).valueShiftAltGr = "Æ";
        altGr('T', "Þ", "þ");
        altGr('O', "œ", "Œ");
        altGr('S', "ß", "ß");
        altGr('D', "Ð", "ð");
        altGr('X', QString(), "·");
        altGr('M', "µ", "-");
        altGr('E', "€", "€");
        break;
    case EE:
        letters(20, "ä", "Ä");
        letters(30, "ö", "Ö");
        letters(31, "æ", "Æ");
        altGr('E', "€", "€");
        break;
    case UK:
        // These three letter keys are hidden rather than removed, so that tag and row index stay
        // equal.
        for (int tag : {20, 30, 31})
            key(tag).visible = false;
        altGr('4', "€", "€");
        break;
    }

    // Runs after the national letters are set, so that fallbacks pick up the final values. On NO,
    // M with AltGr gives µ, while with Shift and AltGr it falls back to M.
    for (KeyboardKeyRow& row : rows) {
        if (row.valueAlt.isEmpty())
            row.valueAlt = row.value;
        if (row.valueShiftAlt.isEmpty())
            row.valueShiftAlt = row.valueShift;
        if (row.valueAltGr.isEmpty())
            row.valueAltGr = row.value;
        if (row.valueShiftAltGr.isEmpty())
            row.valueShiftAltGr = row.valueShift;
    }
    key(44).visible = layout == EE;
    return rows;
}
} // namespace

SeededKeyboardLayouts::SeededKeyboardLayouts()
{
    const QStringList captions = {QStringLiteral("MELLOMROM"), QStringLiteral("MELLANSLAG"),
                                  QStringLiteral("VÄLINÄPPÄIN"), QStringLiteral("TÜHIKUKLAHV"),
                                  QStringLiteral("SPACE")};
    for (int layout = NO; layout <= UK; ++layout) {
        spaceCaptions.insert(layout, captions[layout]);
        keys.insert(layout, seedLayout(layout));
    }
}

std::optional<QString> SeededKeyboardLayouts::spaceKeyCaption(int keyboardId)
{
    if (!spaceCaptions.contains(keyboardId))
        return std::nullopt;
    return spaceCaptions.value(keyboardId);
}

void SeededKeyboardLayouts::readKeys(int keyboardId, const std::function<void(const KeyboardKeyRow&)>& onRow)
{
    int read = 0;
    for (const KeyboardKeyRow& row : keys.value(keyboardId)) {
        // With 2, two rows are delivered and the third throws; -1 never matches because the count
        // starts at 0. An unknown keyboard has no rows and so never fails.
        if (read++ == failAfterRows)
            throw Exception(QStringLiteral("Lesefeil"));
        onRow(row);
    }
}
