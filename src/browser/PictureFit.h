#pragma once

#include <QPageLayout>
#include <QRect>

// Where a picture goes on a printed page: portrait for a picture narrower than high, else landscape, and
// the largest rectangle at the page's top left corner that keeps the picture's proportions.
namespace PictureFit {

QPageLayout::Orientation OrientationFor(const QSize& picture);
QRect Fitted(const QSize& picture, const QSize& page);

} // namespace PictureFit
