#include "analysis/sheetxlsx.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "analysis/analysistexts.h"

namespace brodex::analysis {

bool writeXlsx(const Sheet& sheet, const QString& sheetName, const QString& path, QString* error) {
    // Written beside the target, then put in its place.
    const QString part = path + QStringLiteral(".part");
    if (sheet.rows.size() + 1 > size_t(LXW_ROW_MAX)) {
        if (error) *error = QString::fromUtf8(analysistext::kTooManyRows).arg(path).arg(sheet.rows.size());
        return false;
    }
    if (!QFileInfo(path).absoluteDir().exists()) {
        if (error) *error = QString::fromUtf8(analysistext::kWriteError).arg(path);
        return false;
    }
    const QByteArray local = QFile::encodeName(part);
    lxw_workbook* wb = workbook_new(local.constData());
    if (!wb) {
        if (error) *error = QString::fromUtf8(analysistext::kWriteError).arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    lxw_format* heading = workbook_add_format(wb);
    format_set_bold(heading);
    format_set_text_wrap(heading);
    lxw_format* integer = workbook_add_format(wb);
    format_set_num_format(integer, "0");
    lxw_format* percent = workbook_add_format(wb);
    format_set_num_format(percent, "0.0%");

    std::vector<double> widths(size_t(sheet.headings.size()), 8.0);
    for (qsizetype c = 0; c < sheet.headings.size(); ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), sheet.headings[c].toUtf8().constData(), heading);
        widths[size_t(c)] = std::max(widths[size_t(c)], std::min(40.0, double(sheet.headings[c].size()) + 2));
    }
    lxw_row_t r = 1;
    for (const auto& row : sheet.rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            const Cell& cell = row[c];
            switch (cell.type) {
                case Cell::Empty:
                    break;
                case Cell::Text:
                    worksheet_write_string(ws, r, lxw_col_t(c), cell.text.toUtf8().constData(), nullptr);
                    if (c < widths.size())
                        widths[c] = std::max(widths[c], std::min(60.0, double(cell.text.size()) + 2));
                    break;
                case Cell::Integer:
                    worksheet_write_number(ws, r, lxw_col_t(c), double(cell.integer), integer);
                    break;
                case Cell::Percent:
                    worksheet_write_number(ws, r, lxw_col_t(c), double(cell.tenths) / 1000.0, percent);
                    break;
            }
        }
        ++r;
    }
    for (size_t c = 0; c < widths.size(); ++c) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    worksheet_freeze_panes(ws, 1, 0);
    const lxw_error status = workbook_close(wb);
    if (status != LXW_NO_ERROR) {
        QFile::remove(part);
        if (error)
            *error = QString::fromUtf8(analysistext::kWriteError).arg(path) + QLatin1Char(' ') +
                     QString::fromUtf8(lxw_strerror(status));
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        if (error) *error = QString::fromUtf8(analysistext::kWriteError).arg(path);
        return false;
    }
    return true;
}

}  // namespace brodex::analysis
