#include "base/prompt.h"

#include <cstdio>

namespace brodex {

namespace {
ConsolePrompt g_console;
Prompt* g_prompt = nullptr;
Prompt::BeforeBoxHook g_beforeBox = nullptr;

void beforeBox() {
    if (g_beforeBox) g_beforeBox();
}
}  // namespace

Prompt& Prompt::instance() { return g_prompt ? *g_prompt : g_console; }

void Prompt::install(Prompt* p) { g_prompt = p; }

Prompt* Prompt::installed() { return g_prompt; }

void Prompt::setBeforeBoxHook(BeforeBoxHook hook) { g_beforeBox = hook; }

Prompt::BeforeBoxHook Prompt::beforeBoxHook() { return g_beforeBox; }

Prompt::Answer showBox(const QString& caption, const QString& text, PromptBox::Icon icon, PromptBox::Buttons buttons,
                       QObject* owner) {
    PromptBox box;
    box.caption = caption;
    box.text = text;
    box.icon = icon;
    box.buttons = buttons;
    box.owner = owner;
    beforeBox();
    return Prompt::instance().show(box);
}

bool askYesNo(const QString& caption, const QString& text, PromptBox::Icon icon, QObject* owner,
              PromptBox::DefaultButton defaultButton) {
    PromptBox box;
    box.caption = caption;
    box.text = text;
    box.icon = icon;
    box.buttons = PromptBox::Buttons::YesNo;
    box.owner = owner;
    box.defaultButton = defaultButton;
    beforeBox();
    return Prompt::instance().show(box) == Prompt::Answer::Yes;
}

Prompt::Answer ConsolePrompt::show(const PromptBox& box) {
    QString text = box.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s %s\n", qPrintable(box.caption), qPrintable(text));
    return box.buttons == PromptBox::Buttons::Ok ? Answer::Ok : m_answer;
}

FileDialogResult ConsolePrompt::fileDialog(const FileDialogRequest&) { return {}; }

Prompt::Answer ScriptedPrompt::show(const PromptBox& box) {
    boxes.append(box);
    if (!answers.isEmpty()) return answers.takeFirst();
    return box.buttons == PromptBox::Buttons::Ok ? Answer::Ok : Answer::No;
}

FileDialogResult ScriptedPrompt::fileDialog(const FileDialogRequest& request) {
    dialogs.append(request);
    if (!files.isEmpty()) return files.takeFirst();
    return {};
}

void ScriptedPrompt::setBusy(bool busy) { busyChanges.append(busy); }

}  // namespace brodex
