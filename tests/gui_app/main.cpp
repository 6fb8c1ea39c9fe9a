// GUI tests of the application frame, on the offscreen platform.
//
// Run as "test_gui_app --hold-instance-lock [FOLDER]" the program instead takes
// the single-instance lock (in the temp folder FOLDER when given, else where
// its environment says), like a running copy of the program, prints "locked"
// and holds it until its standard input closes; exit code 3 when refused.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/conventions.h"
#include "app/isapprunning.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--hold-instance-lock") == 0) {
        if (argc == 3) {
            qputenv("TMPDIR", argv[2]);
            qunsetenv("XDG_RUNTIME_DIR");
        }
        if (brodex::ISAPPRUNNING(QString::fromLatin1(brodex::kInstanceName))) return 3;
        std::puts("locked");
        std::fflush(stdout);
        char buffer[64];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
