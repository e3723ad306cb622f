/*
 * Works out a picture's page orientation and its scaled size.
 */
#include "browser/PictureFit.h"

namespace PictureFit {

QPageLayout::Orientation OrientationFor(const QSize& picture)
{
    return picture.width() < picture.height() ? QPageLayout::Portrait : QPageLayout::Landscape;
}

QRect Fitted(const QSize& picture, const QSize& page)
{
    if (picture.isEmpty() || page.isEmpty())
        return {};
    // Compared crosswise in whole numbers: picture height / width against page height / width.
    const qint64 pictureAcross = qint64(picture.height()) * page.width();
    const qint64 pageAcross = qint64(page.height()) * picture.width();
    // A 200 x 400 picture on a 1000 x 1000 page compares 400000 with 200000, so height is the
    // limit and the result is 500 x 1000.
    if (pictureAcross > pageAcross)
        return {0, 0, int(qint64(page.height()) * picture.width() / picture.height()), page.height()};
    return {0, 0, page.width(), int(qint64(page.width()) * picture.height() / picture.width())};
}

} // namespace PictureFit
