// The log-on and password dialogs under the offscreen platform: real widgets
// and keys, the scripted prompt answering the boxes.

#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler g_previous = nullptr;

// The offscreen platform's notes about window hints say nothing about the program.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    g_previous(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previous = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
