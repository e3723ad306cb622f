#pragma once

#include <QString>

class IniAccess;
class Prompter;
class TapiWrapper;
namespace db {
class Connection;
}

// What the return dialogs reach: the back office (none without one), the shop database, the ini file, the
// clerk's messages and the settings row's payment product.
struct ReturnDialogServices
{
    const TapiWrapper* api;
    db::Connection& shop;
    const IniAccess& ini;
    Prompter& prompter;
    QString IN_BETALING_VA_ID;
};
