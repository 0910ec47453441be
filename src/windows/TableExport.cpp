/*
 * Turns what a QTableView shows into CSV text and writes it to a file the user picks.
 * VisibleTableCsv walks the header in visual order to collect the shown columns, then walks the
 * model's rows, skipping hidden ones, and hands the captions and cells to CsvTable. ExportTableCsv
 * gets its path from the chooseFile callback it is given, with ChooseCsvFile as one such picker,
 * and returns either the written path or an error text. SavedToText formats the status line for a
 * path an export returned.
 */
#include "windows/TableExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <vector>

#include "game/CsvText.h"
#include "game/SafeFile.h"

namespace ov {

// Columns are gathered by visual position. If logical column 2 was dragged to the front,
// logicalIndex(0) is 2, so column 2 leads the header and every row.
std::string VisibleTableCsv(const QTableView* view) {
    const QAbstractItemModel* m = view->model();
    const QHeaderView* h = view->horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (!view->isColumnHidden(logical)) columns.push_back(logical);
    }
    std::vector<std::string> header;
    header.reserve(columns.size());
    // Captions come from the model, in the same column order as the cells below.
    for (int c : columns) header.push_back(m->headerData(c, Qt::Horizontal).toString().toStdString());
    std::vector<std::vector<std::string>> rows;
    // Room is reserved for every model row, hidden ones included, because the number of shown rows
    // is only known after the loop.
    rows.reserve(static_cast<size_t>(m->rowCount()));
    for (int r = 0; r < m->rowCount(); ++r) {
        if (view->isRowHidden(r)) continue;
        std::vector<std::string> cells;
        for (int c : columns) {
            const QModelIndex i = m->index(r, c);
            // A cell that answers kExportTextRole exports that text. A cell that gives an invalid
            // QVariant there falls back to its display text.
            const QVariant text = i.data(kExportTextRole);
            cells.push_back((text.isValid() ? text : i.data()).toString().toStdString());
        }
        rows.push_back(std::move(cells));
    }
    return CsvTable(header, rows);
}

TableExportResult ExportTableCsv(const QTableView* view, const QString& suggestedName,
                                 const std::function<QString(const QString&)>& chooseFile) {
    // A missing callback counts as Cancel.
    const QString path = chooseFile ? chooseFile(suggestedName) : QString();
    // Both fields are empty: nothing was written and nothing failed.
    if (path.isEmpty()) return {};
    // An empty return from ReplaceFile is taken as success. Any other text is quoted in the error,
    // and Path stays empty.
    const std::string failed = ReplaceFile(path.toStdString(), VisibleTableCsv(view));
    if (failed.empty()) return {path, {}};
    return {
        {},
        QStringLiteral("The table could not be saved to %1: %2").arg(path, QString::fromStdString(failed))};
}

QString SavedToText(const QString& what, const QString& path) {
    // The path is made absolute and shown with the platform's separators.
    return QStringLiteral("%1 saved to %2")
        .arg(what, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString ChooseCsvFile(QWidget* parent, const QString& suggestedName) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export CSV"), suggestedName,
                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
}

}  // namespace ov
