/*
 * Tests SnapshotExport::Save, which reads the magnification list, filter list and intensity axis
 * from the tab panel, asks the shell for a save path, reads each capture point and writes a
 * CRLF-separated CSV. The file opens with a due-date line and then holds, for each wavelength, a
 * heading line, a column line of magnifications and one row per intensity level or label. The
 * fixture scripts the save path and reads back the written bytes. Other tests cover a cancelled
 * dialog and a path that cannot be created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/snapshot/snapshot_export.h"
#include "support/call_log.h"
#include "support/recording_controls.h"
#include "support/scripted_shell.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

using Lines = std::vector<std::string>;

// Every line, the last included, ends in CRLF, matching what Save writes.
std::string CrLfLines(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The snapshot's file on its own, over a recording tab panel; the meter was due on 01/02/03.
class SnapshotExportTest : public ::testing::Test {
  protected:
    // Exports to the test's file and returns what was written.
    std::string Export() {
        // Removing the file first means a skipped write cannot leave an earlier export's bytes to
        // compare.
        std::filesystem::remove(path);
        // Scripts the path the save dialog returns; the cancel test leaves this unset and gets no
        // file.
        shell.savePaths = {path};
        file.Save();
        return ReadFileBytes(path);
    }

    CallLog log;
    ScriptedShell shell{log};
    RecordingTabPanel tab{log};
    PowerSnapshot snapshot;
    // The three bytes the due-date line prints as 01/02/03, handed to SnapshotExport through the
    // callable below.
    const std::array<uint8_t, 3> due{1, 2, 3};
    SnapshotExport file{shell, tab, snapshot,
                        [this]() -> const std::array<uint8_t, 3>& { return due; }};

    TempFolder temp;
    const std::string path = temp / "snapshot.csv";
};

TEST_F(SnapshotExportTest, WritesTheWorkedExampleByteForByte) {
    tab.filters = {405, 488};
    tab.magnifications = {10, 40};
    tab.intensityAxis = 50;
    // Keys are filter index, magnification index and row. A stored cell is printed times 1000 to
    // three decimals, so 0.0123 gives 12.300 and 0.0 gives 0.000, while a point with no cell, like
    // every row-0 point of 488 nm, comes out as 0.0.
    tab.cells = {{{0, 0, 0}, 0.0f},    {{0, 1, 0}, 0.0f},    {{0, 0, 1}, 0.0123f},
                 {{0, 1, 1}, 0.0456f}, {{0, 0, 2}, 0.0246f}, {{0, 1, 2}, 0.0912f},
                 {{1, 0, 1}, 0.0022f}};

    EXPECT_EQ(Export(),
              CrLfLines({"Irvel Calibration Due Date: 01/02/03", "405nm Filter Set",
                         "Intensity %,10X,40X,", "0%,0.000,0.000,", "50%,12.300,45.600,",
                         "100%,24.600,91.200,", "488nm Filter Set", "Intensity %,10X,40X,",
                         "0%,0.0,0.0,", "50%,2.200,0.0,", "100%,0.0,0.0,"}));
    // The lists and the axis are read before the save dialog opens.
    const Lines reads = log.Matching({"tab.Get", "shell.AskSaveFileName"});
    EXPECT_EQ(Lines(reads.begin(), reads.begin() + 4),
              (Lines{"tab.GetMagnificationList()", "tab.GetFilterList()", "tab.GetIntensityAxis()",
                     "shell.AskSaveFileName()"}));
    // Each capture point is read exactly once.
    EXPECT_EQ(log.Count("tab.GetCapturePoint(1,1,2)"), 1);
    EXPECT_FALSE(log.Contains("shell.ShowMessage"));
}

// Row headings follow the axis word the panel reports; 0, which would divide by zero, is read
// as the default increment of 10. No magnifications leave the heading alone on each row.
TEST_F(SnapshotExportTest, RowsFollowThePanelsIntensityAxis) {
    struct Case {
        uint16_t axis;
        Lines rows;
    };
    // Axis 30 stops at 90 because 120 passes 100; 101 means one label.
    const Case cases[] = {
        {30, {"0%,", "30%,", "60%,", "90%,"}},
        {100, {"0%,", "100%,"}},
        {0,
         {"0%,", "10%,", "20%,", "30%,", "40%,", "50%,", "60%,", "70%,", "80%,", "90%,", "100%,"}},
        {101, {"Dim,"}},
        // Past ten labels: only the ten label slots there are.
        {115, {"Dim,", ",", ",", ",", ",", ",", ",", ",", ",", ","}},
    };
    tab.filters = {561};
    // The label comes from the snapshot, while the axis word comes from the panel.
    snapshot.SetIntensityLabel(0, "Dim");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        tab.intensityAxis = c.axis;
        Lines expected{"Irvel Calibration Due Date: 01/02/03", "561nm Filter Set", "Intensity %,"};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(Export(), CrLfLines(expected));
    }
}

TEST_F(SnapshotExportTest, EmptyWavelengthListGivesTheFirstLineOnly) {
    // With no wavelengths the magnifications are never written.
    tab.magnifications = {10};
    EXPECT_EQ(Export(), CrLfLines({"Irvel Calibration Due Date: 01/02/03"}));
}

// Labels are quoted only when they hold a comma, a quote or a line break, so that every row
// keeps its columns in a spreadsheet program.
TEST_F(SnapshotExportTest, LabelRowsKeepTheirColumns) {
    tab.filters = {405, 488};
    tab.magnifications = {10, 40};
    // 104 means four labels, so each filter block has four rows; cell {1, 1, 3} puts 12.500 in the
    // 40X column of the 488 nm block's last row.
    tab.intensityAxis = 104;
    snapshot.SetIntensityLabels({"Low", "Mid, dim", "say \"hi\"", "two\r\nlines"});
    tab.cells = {{{0, 0, 0}, 0.001f}, {{1, 1, 3}, 0.0125f}};

    const std::string text = Export();
    EXPECT_EQ(text, CrLfLines({"Irvel Calibration Due Date: 01/02/03", "405nm Filter Set",
                               "Intensity %,10X,40X,", "Low,1.000,0.0,", "\"Mid, dim\",0.0,0.0,",
                               "\"say \"\"hi\"\"\",0.0,0.0,", "\"two\r\nlines\",0.0,0.0,",
                               "488nm Filter Set", "Intensity %,10X,40X,", "Low,0.0,0.0,",
                               "\"Mid, dim\",0.0,0.0,", "\"say \"\"hi\"\"\",0.0,0.0,",
                               "\"two\r\nlines\",0.0,12.500,"}));
}

// With no path returned nothing is created, no capture point is read and no message is shown.
TEST_F(SnapshotExportTest, CancelledDialogWritesNothing) {
    tab.filters = {405};
    file.Save();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(log.Contains("tab.GetCapturePoint(0,0,0)"));
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}), Lines{});
}

TEST_F(SnapshotExportTest, FileThatCannotBeCreatedIsReported) {
    tab.filters = {405};
    // The reported path shows the name as snap.csv, and the message carries a Save Failed caption.
    shell.savePaths = {"/nonexistent-folder/Snap"};
    file.Save();
    const Lines messages = log.Matching({"shell.ShowMessage"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/nonexistent-folder/snap.csv"), std::string::npos);
    EXPECT_NE(messages[0].find("|Save Failed)"), std::string::npos);
}

}  // namespace
}  // namespace varden::testing
