#pragma once

#include <QString>

// True for the bytes a query value keeps as they are: A-Z, a-z, 0-9 and ! ' ( ) * - . _ ~.
bool IsUnreservedChar(uchar byte);

// The query and path encoding of back-office addresses: the text's UTF-8 bytes, unreserved bytes as they
// are, a space as "+", every other byte as "%" and two upper-case hexadecimal digits ("a b/ø" gives
// "a+b%2F%C3%B8").
QString UrlEncode(const QString& text);
