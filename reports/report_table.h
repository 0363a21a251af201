// A report's figures as a table for other programs, gathered by the
// report's generator in the same walk that writes its text lines, and
// written as comma-separated text or as one HTML page:
//
//   csv   one header row (the columns), then one row per team, player or
//         transaction, the cells in column order; rows of every section
//   html  <h1> title, then per section a <table> with its caption, a header
//         row and its rows (without the key columns, which the caption
//         names), and under them its footer rows (a team's totals line);
//         the style inside the page, no scripts, no outside links
//
// Numbers are written plain: counts as whole numbers, rates with the
// decimals the text shows, cut as the text cuts them.
#pragma once
#include <string>
#include <utility>
#include <vector>

using ReportCells = std::vector<std::string>;

class ReportTable {
public:
    // The csv columns; the first `keyColumns` name the section of a row.
    void setColumns(ReportCells columns, int keyColumns);
    // A new section titled `caption`; `headers` name its HTML columns
    // (empty: the columns after the key columns). A section that is not
    // `inCsv` (a roster's position counts) is shown in the page only.
    void section(const std::string& caption, ReportCells headers = {}, bool inCsv = true);
    // The current section's page rows begin with the key column `column`
    // (a period's date, a team's name) before the other columns, shown
    // through `shown` when it is given (a date as MM/DD/YY; the csv keeps
    // the cell as it is).
    void leadColumn(int column, std::string (*shown)(const std::string&) = nullptr);
    // A header row above the current section's headers: each label over
    // `span` of its columns (a category over its value, rank and points).
    void headerGroups(std::vector<std::pair<std::string, int>> groups);
    // A row of the current section, every column's cell.
    void row(ReportCells cells);
    // A line under the current section's table (page only), its cells as
    // the section's HTML columns.
    void footer(ReportCells cells);

    std::size_t rowCount() const;
    std::string csv() const;
    std::string html(const std::string& title) const;

private:
    struct Section {
        std::string caption;
        ReportCells headers;
        std::vector<std::pair<std::string, int>> groups;
        bool inCsv = true;
        int lead = -1;
        std::string (*shownLead)(const std::string&) = nullptr;
        std::vector<ReportCells> rows, footers;
    };
    ReportCells columns_;
    int keyColumns_ = 0;
    std::vector<Section> sections_;
};

// The table a generator fills while it is set (null: none).
void setReportTable(ReportTable* table);
ReportTable* reportTable();

// A number cell; a decimal cell cut to `decimals` as the text shows it.
std::string numberCell(long value);
std::string decimalCell(double value, int decimals);
// A stored text field without its trailing blanks.
std::string textCell(const char* text);

// The pieces of a self-contained page: `text` with &, <, > and " escaped;
// the head (the style inside) with the title and the <h1>; the end.
std::string htmlText(const std::string& text);
std::string htmlPageStart(const std::string& title);
std::string htmlPageEnd();
