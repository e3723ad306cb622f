#pragma once

#include "frame/ui/Generic.h"

class QPushButton;

// "Velg kortleser": which of the till's two Mifare readers holds the card meant, when both hold one.
class TfrmVelgMifareKortleser final : public TfrmGeneric
{
    Q_OBJECT

public:
    enum class TReaderSide
    {
        rsLeft,
        rsRight
    };

    TfrmVelgMifareKortleser(const QString& Reader1Description, const QString& Reader2Description,
                            QWidget* parent = nullptr);

    // True when a side was chosen.
    bool Execute();
    TReaderSide ReaderSide() const { return side_; }
    QPushButton* LeftButton() const { return left_; }
    QPushButton* RightButton() const { return right_; }

private:
    QPushButton* left_;
    QPushButton* right_;
    TReaderSide side_ = TReaderSide::rsLeft;
};
