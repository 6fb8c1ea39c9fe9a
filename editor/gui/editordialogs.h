#pragma once
// Seam for the platform dialogs of the report editor that tests must not
// open: the fixed-pitch font dialog, the print dialog and the printer set-up
// dialog. The Qt implementation is installed by default; tests install a
// scripted one. (Message boxes and file dialogs go through base/prompt.h.)

#include <QColor>
#include <QFont>
#include <optional>

class QPrinter;
class QWidget;

namespace brodex::editor {

class EditorDialogs {
public:
    struct FontChoice {
        QFont font;
        QColor colour;
    };

    virtual ~EditorDialogs() = default;

    // Font dialog listing fixed-pitch fonts only, preset with the given font
    // and text colour. Empty when the user cancelled.
    virtual std::optional<FontChoice> chooseFont(QWidget* owner, const QFont& font, const QColor& colour) = 0;
    // Print dialog for the printer; true when the user wants to print.
    virtual bool print(QWidget* owner, QPrinter& printer) = 0;
    // Printer set-up (page set-up) dialog for the printer.
    virtual bool printerSetup(QWidget* owner, QPrinter& printer) = 0;

    static EditorDialogs& instance();
    // Installs d (not owned); nullptr restores the Qt dialogs.
    static void install(EditorDialogs* d);
};

class QtEditorDialogs : public EditorDialogs {
public:
    std::optional<FontChoice> chooseFont(QWidget* owner, const QFont& font, const QColor& colour) override;
    bool print(QWidget* owner, QPrinter& printer) override;
    bool printerSetup(QWidget* owner, QPrinter& printer) override;
};

}  // namespace brodex::editor
