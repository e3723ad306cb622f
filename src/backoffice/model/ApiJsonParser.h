#pragma once

#include "backoffice/model/ApiJson.h"

#include <QByteArray>

// Reads a reply body: any JSON value at the top (an object, or a bare true, number or string), numbers with
// the digits they were written with. Raises an Exception that tells where the text stops being JSON.
namespace ApiJsonParser {

// Deeper nesting than this is refused rather than followed.
inline constexpr int MaxDepth = 512;

ApiJsonValue parse(const QByteArray& utf8);

} // namespace ApiJsonParser
