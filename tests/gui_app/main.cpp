// GUI tests of the application frame, on the offscreen platform.
//
// Run as "test_gui_app --hold-instance-lock [FOLDER]" the program instead takes
// the single-instance lock (in the temp folder FOLDER when given, else where
// its environment says), like a running copy of the program, prints "locked"
// and holds it until its standard input closes; exit code 3 when refused.
// "--take-files FOLDER" does the same and also listens for files handed over
// by a second start, printing each one on a line of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>

#include "app/conventions.h"
#include "app/gui/instancechannel.h"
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
    if (argc == 3 && std::strcmp(argv[1], "--take-files") == 0) {
        qputenv("TMPDIR", argv[2]);
        qunsetenv("XDG_RUNTIME_DIR");
        QCoreApplication application(argc, argv);
        const QString name = QString::fromLatin1(brodex::kInstanceName);
        if (brodex::ISAPPRUNNING(name)) return 3;
        brodex::InstanceServer server(name);
        if (!server.listen()) return 4;
        QObject::connect(&server, &brodex::InstanceServer::fileHanded, [](const QString& path) {
            std::printf("%s\n", path.toUtf8().constData());
            std::fflush(stdout);
        });
        QSocketNotifier input(0, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&input] {
            char buffer[64];
            if (::read(0, buffer, sizeof buffer) <= 0) {
                input.setEnabled(false);
                QCoreApplication::quit();
            }
        });
        std::puts("locked");
        std::fflush(stdout);
        return application.exec();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
