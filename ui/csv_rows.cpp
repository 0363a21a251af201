// Comma-separated rows.
#include "ui/csv_rows.h"

#include <fstream>

bool splitCsvRow(const std::string& row, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        // Inside quotes a comma is plain text, and a quote needs a look at the next character: the
        // row a,"b,""c""", gives three fields, a then b,"c" then an empty one.
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < row.size() && row[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma behind it, so an empty row still gives one empty field.
    fields.push_back(field);
    return !quoted;
}

bool readCsvRows(const std::string& hostPath, std::vector<std::string>& rows) {
    rows.clear();
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    std::string row;
    while (std::getline(in, row)) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        rows.push_back(row);
    }
    // Running out of rows also ends getline, so a bad stream alone means a failed read.
    return !in.bad();
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // The text say "hi" becomes "say ""hi""".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}
