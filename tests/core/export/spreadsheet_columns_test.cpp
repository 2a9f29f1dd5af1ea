// Opens the data-log, stability and snapshot exports with a real CSV reader and checks that every
// row keeps its columns, also when a text holds commas, quotes or line breaks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/controller_fixture.h"
#include "support/csv_module_reader.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// The meter reports a calibration due date of {3, 14, 14}, which each export writes as its first
// row: 03/14/14.
class SpreadsheetColumnsTest : public ControllerFixture {
  protected:
    void SetUp() override {
        InstallDrivers();
        panel.Parts().Meter().SetCalibrationDueForTesting({3, 14, 14});
    }
    TempFolder temp;
    const fs::path& folder = temp.Path();
};

TEST_F(SpreadsheetColumnsTest, StabilityExportKeepsItsColumns) {
    panel.Parts().Recorder().RecordForTesting().Create();
    panel.Parts().Recorder().RecordForTesting().samples.Append(StabilitySample{10, 0.0});
    panel.Parts().Recorder().RecordForTesting().samples.Append(StabilitySample{20, 1.5});
    panel.Parts().Recorder().AppendEvent("Shutter Closed", 10);
    // The comma, quotes and CR LF must come back inside one field of the event column.
    panel.Parts().Recorder().AppendEvent("moved stage, \"slide 2\"\r\nrefocused", 15);
    shell.savePaths = {(folder / "stability.csv").string()};
    panel.Parts().RecordFile().SaveFromMenu();

    // Times are in minutes. The sample at 10 gives 0.17 and shares its row with the event at 10.
    // The event at 15 gets a row of its own at 0.25, with deviation 1.50. The sample at 20 gives
    // 0.33. The real times run five seconds apart.
    EXPECT_EQ(
        ReadWithCsvModule(folder / "stability.csv"),
        (Rows{{"Irvel Calibration Due Date: 03/14/14"},
              {"Time (min)", "Real Time", "% Deviation from SetPoint", "Event Description"},
              {"0.17", "03/14/2013 13:59:50", "0.00", "Shutter Closed"},
              {"0.25", "03/14/2013 13:59:55", "1.50", "moved stage, \"slide 2\"\r\nrefocused"},
              {"0.33", "03/14/2013 14:00:00", "1.50"}}));
}

// The second stamp holds a comma, so it must be quoted for the reader to keep four columns.
TEST_F(SpreadsheetColumnsTest, DataLogExportKeepsItsColumns) {
    tab.dataLog = {{0, "2013-03-14 15:17:56", 12.5f, 1, 1234},
                   {1, "14 Mar 2013, 15:18", 0.25f, 2, 99}};
    shell.savePaths = {(folder / "log.csv").string()};
    panel.Parts().DataLogMenu().SaveAs();

    // Power is written with three decimals (0.25 as 0.250), and the header's last column keeps its
    // leading space.
    EXPECT_EQ(ReadWithCsvModule(folder / "log.csv"),
              (Rows{{"Irvel Calibration Due Date: 03/14/14"},
                    {"Real Time", "Serial Number", "Power (mW)", " Input"},
                    {"2013-03-14 15:17:56", "1234", "12.500", "1"},
                    {"14 Mar 2013, 15:18", "99", "0.250", "2"}}));
}

TEST_F(SpreadsheetColumnsTest, SnapshotExportKeepsItsColumns) {
    tab.filters = {405, 488};
    tab.magnifications = {10, 40};
    tab.intensityAxis = 104;
    // These labels replace the intensity rows, and each one must survive the CSV reader as a
    // single field.
    panel.Parts().Snapshot().SetIntensityLabels({"Low", "Mid, dim", "say \"hi\"", "two\r\nlines"});
    // A cell key reads as filter, magnification, intensity. So {1, 1, 3} lands under 488 nm, 40X,
    // on the two-line label and shows as 12.500, while 0.001 shows as 1.000.
    tab.cells = {{{0, 0, 0}, 0.001f}, {{1, 1, 3}, 0.0125f}};
    shell.savePaths = {(folder / "snapshot.csv").string()};
    panel.Parts().SnapshotFile().Save();

    // Every row ends with a comma, read as one more empty field.
    const std::vector<std::string> header{"Intensity %", "10X", "40X", ""};
    // Each filter gets a title row, the header and one row per label; a cell with no value reads
    // 0.0.
    EXPECT_EQ(ReadWithCsvModule(folder / "snapshot.csv"),
              (Rows{{"Irvel Calibration Due Date: 03/14/14"},
                    {"405nm Filter Set"},
                    header,
                    {"Low", "1.000", "0.0", ""},
                    {"Mid, dim", "0.0", "0.0", ""},
                    {"say \"hi\"", "0.0", "0.0", ""},
                    {"two\r\nlines", "0.0", "0.0", ""},
                    {"488nm Filter Set"},
                    header,
                    {"Low", "0.0", "0.0", ""},
                    {"Mid, dim", "0.0", "0.0", ""},
                    {"say \"hi\"", "0.0", "0.0", ""},
                    {"two\r\nlines", "0.0", "12.500", ""}}));
}
}  // namespace
}  // namespace varden::testing
