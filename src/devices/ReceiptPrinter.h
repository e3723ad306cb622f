#pragma once

#include "devices/SerialHardware.h"
#include "frame/DrawerState.h"

#include <functional>
#include <optional>

class OposCashDrawer;
class OposPOSPrinter;

enum TPrinterFont
{
    fontA,
    fontB
};

// Whether the drawer's state lets a sale be saved where the drawer must be shut: a drawer that is open
// or whose state could not be read does not.
bool DrawerStateAllowsSave(TDrawerState state);

enum class TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

// The dialogs of a drawer opening asked for by a user: the login (the employee id, none when refused or
// cancelled) and the reason (its index, negative when cancelled).
struct DrawerOpeningDialogs
{
    std::function<std::optional<QString>(int minimumLevel)> login;
    std::function<int()> chooseReason;
};

// One receipt printer and the drawer behind it: ESC/POS on a serial line or network, or an OPOS printer.
class TReceiptPrinter : public TSerialHardware
{
    Q_OBJECT
public:
    TReceiptPrinter(THardware& owner, const QString& AConfigurationFileName, const QString& SectionKey);
    ~TReceiptPrinter() override;

    TPrinterFont Font() const { return Font_; }
    bool DoubleWide() const { return DoubleWide_; }
    void SetDoubleWide(bool on);
    bool Bold() const { return Bold_; }
    void SetBold(bool on);
    bool DoubleHigh() const { return DoubleHigh_; }
    void SetDoubleHigh(bool on);
    bool DoubleStrike() const { return DoubleStrike_; }
    void SetDoubleStrike(bool on);
    bool Emphasized() const { return Emphasized_; }
    void SetEmphasized(bool on);
    bool IncludeLogo() const { return IncludeLogo_; }
    void SetIncludeLogo(bool on) { IncludeLogo_ = on; }
    bool UsePrinterLogo() const { return UsePrinterLogo_; }
    const QString& LogoFileName() const { return LogoFileName_; }
    // A blank name or an existing file; another name is refused with a message.
    void SetLogoFileName(const QString& fileName);
    bool Disabled() const { return Disabled_; }
    void SetDisabled(bool disabled) { Disabled_ = disabled; }
    bool OposBufferMode() const { return OposBufferMode_; }
    const QString& OPosLogicalName() const { return OPosLogicalName_; }
    void SetOPosLogicalName(const QString& name);
    const QString& DrawerOPosLogicalName() const { return DrawerOPosLogicalName_; }
    void SetDrawerOPosLogicalName(const QString& name);
    void SetCutPaperOnThisText(const QString& text, int blankLinesBefore, int blankLinesAfter);
    // The on-screen copy of every printed line.
    void SetPrintDisplay(std::function<void(const QString&)> display) { PrintDisplay_ = std::move(display); }
    // Told the status word of each status update of an OPOS printer.
    void SetOnStatusWord(std::function<void(const QString&)> onStatus)
    {
        onStatusWord_ = std::move(onStatus);
    }
    void SetDrawerOpeningDialogs(DrawerOpeningDialogs dialogs) { drawerDialogs_ = std::move(dialogs); }

    OposPOSPrinter* OposPrinter() const { return oposPrinter_; }
    OposCashDrawer* OposDrawer() const { return oposDrawer_; }

    void InitPrinter();
    void Print(const QString& s);
    void PrintAndFeed();
    void PrintTitle(const QString& s);
    void PrintWithoutOpenDrawer(const QString& s);
    void PrintBarcode(const QString& s, bool PrintHRI, int Height, QChar BarcodeType);
    void PrintBarcode(const QString& s, const QString& FormatMask);
    void PrintBitMap(const QString& AFileName, int Width = -11);
    void PrintRaw(const QString& s);
    void SetAlign(TAlignment Align);
    void SelectFont(TPrinterFont AFont);
    void SetDoubleStrikePrint(bool SetOn);
    void SelectPageMode();
    void PrintPageModeBatch();
    void PrintLogoFile();
    void StartTransaction();
    void CommitTransaction();
    QString GetCharacterSetList() const;
    void CutPaper();
    void FlushBuffer();
    // False when the drawer was not kicked; a failure of an OPOS drawer is shown.
    bool OpenDrawer();
    // The drawer key: login when asked, a reason, the kick and the journal entry; false when no reason
    // was chosen.
    bool OpenDrawer(bool LoginRequired);
    // Unknown when the printer does not answer in time, answers something else, or is still being asked.
    TDrawerState GetDrawerState();
    QByteArray GetCutPaperCommandString() const;
    static QByteArray GetBarCodeCommandString() { return QByteArray("\x1d\x48", 2); }
    void SendToOPos(const QString& s, bool ACutPaper);

    static QString StatusWord(int code);
    static QString StatusName(int code);

private:
    void select();
    bool write(const QByteArray& bytes);
    void showOnDisplay(const QByteArray& printerBytes);
    void drawerAnswer(const QByteArray& bytes);
    // The OPOS drawer is enabled, opened now if it was not.
    bool oposDrawerReady();
    void statusUpdate(int code);

    TPrinterFont Font_ = fontA;
    bool DoubleWide_ = false;
    bool Bold_ = false;
    bool DoubleHigh_ = false;
    bool DoubleStrike_ = false;
    bool Emphasized_ = false;
    bool IncludeLogo_ = false;
    bool UsePrinterLogo_ = false;
    QString LogoFileName_;
    QString OPosLogicalName_;
    QString DrawerOPosLogicalName_;
    bool Disabled_ = false;
    bool OposBufferMode_ = false;
    QString CutPaperOnThisText_;
    int CutPaperOnThisTextBlankLinesBefore_ = 0;
    int CutPaperOnThisTextBlankLinesAfter_ = 0;
    std::function<void(const QString&)> PrintDisplay_;
    std::function<void(const QString&)> onStatusWord_;
    DrawerOpeningDialogs drawerDialogs_;
    TAlignment oposAlignment_ = TAlignment::taCenter;
    QString oposBuffer_;
    OposPOSPrinter* oposPrinter_ = nullptr;
    OposCashDrawer* oposDrawer_ = nullptr;
    QByteArray buf_;
    bool answer_received_ = true;
};
