#pragma once
// Saving a table as CSV: what a QTableView shows (the visible columns in their shown order, the
// rows in their shown order and sort) as RFC 4180 text, and the Save dialog around it.

#include <QString>
#include <Qt>
#include <functional>
#include <string>

class QTableView;
class QWidget;

namespace ov {

/// The role a model answers with a cell's text for the export when the cell shows something
/// else (a picture); other cells are exported as they show (Qt::DisplayRole).
constexpr int kExportTextRole = Qt::UserRole + 40;

/// The header captions and the rows the view shows, as CSV (UTF-8, CR LF line ends). Hidden
/// columns are left out, moved columns come in their shown order.
std::string VisibleTableCsv(const QTableView* view);

/// What an export did: the file written (empty when nothing was), or why writing failed.
struct TableExportResult {
    QString Path;
    QString Error;
};

/// Asks for a file (chooseFile gets the suggested name and returns the chosen path, empty on
/// Cancel) and writes the view's CSV there without leaving a half-written file.
TableExportResult ExportTableCsv(const QTableView* view, const QString& suggestedName,
                                 const std::function<QString(const QString&)>& chooseFile);

/// The main window's status line after an export: what was saved and where ("Messages saved
/// to /home/ana/OV001D3105P03A-messages.csv").
QString SavedToText(const QString& what, const QString& path);

/// A Save dialog for a CSV file over parent, starting at suggestedName; empty on Cancel.
QString ChooseCsvFile(QWidget* parent, const QString& suggestedName);

}  // namespace ov
