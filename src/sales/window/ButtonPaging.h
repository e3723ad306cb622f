#pragma once

// The button panels of the sales screen: one receipt panel and one line panel show at a time.
enum class ButtonPanel
{
    pnlButtons,
    pnlButtons2,
    pnlButtons3,
    pnlLineButtons,
    pnlLineButtons2
};

class ButtonPaging
{
public:
    bool isVisible(ButtonPanel panel) const;

    void btnPnlButtons2Click() { receipt_ = ButtonPanel::pnlButtons2; }
    void btnPnlButtons3Click() { receipt_ = ButtonPanel::pnlButtons3; }
    void btnTilbakeClick() { receipt_ = ButtonPanel::pnlButtons; }
    void btnTilbake3Click() { receipt_ = ButtonPanel::pnlButtons2; }
    void SpeedButton1Click() { line_ = ButtonPanel::pnlLineButtons2; }
    void BitBtn10Click() { line_ = ButtonPanel::pnlLineButtons; }
    // The product field was entered: the main receipt panel shows and the line panels hide.
    void edVa_IdEnter();
    // A line was chosen in the grid: its panels show again.
    void gridEntered() { linePanelsShown_ = true; }

private:
    ButtonPanel receipt_ = ButtonPanel::pnlButtons;
    ButtonPanel line_ = ButtonPanel::pnlLineButtons;
    bool linePanelsShown_ = true;
};
