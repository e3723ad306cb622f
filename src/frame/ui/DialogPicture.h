#pragma once

#include "frame/Prompter.h"

#include <QPixmap>
#include <QString>

// The picture that tells a message's kind at a glance.
namespace DialogPicture {

// "warning", "error", "information" or "confirm"; empty for any other kind.
QString nameOf(TMsgDlgType type);
// Null for a kind without a picture.
QPixmap of(TMsgDlgType type, int size = 48);

} // namespace DialogPicture
