/*
 * Writes tables as CSV text and reads CSV text back into records, guarding any field that a
 * spreadsheet would take for a formula. CsvTable builds on CsvRecord, and CsvRecord builds on
 * CsvField. ParseCsv reads one character at a time and keeps a flag for being inside quotes.
 */
#include "game/CsvText.h"

namespace ov {

namespace {

// "-12" and "-3.5": negative numbers, which a spreadsheet reads as numbers and never as formulas.
bool IsNegativeNumber(std::string_view text) {
    // A text must start with "-" and have at least one digit and at most one point after it: "-5",
    // "-.5" and "-5." pass, while "-", "-." and "-1.2.3" do not.
    if (text.size() < 2 || text[0] != '-') return false;
    bool digits = false, point = false;
    for (const char c : text.substr(1)) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

}  // namespace

bool StartsLikeFormula(std::string_view text) {
    if (text.empty()) return false;
    switch (text[0]) {
        case '=':
        case '+':
        case '@':
        case '\t':
        case '\r':
            return true;
        case '-':
            return !IsNegativeNumber(text);
        default:
            return false;
    }
}

std::string CsvField(std::string_view text) {
    const bool formula = StartsLikeFormula(text);
    // A field without a comma, quote, CR or LF is written bare, with the apostrophe in front when
    // it looks like a formula; a text beginning with a tab goes this way.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return formula ? "'" + std::string(text) : std::string(text);
    std::string out;
    out.reserve(text.size() + 3);
    out += '"';
    // The apostrophe goes inside the opening quote, so a reader takes it as part of the field's
    // text.
    if (formula) out += '\'';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        out += CsvField(fields[i]);
    }
    out += "\r\n";
    return out;
}

std::string CsvTable(const std::vector<std::string>& header,
                     const std::vector<std::vector<std::string>>& rows) {
    std::string out = CsvRecord(header);
    for (const auto& row : rows) out += CsvRecord(row);
    return out;
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false, any = false;
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        records.push_back(std::move(record));
        record.clear();
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        // Any unquoted character, including a comma or an opening quote, marks the current record
        // as started; endRecord clears the mark again.
        any = true;
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end, and a lone CR or a lone LF also ends a record.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
        } else {
            field += c;
        }
    }
    // Text that stops right after a line end adds no empty record, so "a\r\n" gives one record and
    // empty text gives none.
    if (any || quoted || !field.empty() || !record.empty()) endRecord();
    return records;
}

}  // namespace ov
