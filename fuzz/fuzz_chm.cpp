// libFuzzer target: the help file reader on arbitrary bytes written to a
// file (chmlib opens files by name): open, list, read every object, parse
// both sitemaps, resolve keywords and search. The first byte chooses whether
// the rest is taken as a whole archive or as a sitemap text.

#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "help/helpbook.h"
#include "help/helptext.h"
#include "help/sitemap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brodex::help;
    if (size == 0) return 0;
    if (data[0] == 'S') {
        const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        const QString text = decodeHtml(bytes);
        (void)parseSitemap(text);
        (void)htmlToPlainText(text);
        (void)htmlTitle(text);
        return 0;
    }
    const std::string path = fuzz::writeInput("input.chm", data, size);
    HelpBook book;
    if (!book.open(QString::fromStdString(path))) return 0;
    for (const QString& name : book.chm().files()) (void)book.chm().read(name);
    (void)book.topicFor(QStringLiteral("HelpContents"));
    (void)book.topicFor(QStringLiteral("Veri Girişi"));
    (void)book.search(QStringLiteral("kuluçka"));
    return 0;
}
