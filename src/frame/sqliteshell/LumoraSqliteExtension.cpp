#include "frame/db/SqliteExtensions.h"
#include "frame/routines/SqlFunctions.h"

// The API table's layout only; calls go straight to the shared SQLite library the shell runs on.
#define SQLITE_CORE 1
#include <sqlite3ext.h>

// The entry point SQLite derives from the file name "lumorasqlite".
extern "C" __attribute__((visibility("default"))) int
sqlite3_lumorasqlite_init(sqlite3* handle, char** error, const sqlite3_api_routines* api)
{
    // The rules are compiled against the system's SQLite library: a shell with its own copy of SQLite
    // would hand over a handle that library does not know.
    if (api->libversion_number != &sqlite3_libversion_number) {
        *error = sqlite3_mprintf("lumorasqlite: the shell must use the system's shared SQLite library");
        return SQLITE_ERROR;
    }
    if (!db::installSqliteTextRules(handle) || !routines::installSqliteFunctions(handle)) {
        *error = sqlite3_mprintf("lumorasqlite: %s", sqlite3_errmsg(handle));
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}
