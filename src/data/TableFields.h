#pragma once
// The fields of a table as spreadsheets and loggers export it: the separator of a file,
// quoted fields, numbers with a decimal point or (where the separator allows) a decimal
// comma, and clock times and dates of a logger's time column.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldo {

enum class TableSeparator { Blanks, Comma, Semicolon, Tab };

// The separator of a line: a semicolon, else a tab, else a comma (outside quotes), else blanks.
TableSeparator detectSeparator(std::string_view line);
// The separator as a word for messages ("COMMA").
std::string_view separatorName(TableSeparator sep);

// The fields of a line, without their quotes ("" inside quotes is one quote) and the blanks
// around them. With blanks as the separator, a date followed by a clock time
// ("2024-05-01 10:00:00") stays one field. nullopt when a quote is not closed.
std::optional<std::vector<std::string>> splitFields(std::string_view line, TableSeparator sep);

enum class NumberRead { Ok, NotANumber, DecimalComma };
// A measured number: a decimal point, or one decimal comma where the separator is not a
// comma ("1,25" is 1.25 in a semicolon, tab or blank separated file). In a comma-separated
// file a comma inside a field gives DecimalComma.
NumberRead parseTableNumber(std::string_view field, TableSeparator sep, double& value);

// A clock time "hh:mm[:ss[.fff]]", optionally after a date "yyyy-mm-dd", "yyyy/mm/dd" or
// "dd.mm.yyyy" (separated by a blank or "T"), as seconds: since midnight for a bare clock
// time, since 1970-01-01 for a date. hasDate tells which. false when it is neither.
bool parseClockTime(std::string_view field, double& seconds, bool& hasDate);

}  // namespace veldo
