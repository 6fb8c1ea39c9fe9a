#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

namespace {

QtMessageHandler g_previous = nullptr;

// The offscreen platform reports what it cannot do for every window shown.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    g_previous(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // gtest_discover_tests runs this program without the test's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_previous = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
