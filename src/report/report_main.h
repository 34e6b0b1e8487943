// The start of ledrep, the report program.
#pragma once
#include <string>
#include <vector>

inline constexpr char REPORT_BANNER[] = "Ledrep Ver 2.01\n";

void report_main(const std::vector<std::string>& words);
