#pragma once

#include <QByteArray>

#include <initializer_list>

// The control bytes shared by the printer paths that speak ESC/POS.
namespace escpos {

constexpr char ESC = 27;
constexpr char GS = 29;
// How long a printer has to answer a drawer-state question.
constexpr int drawerAnswerTimeoutMs = 2000;

inline QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray result;
    for (int code : codes)
        result.append(char(code));
    return result;
}

} // namespace escpos
