// The name rules of the directory search. Internal to platform/.
#pragma once
#include <string>

namespace platform::detail {

// A name DOS could show: a base of 1-8 and an extension of 0-3 characters
// from letters, digits and !#$%&'()-@^_`{}~.
bool validShortName(const char* name);
// DOS wildcard match without regard to case ("*.upd", "U??????.*").
bool wildcardMatches(const std::string& pattern, const char* name);
// The sort key: the upper-cased name, ties broken by the name's bytes.
std::string foldedKey(const std::string& name);

}  // namespace platform::detail
