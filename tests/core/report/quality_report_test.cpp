// The quality report as the controller gathers it, and its figures written out as a file a
// spreadsheet reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/quality_report_gathering.h"
#include "core/controls/command_ids.h"
#include "core/report/figure_rows.h"
#include "support/controller_fixture.h"
#include "support/csv_module_reader.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

class QualityReportTest : public ControllerFixture {
  protected:
    void SetUp() override {
        InstallDrivers();
        FakeMeter& meter = fake.meter.Attach(0);
        meter.serial = 4321;
        meter.version = 17;
        meter.wavelength = 560;
        meter.calDueDate = {3, 14, 14};
        Ticks(12);  // the meter is found and its pages read
    }
    void AddSample(uint32_t seconds, double deviation) {
        panel.Parts().Recorder().RecordForTesting().samples.Append(
            StabilitySample{seconds, deviation});
        panel.Parts().Recorder().FiguresForTesting().Add(seconds, deviation);
    }
};

TEST_F(QualityReportTest, GreyedUntilThereIsARecordOrACapture) {
    EXPECT_FALSE(QualityReportAvailable(panel.Parts()));
    panel.OnMenuCommand(kCmdQualityReport);
    EXPECT_TRUE(shell.reports.empty());

    panel.Parts().Snapshot().ReadingCaptured();
    EXPECT_TRUE(QualityReportAvailable(panel.Parts()));
    panel.Parts().Snapshot().Cleared();
    panel.Parts().Recorder().RecordForTesting().Create();
    EXPECT_FALSE(QualityReportAvailable(panel.Parts()));  // a record without samples
    AddSample(10, 0.0);
    EXPECT_TRUE(QualityReportAvailable(panel.Parts()));
    panel.OnMenuCommand(kCmdQualityReport);
    EXPECT_EQ(shell.reports.size(), 1u);
}

// The report holds what the exports hold: samples with the export's minutes and two-decimal
// deviations, cells with the snapshot export's milliwatts; and the meter's own facts.
TEST_F(QualityReportTest, GathersTheRecordAndTheTableAsTheirExportsWriteThem) {
    panel.Parts().Recorder().RecordForTesting().Create();
    AddSample(10, 0.0);
    AddSample(20, 0.004);
    AddSample(30, 1.006);
    panel.Parts().Recorder().AppendEvent("at the start", 0);    // no row in the export
    panel.Parts().Recorder().AppendEvent("between", 15);        // a row of its own
    panel.Parts().Recorder().AppendEvent("with a sample", 20);  // shares the sample's row
    panel.Parts().Recorder().AppendEvent("a second one", 20);   // a row of its own
    panel.Parts().Recorder().AppendEvent("after", 31);          // a row after the last sample

    tab.filters = {560};
    tab.magnifications = {10, 20};
    tab.intensityAxis = 50;  // 0, 50 and 100 %
    tab.cells[{0, 0, 0}] = 0.0f;
    tab.cells[{0, 0, 1}] = 0.0050004f;
    tab.cells[{0, 0, 2}] = 0.01f;
    panel.Parts().Snapshot().ReadingCaptured();

    const QualityReport report = GatherQualityReport(panel.Parts(), clock, tab);

    const std::vector<StabilityPoint>& points = report.stability.points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].minutes, 0.17);
    EXPECT_EQ(points[1].minutes, 0.33);
    EXPECT_EQ(points[2].minutes, 0.5);
    EXPECT_EQ(points[1].deviation, 0.0);
    EXPECT_EQ(points[2].deviation, 1.01);
    EXPECT_EQ(report.stability.eventOnlyRows, 3u);
    EXPECT_EQ(report.stability.whole.samples, 3u);

    // The empty 20X column is left out.
    ASSERT_EQ(report.linearity.size(), 1u);
    const LinearityColumn& column = report.linearity[0];
    EXPECT_EQ(ColumnName(column), "560 nm, 10X");
    ASSERT_EQ(column.rows.size(), 3u);
    EXPECT_EQ(column.rows[1].settingPercent, 50.0);
    EXPECT_EQ(column.rows[1].milliwatts, 5.0);  // written "5.000"
    ASSERT_TRUE(column.figures.fit.has_value());
    EXPECT_NEAR(column.figures.fit->slopeMilliwattsPerPercent, 0.1, 1e-12);

    EXPECT_EQ(report.facts.calibrationDue, "03/14/14");
    EXPECT_EQ(report.facts.wavelength, "560 nm");
    ASSERT_FALSE(report.facts.instruments.empty());
    const InstrumentIdentity& meter = report.facts.instruments.back();
    EXPECT_EQ(meter.role, "Power meter");
    EXPECT_EQ(meter.serialNumber, "4321");
    EXPECT_EQ(meter.softwareVersion, "17");
}

TEST(FigureRows, WrittenOneFigureARowAndReadBackAsASpreadsheetReadsThem) {
    QualityReport report;
    StabilityFigures figures;
    for (uint32_t i = 0; i < 5; ++i) {
        figures.Add(60 * (i + 1), static_cast<double>(i));  // 100..104, 1 % a minute
    }
    report.stability.whole = figures.Whole();
    report.stability.lastMinute = figures.LastMinute();
    report.linearity.push_back(MakeLinearityColumn(560, 10, {0, 50, 100}, {0.0f, 0.003f, 0.0041f}));
    report.linearity.push_back(MakeLinearityColumn(405, 40, {0, 50, 100}, {-1.0f, 0.002f, 0.004f}));

    TempFolder temp;
    const std::string path = temp / "figures.csv";
    std::string error;
    ASSERT_TRUE(WriteFigureRowsFile(path, FigureRows(report), error)) << error;

    const auto rows = ReadWithCsvModule(path);
    ASSERT_EQ(rows.size(), 1u + 2 * 6 + 2 * 6);
    using Row = std::vector<std::string>;
    EXPECT_EQ(rows[0], (Row{"Part", "Figure", "Value", "Unit"}));
    for (const Row& row : rows) {
        EXPECT_EQ(row.size(), 4u);
    }
    EXPECT_EQ(rows[3], (Row{"Stability, whole record", "Stability factor S", "98.04", "%"}));
    EXPECT_EQ(rows[4], (Row{"Stability, whole record", "Coefficient of variation", "1.550", "%"}));
    EXPECT_EQ(rows[6], (Row{"Stability, whole record", "Drift", "+60.000", "%/h"}));
    // The column's name holds commas and stays one field.
    EXPECT_EQ(rows[13], (Row{"Linearity, 560 nm, 10X", "Readings", "3", ""}));
    EXPECT_EQ(rows[14], (Row{"Linearity, 560 nm, 10X", "Slope", "0.04100", "mW/%"}));
    EXPECT_EQ(rows[15], (Row{"Linearity, 560 nm, 10X", "Intercept", "0.317", "mW"}));
    EXPECT_EQ(rows[18], (Row{"Linearity, 560 nm, 10X", "Rises monotonically", "yes", ""}));
    // Two readings: no line, and no number pretending to be one.
    EXPECT_EQ(rows[19], (Row{"Linearity, 405 nm, 40X", "Readings", "2", ""}));
    EXPECT_EQ(rows[20][2], "\u00e2\u0080\u0094");  // "—" as a Latin-1 reader decodes it

    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.substr(0, 24), "Part,Figure,Value,Unit\r\n");
    EXPECT_NE(bytes.find("\"Linearity, 405 nm, 40X\",Slope,\u2014,mW/%\r\n"), std::string::npos);
}

}  // namespace
}  // namespace varden::testing
