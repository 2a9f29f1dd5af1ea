/*
 * Checks the CSV export from the chosen name to the file on disk. A scripted shell supplies dialog
 * answers for completing and confirming the name, and CsvField and CalibrationDueLine are checked
 * on their text alone. ExportFile writes CRLF lines and replaces the target only when Close
 * succeeds. The failure tests use a small scratch mount, a read-only mount, a locked file and a
 * folder that disappears, and each checks that the previous content and the folder listing are
 * unchanged and that Error() gives the system's reason.
 */
#include "core/export/csv_export.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "core/platform/utf8_path.h"
#include "support/call_log.h"
#include "support/scratch_mount.h"
#include "support/scripted_shell.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

TEST(CompleteExportPath, LowerCasesTheFileNameOnlyAndAddsTheExtension) {
    // Only the last component changes case: "Snap.CSV" is only lower-cased, "old.csv.bak" stays as
    // it is, "Report.Txt" gains ".csv", and ".csv" inside a folder name is left alone.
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
    // The expected question names the existing file by its full path, and log.Count matches whole
    // entries, so the dialog must name the completed path.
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
    // In "No then cancel" no second path is queued, which that case counts as cancelling, so the
    // result is empty after one question.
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
        // Each case gets a fresh log and shell, so question counts and queued answers do not carry
        // over.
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
    // Embedded quotes are doubled inside the surrounding quotes.
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
    EXPECT_EQ(CsvField(""), "");
}

TEST(CalibrationDueLine, WritesEachFieldWithTwoDigits) {
    EXPECT_EQ(CalibrationDueLine({1, 2, 3}), "Irvel Calibration Due Date: 01/02/03");
    // Two digits is only the minimum width; 255 keeps all three.
    EXPECT_EQ(CalibrationDueLine({12, 31, 255}), "Irvel Calibration Due Date: 12/31/255");
}

TEST(ExportFile, EndsEveryLineWithCrLfAndReplacesAnExistingFile) {
    TempFolder temp;
    const std::string path = temp / "export.csv";
    // The old content is longer than the new, so leftover bytes would show if the file were
    // overwritten in place.
    std::ofstream(path) << "old content that must go";
    {
        ExportFile file(path);
        ASSERT_TRUE(file.IsOpen());
        // Line writes a whole line, while Append builds one in pieces until EndLine adds the CRLF.
        file.Line("a,b");
        file.Append("c");
        file.Append(",d");
        file.EndLine();
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadFileBytes(path), "a,b\r\nc,d\r\n");
}

// Paths are UTF-8 text; Windows would read a narrow path in its ANSI code page and miss the
// folder.
TEST(ExportFile, ReplacesAFileInAFolderWhoseNameIsNotAscii) {
    TempFolder temp;
    const std::filesystem::path folder = temp.Path() / PathFromUtf8("Messungen_\xCE\xBC\xCE\xB9");
    std::filesystem::create_directory(folder);
    const std::string path = Utf8FromPath(folder / PathFromUtf8("L\xC3\xA4mpchen.csv"));
    for (const char* line : {"first", "second"}) {
        ExportFile file(path);
        file.Line(line);
        ASSERT_TRUE(file.Close()) << file.Error();
    }
    EXPECT_EQ(ReadFileBytes(PathFromUtf8(path)), "second\r\n");
    // A single entry after two writes shows that replacing left no temporary file beside the
    // target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// A file that cannot be written, or not to its end, leaves the previous one as it was and no
// temporary beside it, and says why.
struct FailedWrite {
    bool closed;
    std::string error;
};
// midway runs after all lines are written and before Close, so a test can change the file system
// at that point; by default it does nothing.
FailedWrite WriteOver(
    const std::string& path, std::size_t lines, const std::function<void()>& midway = [] {}) {
    ExportFile file(path);
    for (std::size_t i = 0; i < lines; ++i) {
        file.Line("0.17,03/14/2013 14:00:00,0.50,a line of some length to fill the disk");
    }
    midway();
    const bool closed = file.Close();
    return {closed, file.Error()};
}

constexpr const char* kPrevious = "previous content\r\n";

TEST(ExportFile, AFullDiskLeavesThePreviousFile) {
    ScratchMount disk(64 * 1024);
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Why();
    }
    const std::string path = disk / "run.csv";
    std::ofstream(path, std::ios::binary) << kPrevious;
    // Beyond the disk both in one block and in several.
    for (std::size_t lines : {2000u, 40000u}) {
        const FailedWrite result = WriteOver(path, lines);
        EXPECT_FALSE(result.closed) << lines;
        EXPECT_EQ(result.error, "No space left on device");
        EXPECT_EQ(ReadFileBytes(path), kPrevious);
        EXPECT_EQ(FolderListing(disk / ""), "run.csv");
    }
}

TEST(ExportFile, AReadOnlyFolderLeavesThePreviousFile) {
    ScratchMount disk(64 * 1024);
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Why();
    }
    const std::string path = disk / "run.csv";
    std::ofstream(path, std::ios::binary) << kPrevious;
    // Once the mount is read-only, even the new file cannot be created, and the old one must
    // survive that.
    ASSERT_TRUE(disk.MakeReadOnly());
    const FailedWrite result = WriteOver(path, 10);
    EXPECT_FALSE(result.closed);
    EXPECT_EQ(result.error, "Read-only file system");
    EXPECT_EQ(ReadFileBytes(path), kPrevious);
    EXPECT_EQ(FolderListing(disk / ""), "run.csv");
}

#ifdef _WIN32
// What keeps a file from being replaced on Windows: its read-only attribute, and a program that
// holds it open without letting it be deleted, as a spreadsheet does. (Linux has neither: root,
// who runs the tests there, writes any file, and an open file can be renamed over.)
TEST(ExportFile, AFileWindowsKeepsFromBeingReplacedStaysAsItWas) {
    TempFolder temp;
    const std::string path = temp / "run.csv";
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "held open");
        std::ofstream(path, std::ios::binary) << kPrevious;
        HANDLE held = INVALID_HANDLE_VALUE;
        if (readOnly) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        } else {
            // Sharing only reading denies write and delete access to others, which keeps the
            // export from replacing the file while this handle is open.
            held = CreateFileW(PathFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        const FailedWrite result = WriteOver(path, 10);
        EXPECT_FALSE(result.closed);
        EXPECT_EQ(result.error, "Permission denied");
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }
        // Write permission comes back in both rounds, so the next round can rewrite the file.
        std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        EXPECT_EQ(ReadFileBytes(path), kPrevious);
        EXPECT_EQ(FolderListing(temp / ""), "run.csv");
    }
}
#endif

TEST(ExportFile, AFolderThatWentAwayIsReportedAndNothingIsLeft) {
    TempFolder temp;
    const std::string folder = temp / "runs";
    const std::string path = folder + "/run.csv";
    // Gone before the file is started, and while it is being written.
    FailedWrite result = WriteOver(path, 10);
    EXPECT_FALSE(result.closed);
    EXPECT_EQ(result.error, "No such file or directory");
    std::filesystem::create_directory(folder);
    std::ofstream(path, std::ios::binary) << kPrevious;
    // The folder and the partly written file are removed before Close, which then has to report
    // the failure.
    result = WriteOver(path, 10, [&] { std::filesystem::remove_all(folder); });
    EXPECT_FALSE(result.closed);
    EXPECT_EQ(result.error, "No such file or directory");
    // An empty listing means neither the folder nor a stray temporary remains.
    EXPECT_EQ(FolderListing(temp / ""), "");
}

TEST(ExportFile, AFileNeverClosedIsThrownAway) {
    TempFolder temp;
    const std::string path = temp / "run.csv";
    std::ofstream(path, std::ios::binary) << kPrevious;
    {
        // Destroyed without Close, so the written line must be discarded.
        ExportFile file(path);
        file.Line("a,b");
    }
    EXPECT_EQ(ReadFileBytes(path), kPrevious);
    EXPECT_EQ(FolderListing(temp / ""), "run.csv");
}

// The file a link leads to is replaced, the link stays, and so do the previous permissions.
TEST(ExportFile, ReplacesTheFileALinkLeadsToWithItsPermissions) {
    TempFolder temp;
    const std::string real = temp / "real.csv";
    const std::string link = temp / "link.csv";
    std::ofstream(real) << kPrevious;
    // Group-readable permissions differ from a new file's defaults, so the check at 765 shows that
    // they were carried over.
    std::filesystem::permissions(real, std::filesystem::perms(0640));
    std::filesystem::create_symlink(real, link);
    ExportFile file(link);
    file.Line("new");
    ASSERT_TRUE(file.Close()) << file.Error();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "new\r\n");
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms(0640));
}

// A device is not replaced but written to, and its failures are reported.
TEST(ExportFile, ReportsAWriteThatDoesNotReachADevice) {
    // Opening succeeds, but every write to this device fails with no space left, so the failure
    // appears at Close.
    ExportFile file("/dev/full");
    ASSERT_TRUE(file.IsOpen());
    file.Line("x");
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.Error(), "No space left on device");
}

}  // namespace
}  // namespace varden::testing
