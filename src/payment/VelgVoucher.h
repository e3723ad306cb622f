#pragma once

#include "frame/ui/Generic.h"
#include "payment/VoucherLookup.h"

#include <QList>
#include <QLocale>

class QLabel;
class QPushButton;
class QTableWidget;

// "Velg gavekort" / "Velg tilgodelapp": the vouchers that one short number matches; a used one cannot be
// chosen.
class TfrmVelgVoucher final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmVelgVoucher(VoucherKind kind, const QList<VoucherRow>& rows, QLocale locale,
                    QWidget* parent = nullptr);

    // The chosen row; none when cancelled.
    std::optional<int> Run();

private:
    void currentRowChanged();

    VoucherKind kind_;
    QList<VoucherRow> rows_;
    QTableWidget* grdVouchers;
    QLabel* lblUsedWarning;
    QPushButton* btnVelg;
    QPushButton* btnAvbryt;
    QPushButton* btnHjelp;
};

// The chooser of the look-up windows: a window of its own for each choice.
class VoucherChooserWindow final : public IVoucherChooser
{
public:
    VoucherChooserWindow(QLocale locale, QWidget* parent)
        : locale_(std::move(locale))
        , parent_(parent)
    {}
    std::optional<int> Execute(VoucherKind kind, const QList<VoucherRow>& rows) override;

private:
    QLocale locale_;
    QWidget* parent_;
};
