#include "base/helpers.h"

#include <QDir>
#include <QFile>

#include "base/basetexts.h"
#include "base/prompt.h"

namespace brodex {

void ERRMESS(QObject* owner, const QString& caption, const QString& text) {
    showBox(caption.isEmpty() ? QString::fromUtf8(texts::kCaptionError) : caption, text, PromptBox::Icon::Stop,
            PromptBox::Buttons::Ok, owner);
}

void ERRMESS(QObject* owner, const QString& text) { ERRMESS(owner, QString(), text); }

void MESS(const QString& text) {
    showBox(QString::fromUtf8(texts::kCaptionMessage), text, PromptBox::Icon::Information);
}

bool QUESTION(QObject* owner, const QString& caption, const QString& text) {
    return askYesNo(caption, text, PromptBox::Icon::Question, owner);
}

QString trimBlanks(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin) == QLatin1Char(' ')) ++begin;
    while (end > begin && s.at(end - 1) == QLatin1Char(' ')) --end;
    return s.mid(begin, end - begin);
}

QString SFILEEXT(const QString& path) {
    const QString trimmed = trimBlanks(path);
    if (trimmed.size() < 4) return QString();
    const QString last = trimmed.right(4);
    return last.startsWith(QLatin1Char('.')) ? last : QString();
}

QString SFILEBASE(const QString& path) {
    const QString ext = SFILEEXT(path);
    if (ext.isEmpty()) return path;
    return path.left(path.lastIndexOf(ext));
}

void FACLEARRO(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

}  // namespace brodex
