#pragma once

#include "frame/Exception.h"

#include <QString>

// One quote editor (TfrmTilbud) as the main window hands it out.
class IQuoteEditor
{
public:
    virtual ~IQuoteEditor() = default;
    virtual QString Name() const = 0;
};

// How a new quote editor starts.
struct NewQuoteEditor
{
    QString name; // also the caption
    QString An_Id;
    QString An_Navn;
};

// Where the quote editors live: among the application's windows.
class IQuoteEditorHost
{
public:
    virtual ~IQuoteEditorHost() = default;
    // Creates an editor owned by the application for the employee and shows it modeless. Errors raise.
    virtual IQuoteEditor* CreateQuoteEditor(const NewQuoteEditor& settings) = 0;
};

// Until the quote editor is part of the program a new quote is refused with a message of its own.
class NoQuoteEditorHost final : public IQuoteEditorHost
{
public:
    IQuoteEditor* CreateQuoteEditor(const NewQuoteEditor&) override
    {
        throw Exception(QStringLiteral("Tilbudsmodulen er ikke tilgjengelig"));
    }
};
