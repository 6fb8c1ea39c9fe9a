#pragma once
// The wait notice shown while a report is computed on the user-interface thread.

#include <QDialog>

#include "base/progress.h"

class QProgressBar;

namespace brodex {

class ACTALERT : public QDialog {
    Q_OBJECT
public:
    explicit ACTALERT(QWidget* owner = nullptr);
    // Shows a progress bar (for large files) and moves it; 0..1000.
    void setProgress(int permille);

private:
    QProgressBar* m_progress;
};

// Creates and shows the wait notice and lets it paint once before the work starts.
ACTALERT* AALERT(QWidget* owner);

// The notice's bar as the progress (0..1000) of a step that takes from..to
// of the bar; no notice, no progress.
Progress progressOf(ACTALERT* notice, int from = 0, int to = 1000);

}  // namespace brodex
