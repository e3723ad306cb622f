#pragma once

namespace db {
class Connection;
}

// The pictures of the Swedish coins and notes that the till carries: a counting row of PENGEENHET with id
// 11 to 20 and no picture gets the picture of its value; other rows are left alone.
class CoinPictures
{
public:
    static void FillMissing(db::Connection& connection);
};
