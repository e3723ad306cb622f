/*
 * Modal dialog with one button per reader: a click stores the side and accepts, Avbryt rejects,
 * and Execute turns the dialog's result into a bool.
 */
#include "devices/readers/VelgMifareKortleser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVelgMifareKortleser::TfrmVelgMifareKortleser(const QString& Reader1Description,
                                                 const QString& Reader2Description, QWidget* parent)
    : TfrmGeneric(parent)
    , left_(new QPushButton(Reader1Description, this))
    , right_(new QPushButton(Reader2Description, this))
{
    setWindowTitle(QStringLiteral("Velg kortleser"));
    auto* cancel = new QPushButton(QStringLiteral("Avbryt"), this);
    auto* sides = new QHBoxLayout;
    sides->addWidget(left_);
    sides->addWidget(right_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(cancel);
    connect(left_, &QPushButton::clicked, this, [this] {
        // Stored before accept() ends the exec() loop, so the caller finds the side set.
        side_ = TReaderSide::rsLeft;
        accept();
    });
    connect(right_, &QPushButton::clicked, this, [this] {
        side_ = TReaderSide::rsRight;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool TfrmVelgMifareKortleser::Execute()
{
    // A rejected dialog leaves side_ as it was, rsLeft from the start, so ReaderSide() tells a
    // choice only after this returned true.
    return exec() == QDialog::Accepted;
}

#include "moc_VelgMifareKortleser.cpp"
