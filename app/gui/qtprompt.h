#pragma once
// The prompt seam on real widgets: QMessageBox and Qt's own (non-native)
// QFileDialog, so that every box and dialog speaks Turkish. Standard buttons
// get their Turkish texts explicitly, even when Qt's translations are missing.
// Save dialogs never ask before overwriting: the program asks its own question.

#include "base/prompt.h"

namespace brodex {

class QtPrompt : public Prompt {
public:
    Answer show(const PromptBox& box) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    void setBusy(bool busy) override;

private:
    int m_busy = 0;
};

}  // namespace brodex
