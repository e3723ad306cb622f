#pragma once

#include <QString>

// The Point terminal's driver library, loaded at run time from its absolute path and called as plain C
// functions. Every call blocks until the terminal is done; the library calls back into the program.
class FlexLibrary
{
public:
    using AccountNumberCallback = int (*)(const char16_t* text);
    using PrintCallback = int (*)(int unused, const char16_t* text);
    using DisplayCallback = void (*)(const char16_t* line1, const char16_t* line2);
    using CancelCallback = int (*)();

    // Raises the loader's reason when the library or one of its functions is missing.
    explicit FlexLibrary(const QString& path);
    ~FlexLibrary();
    FlexLibrary(const FlexLibrary&) = delete;
    FlexLibrary& operator=(const FlexLibrary&) = delete;

    int flxOpenRS232() const { return open_(); }
    void flxCloseRS232() const { close_(); }
    void registerCallbacks(AccountNumberCallback account, PrintCallback print, DisplayCallback display,
                           CancelCallback cancel) const;
    int flxNorCardTransaction(int type, int amount, int currency, int purchaseAmount) const;
    void flxLastReceipt() const { lastReceipt_(); }
    int flxNorAdmin(int code) const { return admin_(code, 0, 0); }
    int flxEndOfDay() const { return endOfDay_(); }
    int flxTotalReport() const { return totalReport_(); }

private:
    template <typename Function> void bind(Function& function, const char* name);

    void* handle_ = nullptr;
    int (*open_)() = nullptr;
    int (*close_)() = nullptr;
    int (*initCallback_)(int number, void* address) = nullptr;
    int (*cardTransaction_)(int type, int amount, int currency, int, int, int purchaseAmount, const char*,
                            const char*, int, int) = nullptr;
    int (*lastReceipt_)() = nullptr;
    int (*admin_)(int code, int, int) = nullptr;
    int (*endOfDay_)() = nullptr;
    int (*totalReport_)() = nullptr;
};
