#include "frame/routines/ProductCodes.h"

#include "frame/Functions.h"

#include <algorithm>

namespace routines {

QString GetEAN13CheckDigit(const QString& code)
{
    if (code.size() != 12)
        return {};
    // The program's routine reads the first 12 of 13 characters; the 13th is only a place holder.
    return QString::number(Functions::GetEAN13CheckDigit(code + QLatin1Char('0')));
}

QString MakeEAN(const QString& code)
{
    if ((code.size() != 12 && code.size() != 13) ||
        !std::all_of(code.cbegin(), code.cend(), Functions::IsDigitChar))
        return {};
    if (!Functions::CheckEAN13(code, true))
        return {};
    return Functions::EAN13ToBarcodeText(code);
}

} // namespace routines
