// libFuzzer target: the RTF reader on arbitrary bytes, then the writer and
// the reader again on what was read. Runs on the offscreen platform.

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "editor/gui/rtfreader.h"
#include "editor/gui/rtfwriter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    if (!brodex::editor::RtfReader().read(input, &doc)) return 0;
    const QByteArray again = brodex::editor::RtfWriter().write(doc);
    QTextDocument back;
    if (!brodex::editor::RtfReader().read(again, &back)) std::abort();  // our own output must read
    if (back.toPlainText() != doc.toPlainText()) {                      // and keep its text
        std::fprintf(stderr, "text changed through the writer:\n%s\n%s\n",
                     doc.toPlainText().toUtf8().toHex(' ').constData(),
                     back.toPlainText().toUtf8().toHex(' ').constData());
        std::abort();
    }
    return 0;
}
