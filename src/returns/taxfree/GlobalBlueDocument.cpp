/*
 * Builds one Global Blue request as a DOM tree under a Message root, to be saved to a file or
 * returned as text. The request methods find or create containers with child and append values
 * with add, so the order of the calls is the order of the elements in the XML. Nothing clears the
 * tree between requests, so each request needs a new document.
 */
#include "returns/taxfree/GlobalBlueDocument.h"

#include "frame/Exception.h"
#include "frame/WholeFile.h"

// The quotes make T a literal in Qt's format. The result carries no time zone or offset.
QString GlobalBlueDateTime(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

TGlobalBlueDocument::TGlobalBlueDocument(QLocale locale)
    : locale_(std::move(locale))
{
    message_ = document_.createElement(QStringLiteral("Message"));
    document_.appendChild(message_);
}

// Returns the first element of that name, creating it if needed. QDomElement refers to a shared
// node, so changes made through the returned copy reach the document.
QDomElement TGlobalBlueDocument::child(QDomElement parent, const QString& name)
{
    QDomElement existing = parent.firstChildElement(name);
    if (!existing.isNull())
        return existing;
    QDomElement element = document_.createElement(name);
    parent.appendChild(element);
    return element;
}

// Appends a new element even when the name is already present, which is how DetailedAmount can
// repeat. Empty text gives an empty element, not a missing one.
QDomElement TGlobalBlueDocument::add(QDomElement parent, const QString& name, const QString& text)
{
    QDomElement element = document_.createElement(name);
    if (!text.isEmpty())
        element.appendChild(document_.createTextNode(text));
    parent.appendChild(element);
    return element;
}

// The values are matched to the names by position, so callers must pass exactly nine texts in this
// order.
void TGlobalBlueDocument::addAmountLine(QDomElement amounts, const QStringList& values)
{
    static const QStringList names{QStringLiteral("GrossAmount"),    QStringLiteral("UnitGrossAmount"),
                                   QStringLiteral("ProductCode"),    QStringLiteral("ReceiptNumber"),
                                   QStringLiteral("ReceiptDate"),    QStringLiteral("VATRate"),
                                   QStringLiteral("VATAmount"),      QStringLiteral("Quantity"),
                                   QStringLiteral("GoodDescription")};
    QDomElement line = add(amounts, QStringLiteral("DetailedAmount"), {});
    for (int i = 0; i < names.size(); ++i)
        add(line, names[i], values[i]);
}

// A sale without an id still gets its receipt fields, left empty. The same containers are found
// again for each line, so all amount lines gather under one Amounts element.
void TGlobalBlueDocument::ChequeRequest(const TaxFreeSale& sale, const QList<Percent>& rates,
                                        const QString& configFolder)
{
    QDomElement request = child(message_, QStringLiteral("ChequeRequest"));
    const QString receipt = sale.Or_Id ? QString::number(*sale.Or_Id) : QString();
    for (const TaxFreeSale::Line& line : sale.lines) {
        if (!rates.contains(line.Ol_Mvasats))
            continue;
        const qint64 quantity = line.Ol_Antall.thousandths();
        // Money serves only to round the quantity to a whole number, with halves going to the even
        // side. A quantity of 2.5 is 2500 thousandths, then 2500000 micros, and is sent as 2; 3.5
        // is sent as 4.
        const Money whole = Money::fromMicros(quantity * 1000).roundedTo(0, RoundingMode::HalfToEven);
        addAmountLine(child(child(request, QStringLiteral("ChequeDetails")), QStringLiteral("Amounts")),
                      {amount(line.Ol_Linjesum), amount(line.Ol_Salgspris), line.Ol_Va_Id, receipt,
                       GlobalBlueDateTime(sale.Or_Tidspunkt), line.Ol_Mvasats.toString(locale_, 2),
                       amount(line.Ol_Linjesum - line.Ol_LinjesumEksMva),
                       QString::number(whole.micros() / Money::MicrosPerUnit), line.Ol_Navn});
    }
    add(child(request, QStringLiteral("TouristInfo")), QStringLiteral("Identifier"), {});
    add(request, QStringLiteral("SalesAssistantCode"), sale.Or_An_Id);
    add(request, QStringLiteral("ShopInvoiceNumber"), receipt);
    // With no folder the element is left out altogether, unlike the empty fields around it.
    if (!configFolder.isEmpty())
        add(request, QStringLiteral("ConfigFolder"), configFolder);
    add(request, QStringLiteral("PurchaseDate"), GlobalBlueDateTime(sale.Or_Tidspunkt));
}

void TGlobalBlueDocument::ManualChequeRequest(Money amountTyped, Percent rate, qint64 receiptNumber,
                                              const QDateTime& now, const QString& configFolder)
{
    QDomElement request = child(message_, QStringLiteral("ChequeRequest"));
    // The typed amount includes VAT, so the net is amount * 100 / (100 + rate). At 25 percent,
    // 1000 gives a net of 800 and a VAT amount of 200.
    const Money net = amountTyped.multipliedByRatio(100 * Percent::MicrosPerPercent,
                                                    100 * Percent::MicrosPerPercent + rate.micros());
    // One line stands for the whole amount: the quantity is 1, so unit and total are equal, and
    // product code and description are fixed texts.
    addAmountLine(child(child(request, QStringLiteral("ChequeDetails")), QStringLiteral("Amounts")),
                  {amount(amountTyped), amount(amountTyped), QStringLiteral("A1"),
                   QString::number(receiptNumber), GlobalBlueDateTime(now), rate.toString(locale_, 2),
                   amount((amountTyped - net).roundedTo(2, RoundingMode::HalfToEven)), QStringLiteral("1"),
                   QStringLiteral("GOODS")});
    add(child(request, QStringLiteral("TouristInfo")), QStringLiteral("Identifier"), {});
    add(request, QStringLiteral("SalesAssistantCode"), {});
    add(request, QStringLiteral("ShopInvoiceNumber"), {});
    if (!configFolder.isEmpty())
        add(request, QStringLiteral("ConfigFolder"), configFolder);
    add(request, QStringLiteral("PurchaseDate"), GlobalBlueDateTime(now));
}

void TGlobalBlueDocument::VoidRequest(const QString& docId, const QString& amountText)
{
    QDomElement request = child(message_, QStringLiteral("VoidRequest"));
    // The request element already exists here, so a blank id or amount leaves an empty VoidRequest
    // in the document.
    if (docId.trimmed().isEmpty() || amountText.trimmed().isEmpty())
        return;
    // The amount is typed text and is read by the locale's rules, then written again through
    // amount instead of being copied as typed.
    const auto value = Money::tryParse(amountText.trimmed(), locale_);
    if (!value)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig beløp").arg(amountText));
    add(request, QStringLiteral("GrossAmount"), amount(*value));
    add(request, QStringLiteral("DocID"), docId);
}

void TGlobalBlueDocument::ReissueRequest(const QString& docId, std::optional<Money> total)
{
    QDomElement request = child(message_, QStringLiteral("ReissueRequest"));
    // An absent total or a blank id leaves the request element empty; a total of zero is still
    // sent.
    if (docId.trimmed().isEmpty() || !total)
        return;
    add(request, QStringLiteral("GrossAmount"), amount(*total));
    add(request, QStringLiteral("DocID"), docId.trimmed());
}

void TGlobalBlueDocument::ReprintRequest()
{
    // The empty element is the whole request.
    child(message_, QStringLiteral("ReprintRequest"));
}

void TGlobalBlueDocument::SaveToFile(const QString& fileName) const
{
    WholeFile::Failure failure;
    // The declaration is put in front by hand because the tree has none. Both outputs indent by 2,
    // so the saved XML matches the text that is sent apart from this line.
    if (!WholeFile::write(fileName, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + document_.toByteArray(2),
                          &failure))
        throw Exception(QStringLiteral("Kan ikke skrive %1 (%2)").arg(fileName, failure.reason));
}

QString TGlobalBlueDocument::XmlText() const
{
    // The document holds no declaration, only its root.
    return document_.toString(2);
}
