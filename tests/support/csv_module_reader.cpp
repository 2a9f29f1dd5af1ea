/*
 * Runs a Python script on the file through popen, gathers all it prints and splits that into rows
 * of fields. A script that cannot start, or exits with a nonzero status, fails the calling test.
 */
#include "support/csv_module_reader.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace varden::testing {

std::vector<std::vector<std::string>> ReadWithCsvModule(const std::filesystem::path& file) {
    const std::filesystem::path script = VARDEN_CSV_READER_SCRIPT;
    // Both paths go inside single quotes for the shell, so spaces in them pass through.
    const std::string command = "python3 '" + script.string() + "' '" + file.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;

    // The script ends fields with 0x1F and rows with 0x1E.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    for (char c : output) {
        if (c == '\x1f' || c == '\x1e') {
            rows.back().push_back(field);
            field.clear();
            if (c == '\x1e') {
                rows.emplace_back();
            }
        } else {
            field += c;
        }
    }
    // The row opened after the final row mark is empty, so it is dropped.
    rows.pop_back();
    return rows;
}

}  // namespace varden::testing
