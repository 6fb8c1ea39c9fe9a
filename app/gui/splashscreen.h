#pragma once
// SPLASHSCREEN: the borderless picture shown at start-up when "Klogo" is "1".
// SHOW puts it on top, starts its 3-second one-shot timer, lets it paint and
// pauses start-up one second; TIMER closes it. It never covers a start-up
// message or the log-on dialog: it goes away as soon as a box goes through
// the prompt seam or another dialog is shown.

#include <QDialog>

class QLabel;

namespace brodex {

class SPLASHSCREEN : public QDialog {
    Q_OBJECT
public:
    // The pause of SHOW, in milliseconds (tests make it short).
    static int pauseMilliseconds;

    explicit SPLASHSCREEN(QWidget* owner = nullptr);
    ~SPLASHSCREEN() override;

    // The splash screen on screen now, nullptr when none.
    static SPLASHSCREEN* current();
    // Closes the splash screen on screen, if any (before a start-up dialog).
    static void dismiss();

    void SHOW();
    void TIMER();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brodex
