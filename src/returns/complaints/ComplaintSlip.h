#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

class ComplaintTables;
class PrintJob;

// The shop and the complaint on the head of its slip.
struct ComplaintSlipHead
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ADR3;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_KASSENR;
    QDateTime now;
    QString An_Navn;
    qint64 Rek_Id = 0;
    // The receipt-printer templates' folder ("Report").
    QString reportFolder;
    QLocale locale;
};

// The slip of an approved complaint under the template "Complaint.txt": once, and once more for the
// customer when goods are repaired for them.
class ComplaintSlip
{
public:
    explicit ComplaintSlip(ComplaintSlipHead head)
        : head_(std::move(head))
    {}

    QList<PrintJob> Copies(const ComplaintTables& tables) const;

private:
    PrintJob slip(const ComplaintTables& tables) const;

    ComplaintSlipHead head_;
};
