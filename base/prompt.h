#pragma once
// The one seam for every message box, question and file dialog of the
// program. The widgets layer installs a Qt implementation; tests install
// ScriptedPrompt, which records every box and answers from a queue; the
// command-line tool installs a console implementation.

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace brodex {

struct PromptBox {
    enum class Icon { None, Information, Warning, Stop, Question };
    enum class Buttons { Ok, YesNo, YesNoCancel };

    QString caption;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QObject* owner = nullptr;  // nullptr: no owner window
    // The button Enter presses: the first one (Tamam, Evet), or Hayır for a
    // question whose Evet destroys something.
    enum class DefaultButton { First, No };
    DefaultButton defaultButton = DefaultButton::First;
};

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString caption;
    QString folder;       // initial folder
    QString fileName;     // initial file name
    QStringList filters;  // "Description (pattern)" or bare patterns, as the caller wants them shown
    int selectedFilter = 0;
    QObject* owner = nullptr;
};

struct FileDialogResult {
    QString path;  // empty when cancelled
    int selectedFilter = 0;
};

class Prompt {
public:
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Prompt() = default;
    virtual Answer show(const PromptBox& box) = 0;
    virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
    // Busy pointer on the shell window while a long computation runs.
    virtual void setBusy(bool busy) { (void)busy; }

    // The installed prompt (a console one until another is installed).
    static Prompt& instance();
    // Installs p (not owned); nullptr restores the console prompt.
    static void install(Prompt* p);
    // The prompt installed now, nullptr for the console one.
    static Prompt* installed();
    // Called before every box (showBox, askYesNo): the start-up picture steps
    // aside so that it never covers a message. nullptr: none.
    using BeforeBoxHook = void (*)();
    static void setBeforeBoxHook(BeforeBoxHook hook);
    static BeforeBoxHook beforeBoxHook();
};

// Shorthands used all over the program.
Prompt::Answer showBox(const QString& caption, const QString& text, PromptBox::Icon icon,
                       PromptBox::Buttons buttons = PromptBox::Buttons::Ok, QObject* owner = nullptr);
// Yes/No question box; true only for Yes.
bool askYesNo(const QString& caption, const QString& text, PromptBox::Icon icon = PromptBox::Icon::Question,
              QObject* owner = nullptr, PromptBox::DefaultButton defaultButton = PromptBox::DefaultButton::First);

// Answers nothing interactively: prints boxes to standard error and answers
// questions with a fixed answer (No by default). For headless runs.
class ConsolePrompt : public Prompt {
public:
    explicit ConsolePrompt(Answer questionAnswer = Answer::No) : m_answer(questionAnswer) {}
    Answer show(const PromptBox& box) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;

private:
    Answer m_answer;
};

// Test double: records every box and file dialog, answers from queues.
// An empty answer queue answers Ok for Ok boxes and No for questions; an empty
// file queue cancels.
class ScriptedPrompt : public Prompt {
public:
    // Installs itself for its lifetime; the prompt it replaced comes back afterwards.
    ScriptedPrompt() : m_previous(Prompt::installed()) { Prompt::install(this); }
    ~ScriptedPrompt() override { Prompt::install(m_previous); }

    Answer show(const PromptBox& box) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    void setBusy(bool busy) override;

    QList<Answer> answers;
    QList<FileDialogResult> files;
    QList<PromptBox> boxes;
    QList<FileDialogRequest> dialogs;
    QList<bool> busyChanges;

private:
    Prompt* m_previous;
};

}  // namespace brodex
