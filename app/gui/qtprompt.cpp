#include "app/gui/qtprompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/apptexts.h"

namespace brodex {

namespace {

QWidget* ownerWidget(QObject* owner) { return qobject_cast<QWidget*>(owner); }

QMessageBox::Icon iconOf(PromptBox::Icon icon) {
    switch (icon) {
        case PromptBox::Icon::Information:
            return QMessageBox::Information;
        case PromptBox::Icon::Warning:
            return QMessageBox::Warning;
        case PromptBox::Icon::Stop:
            return QMessageBox::Critical;
        case PromptBox::Icon::Question:
            return QMessageBox::Question;
        case PromptBox::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

void setButtonText(QMessageBox& box, QMessageBox::StandardButton which, const char* text) {
    if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(text));
}

}  // namespace

Prompt::Answer QtPrompt::show(const PromptBox& request) {
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (request.buttons == PromptBox::Buttons::YesNo) buttons = QMessageBox::Yes | QMessageBox::No;
    if (request.buttons == PromptBox::Buttons::YesNoCancel)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

    QMessageBox box(iconOf(request.icon), request.caption, text, buttons, ownerWidget(request.owner));
    box.setTextFormat(Qt::PlainText);
    setButtonText(box, QMessageBox::Ok, texts::kButtonOk);
    setButtonText(box, QMessageBox::Yes, texts::kButtonYes);
    setButtonText(box, QMessageBox::No, texts::kButtonNo);
    setButtonText(box, QMessageBox::Cancel, texts::kButtonCancel);
    if (request.buttons == PromptBox::Buttons::YesNo) box.setEscapeButton(QMessageBox::No);
    if (request.defaultButton == PromptBox::DefaultButton::No && box.button(QMessageBox::No))
        box.setDefaultButton(QMessageBox::No);

    // A busy pointer must not hide the arrow over a question.
    const bool busy = m_busy > 0;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = box.exec();
    if (busy) QApplication::restoreOverrideCursor();

    switch (result) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            break;
    }
    if (request.buttons == PromptBox::Buttons::YesNo) return Answer::No;
    if (request.buttons == PromptBox::Buttons::YesNoCancel) return Answer::Cancel;
    return Answer::Ok;
}

FileDialogResult QtPrompt::fileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(ownerWidget(request.owner), request.caption, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (request.kind == FileDialogRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        const int selected = qBound(0, request.selectedFilter, static_cast<int>(request.filters.size()) - 1);
        dialog.selectNameFilter(request.filters.at(selected));
    }
    // A default name that is a pattern ("*.GVD") only filters; it is not a name.
    if (!request.fileName.isEmpty() && !request.fileName.contains(QLatin1Char('*')))
        dialog.selectFile(request.fileName);

    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    result.path = dialog.selectedFiles().constFirst();
    result.selectedFilter = static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()));
    if (result.selectedFilter < 0) result.selectedFilter = 0;
    return result;
}

void QtPrompt::setBusy(bool busy) {
    if (busy) {
        ++m_busy;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0) {
        --m_busy;
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace brodex
