// A report's figures as csv and as an HTML page.
#include "reports/report_table.h"

#include "ui/csv_rows.h"
#include "ui/text.h"

namespace {

// Gathers a report's cells as plain text, section by section, and turns them into csv or HTML when
// asked. The calls that add rows, footers, a lead column or header groups act on the last section,
// and open an untitled one if there is none yet. Columns and key columns must be set before the
// output is made, because csv() takes its header row from them and html() its default headers.
// Escaping happens while the output is built, so the stored cells stay as they were given.
ReportTable* tableSet = nullptr;

const char* const kPageStyle =
    "body{font-family:sans-serif;margin:2em;color:#111}"
    "table{border-collapse:collapse;margin:0 0 2em 0}"
    "th,td{border:1px solid #999;padding:.2em .5em;text-align:right}"
    "th{background:#e8e8e8;text-align:center}td.name{text-align:left}"
    "tfoot td{font-weight:bold}"
    "caption{font-weight:bold;text-align:left;padding:.3em 0}";

// A text cell is left-aligned, a number right-aligned.
bool isNumber(const std::string& text) {
    // An empty cell is styled as text. The test below looks at characters alone, so "-" or "12-5"
    // passes as a number.
    if (text.empty()) return false;
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.' && c != '-') return false;
    return true;
}

void htmlRow(std::string& page, const ReportCells& cells, std::size_t from, std::size_t count) {
    page += "<tr>";
    // A row shorter than count yields fewer cells without padding, and cells beyond count are
    // dropped.
    for (std::size_t i = from; i < cells.size() && i < from + count; ++i)
        page += (isNumber(cells[i]) ? "<td>" : "<td class=\"name\">") + htmlText(cells[i]) + "</td>";
    page += "</tr>\n";
}

}  // namespace

void ReportTable::setColumns(ReportCells columns, int keyColumns) {
    columns_ = std::move(columns);
    keyColumns_ = keyColumns;
}

void ReportTable::section(const std::string& caption, ReportCells headers, bool inCsv) {
    // The values follow the member order of Section: groups empty, lead -1 for none, no shownLead,
    // no rows or footers. A member added there needs its place here too.
    sections_.push_back({caption, std::move(headers), {}, inCsv, -1, nullptr, {}, {}});
}

void ReportTable::leadColumn(int column, std::string (*shown)(const std::string&)) {
    if (sections_.empty()) section("");
    sections_.back().lead = column;
    sections_.back().shownLead = shown;
}

void ReportTable::headerGroups(std::vector<std::pair<std::string, int>> groups) {
    if (sections_.empty()) section("");
    sections_.back().groups = std::move(groups);
}

void ReportTable::row(ReportCells cells) {
    if (sections_.empty()) section("");
    sections_.back().rows.push_back(std::move(cells));
}

void ReportTable::footer(ReportCells cells) {
    if (sections_.empty()) section("");
    sections_.back().footers.push_back(std::move(cells));
}

std::size_t ReportTable::rowCount() const {
    std::size_t n = 0;
    // Counts the data rows csv() writes, without its header row; footers and page-only sections
    // are left out.
    for (const Section& s : sections_)
        if (s.inCsv) n += s.rows.size();
    return n;
}

std::string ReportTable::csv() const {
    std::string text;
    auto line = [&text](const ReportCells& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + csvField(cells[i]);
        text += "\n";
    };
    line(columns_);
    for (const Section& s : sections_)
        if (s.inCsv)
            for (const ReportCells& r : s.rows) line(r);
    return text;
}

std::string ReportTable::html(const std::string& title) const {
    std::string page = htmlPageStart(title);
    for (const Section& s : sections_) {
        // A section without rows leaves no trace in the page, not even its footers.
        if (s.rows.empty()) continue;
        // A csv section's rows begin with the key columns its caption names.
        const std::size_t from = s.inCsv ? std::size_t(keyColumns_) : 0;
        ReportCells headers = s.headers;
        // This needs keyColumns_ to be no larger than the number of columns, or the start would
        // lie past the end.
        if (headers.empty()) headers.assign(columns_.begin() + long(from), columns_.end());
        page += "<table>\n";
        if (!s.caption.empty()) page += "<caption>" + htmlText(s.caption) + "</caption>\n";
        page += "<thead>";
        if (!s.groups.empty()) {
            page += "<tr>";
            for (const auto& [label, span] : s.groups)
                page += (span > 1 ? "<th colspan=\"" + std::to_string(span) + "\">" : "<th>") +
                        htmlText(label) + "</th>";
            page += "</tr>\n";
        }
        page += "<tr>";
        for (const std::string& h : headers) page += "<th>" + htmlText(h) + "</th>";
        page += "</tr></thead>\n<tbody>\n";
        for (const ReportCells& r : s.rows) {
            // The size test also guards the r[lead] access below; a row too short for the lead
            // column is written without it.
            if (s.lead < 0 || std::size_t(s.lead) >= r.size()) {
                htmlRow(page, r, from, headers.size());
                continue;
            }
            const std::string& lead = r[std::size_t(s.lead)];
            // With two key columns and lead 1, the row {7, Cubs, a, b} becomes {Cubs, a, b}. Such
            // a section needs its own headers with one for the lead, since the row is cut at
            // headers.size().
            ReportCells led{s.shownLead != nullptr ? s.shownLead(lead) : lead};
            led.insert(led.end(), r.begin() + long(from), r.end());
            htmlRow(page, led, 0, headers.size());
        }
        page += "</tbody>\n";
        if (!s.footers.empty()) {
            page += "<tfoot>\n";
            // Footers start at cell 0, so they must be given without the key columns.
            for (const ReportCells& r : s.footers) htmlRow(page, r, 0, headers.size());
            page += "</tfoot>\n";
        }
        page += "</table>\n";
    }
    return page + htmlPageEnd();
}

// The pointer is kept without ownership: the caller must keep the table alive while it is set and
// reset it before the table goes.
void setReportTable(ReportTable* table) { tableSet = table; }
ReportTable* reportTable() { return tableSet; }

std::string numberCell(long value) { return std::to_string(value); }

std::string decimalCell(double value, int decimals) {
    char text[40];
    realToText(value, text, decimals);
    return text;
}

std::string textCell(const char* text) {
    std::string s = text;
    // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string htmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string htmlPageStart(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           htmlText(title) + "</title>\n<style>" + kPageStyle + "</style>\n</head>\n<body>\n<h1>" +
           htmlText(title) + "</h1>\n";
}

std::string htmlPageEnd() { return "</body>\n</html>\n"; }
