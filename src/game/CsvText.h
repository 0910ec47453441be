#pragma once
// Tables as CSV text (RFC 4180): the data grid's and the message center's exports and ovturn's
// --csv output. UTF-8, CR LF line ends; a field with a comma, a quote, a CR or an LF is quoted,
// its quotes doubled. A field that a spreadsheet would take for a formula (it begins with "=",
// "+", "-", "@", a tab or a CR, and is not a negative number) is written behind an apostrophe,
// so that names other players chose show as text.

#include <string>
#include <string_view>
#include <vector>

namespace ov {

/// True when a spreadsheet would read the text as a formula: it begins with "=", "+", "@", a tab,
/// a CR, or a "-" that does not start a negative number.
bool StartsLikeFormula(std::string_view text);
/// One field as it stands in a CSV line; a text that StartsLikeFormula gets a leading "'".
std::string CsvField(std::string_view text);
/// One record: the fields joined by commas, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);
/// A header record and the rows, in that order.
std::string CsvTable(const std::vector<std::string>& header,
                     const std::vector<std::vector<std::string>>& rows);

/// The records of CSV text (the reverse of CsvTable; a reader for checks and imports). A last
/// line without its line end counts; an unclosed quote runs to the end of the text.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

}  // namespace ov
