// Comma-separated text as spreadsheets and the Chadwick tools write it:
// fields split at commas; a field in double quotes may hold commas, and a
// doubled quote inside it stands for one quote; a row ends at LF (a CR
// before it is dropped). Blanks around a field are kept.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Split one row. False when a quote is left open.
bool splitCsvRow(const std::string& row, std::vector<std::string>& fields);

// The rows of a host file, one text each, without their line ends. False
// when the file cannot be opened or read.
bool readCsvRows(const std::string& hostPath, std::vector<std::string>& rows);

// A field as written: quoted (quotes doubled) when it holds a comma, a
// quote or a line end, else as it is.
std::string csvField(const std::string& text);
