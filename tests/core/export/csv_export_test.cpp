#include "core/export/csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "support/call_log.h"
#include "support/scripted_shell.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

TEST(CompleteExportPath, LowerCasesTheFileNameOnlyAndAddsTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Data/Runs/Lamp Test", "/Data/Runs/lamp test.csv"},
        {"/Data/Runs/Snap.CSV", "/Data/Runs/snap.csv"},
        {"/Data/Runs/old.csv.bak", "/Data/Runs/old.csv.bak"},
        {"/Data/My.csv Files/Report", "/Data/My.csv Files/report.csv"},
        {"Report.Txt", "report.txt.csv"},
    };
    for (auto [chosen, expected] : cases) {
        EXPECT_EQ(CompleteExportPath(chosen), expected) << chosen;
    }
}

// The name checked for an existing file is the completed one; No shows the dialog again.
TEST(AskExportPath, AsksBeforeReplacingTheFileTheCompletedNameNames) {
    TempFolder temp;
    const std::string existing = (temp.Path() / "run.csv").string();
    std::ofstream(existing) << "kept";
    const std::string question = "shell.ShowMessage(" + existing +
                                 " already exists.\nDo you want to replace it?|Confirm Save As)";
    struct Case {
        const char* name;
        std::vector<MessageAnswer> answers;
        std::vector<std::string> chosen;
        std::optional<std::string> expected;
        int questions;
    };
    const std::string other = (temp.Path() / "other.csv").string();
    const Case cases[] = {
        {"Yes replaces", {MessageAnswer::Yes}, {(temp.Path() / "Run").string()}, existing, 1},
        {"No asks again", {MessageAnswer::No}, {existing, (temp.Path() / "Other").string()},
         other, 1},
        {"No then cancel", {MessageAnswer::No}, {existing}, std::nullopt, 1},
        {"a new file asks nothing", {}, {(temp.Path() / "New").string()},
         (temp.Path() / "new.csv").string(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        ScriptedShell shell(log);
        shell.messageAnswers.assign(c.answers.begin(), c.answers.end());
        shell.savePaths.assign(c.chosen.begin(), c.chosen.end());
        EXPECT_EQ(AskExportPath(shell), c.expected);
        EXPECT_EQ(log.Count(question), c.questions) << log.Dump();
    }
}

TEST(CsvField, QuotesOnlyFieldsThatWouldBreakTheColumns) {
    EXPECT_EQ(CsvField("Shutter Closed"), "Shutter Closed");
    EXPECT_EQ(CsvField("check, twice"), "\"check, twice\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
    EXPECT_EQ(CsvField(""), "");
}

TEST(CalibrationDueLine, WritesEachFieldWithTwoDigits) {
    EXPECT_EQ(CalibrationDueLine({1, 2, 3}), "Irvel Calibration Due Date: 01/02/03");
    EXPECT_EQ(CalibrationDueLine({12, 31, 255}), "Irvel Calibration Due Date: 12/31/255");
}

TEST(ExportFile, EndsEveryLineWithCrLfAndReplacesAnExistingFile) {
    TempFolder temp;
    const std::string path = temp / "export.csv";
    std::ofstream(path) << "old content that must go";
    {
        ExportFile file(path);
        ASSERT_TRUE(file.IsOpen());
        file.Line("a,b");
        file.Append("c");
        file.Append(",d");
        file.EndLine();
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadFileBytes(path), "a,b\r\nc,d\r\n");
}

TEST(ExportFile, ReportsWhyAFileCannotBeCreated) {
    ExportFile file("/nonexistent-folder/x.csv");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Failed());
    EXPECT_EQ(file.Error(), "No such file or directory");
    EXPECT_FALSE(file.Close());
}

TEST(ExportFile, ReportsAWriteThatDoesNotReachTheDisk) {
    ExportFile file("/dev/full");
    ASSERT_TRUE(file.IsOpen());
    file.Line("x");
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.Error(), "No space left on device");
}

}  // namespace
}  // namespace varden::testing
