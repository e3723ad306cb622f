#pragma once

#include "frame/actions/StatusBar.h"

#include <QColor>
#include <QPixmap>

// The small pictures of the status bar, painted here so the till needs no graphic files.
namespace StatusPictures {

constexpr int size = 16;

// The image list of the status bar: 0 error, 1 information, 4 printer error, 5 printer ok, 6 printer
// warning. Any other index gives a null picture.
QPixmap Picture(int index);

// A reachability flag: a pole with a cloth of the flag's colour.
QPixmap Flag(ReachabilityFlag flag);
QColor FlagColour(ReachabilityFlag flag);
// Where the cloth lies inside the flag picture.
QRect FlagCloth();

} // namespace StatusPictures
