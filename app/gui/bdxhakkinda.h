#pragma once
// BDXHAKKINDA: the about box ("Hakkında", F4): the program's name and title,
// the four credit lines of the installation and the program's icon; "Tamam"
// or the close box ends it.

#include <QDialog>

#include "app/startup.h"

namespace brodex {

class BDXHAKKINDA : public QDialog {
    Q_OBJECT
public:
    explicit BDXHAKKINDA(QWidget* owner, const AboutCredits& credits = readAboutCredits());
};

}  // namespace brodex
