// brodex-tr: the Brodex 2.0 hatchery program.

#include <QApplication>

#include "app/gui/app.h"

int main(int argc, char** argv) {
    brodex::preferTurkishForQt();
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brodex-Tr"));
    brodex::APP app;
    return app.START();
}
