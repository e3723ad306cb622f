#pragma once

#include "settlement/StoreSummary.h"

#include <memory>

class QWidget;
class TfrmArbeiderDlg;

// The wait notice as the program's wait dialog, without its cancel button, over the given window.
class ArbeiderWaitNotice final : public IWaitNotice
{
public:
    explicit ArbeiderWaitNotice(QWidget* parent = nullptr);
    ~ArbeiderWaitNotice() override;

    void Show(const QString& message) override;
    void Close() override;
    TfrmArbeiderDlg* dialog() const { return dialog_.get(); }

private:
    QWidget* parent_;
    std::unique_ptr<TfrmArbeiderDlg> dialog_;
};
