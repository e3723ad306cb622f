/*
 * Fills in missing pictures for a fixed range of counting rows from bitmaps built into the
 * program. It first asks which rows lack one, then looks each id up in a table and stores the
 * matching bitmap, so a run with nothing missing loads no bitmap.
 */
#include "frame/data/CoinPictures.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

#include <QFile>

namespace {

struct CoinPicture
{
    int peId;
    const char* resource;
};

// The ids must cover the range 11 to 20 in the query below; an id without an entry here would
// simply stay without a picture.
constexpr CoinPicture kPictures[] = {
    {11, "pengeenhet_sek_1"},    {12, "pengeenhet_sek_2"},   {13, "pengeenhet_sek_5"},
    {14, "pengeenhet_sek_10"},   {15, "pengeenhet_sek_20"},  {16, "pengeenhet_sek_50"},
    {17, "pengeenhet_sek_100"},  {18, "pengeenhet_sek_200"}, {19, "pengeenhet_sek_500"},
    {20, "pengeenhet_sek_1000"},
};

QByteArray bitmapResource(const char* name)
{
    QFile file(QStringLiteral(":/BITMAP/%1").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Bildet %1 mangler i programmet").arg(QLatin1String(name)));
    return file.readAll();
}

} // namespace

void CoinPictures::FillMissing(db::Connection& connection)
{
    const db::Rows missing = connection.query(
        QStringLiteral("SELECT PE_ID FROM PENGEENHET WHERE PE_ID BETWEEN 11 AND 20 AND Pe_Bilde IS NULL"));
    for (int row = 0; row < missing.size(); ++row) {
        const int peId = missing.value(row, QStringLiteral("PE_ID")).toInt();
        for (const CoinPicture& picture : kPictures) {
            if (picture.peId != peId)
                continue;
            // The null test is repeated so that a picture stored since the query is not
            // overwritten.
            connection.exec(
                QStringLiteral("UPDATE PENGEENHET SET Pe_Bilde = ? WHERE PE_ID = ? AND Pe_Bilde IS NULL"),
                {bitmapResource(picture.resource), peId});
        }
    }
}
