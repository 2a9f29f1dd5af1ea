// The quality report on the simulated bench in the real window: a short recording and a
// capture, the report opened from the File menu, written as a PDF and read back, and its
// figures checked against a computation of one's own from the exported files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "bench_panel/bench_panel.h"
#include "core/controls/command_ids.h"
#include "core/report/figure_rows.h"
#include "core/stability/stability_figures_text.h"
#include "gui/report/quality_report_dialog.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

constexpr const char* kLampUnderFeedback =
    "[bench]\n"
    "seed = 7\n"
    "\n"
    "[lamp 0]\n"
    "feedback = yes\n"
    "shutter_open = yes\n"
    "\n"
    "[meter 0]\n"
    "wavelength = 560\n"
    "cal_due = 2027-03-31\n";

std::string RunCommand(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

std::vector<std::vector<std::string>> CsvLines(const std::string& bytes) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::istringstream fieldsIn(line);
        for (std::string field; std::getline(fieldsIn, field, ',');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

// Rounded as printf rounds; a zero without a sign.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string number = text;
    return number.find_first_not_of("-0.") == std::string::npos && number[0] == '-'
               ? number.substr(1)
               : number;
}

// The figures as someone computes them from the stability export: readings 100 + deviation,
// time from the minutes column, two passes; of the whole record, or of the rows less than
// `span` minutes before the last one.
StabilityFigureTexts FiguresFromStabilityExport(const std::string& bytes, double span = 1e9) {
    std::vector<double> minutes;
    std::vector<double> readings;
    const auto rows = CsvLines(bytes);
    const double last = std::stod(rows.back()[0]);
    for (std::size_t r = 2; r < rows.size(); ++r) {
        if (last - std::stod(rows[r][0]) < span - 1e-9) {
            minutes.push_back(std::stod(rows[r][0]));
            readings.push_back(100.0 + std::stod(rows[r][2]));
        }
    }
    const double n = static_cast<double>(readings.size());
    double meanY = 0.0, meanX = 0.0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        meanY += readings[i] / n;
        meanX += minutes[i] / n;
    }
    double squares = 0.0, squaresX = 0.0, coMoment = 0.0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        squares += (readings[i] - meanY) * (readings[i] - meanY);
        squaresX += (minutes[i] - meanX) * (minutes[i] - meanX);
        coMoment += (minutes[i] - meanX) * (readings[i] - meanY);
    }
    const double highest = *std::max_element(readings.begin(), readings.end());
    const double lowest = *std::min_element(readings.begin(), readings.end());
    double largest = 0.0;
    for (double reading : readings) {
        largest = std::max(largest, std::fabs(reading - readings[0]) / readings[0] * 100.0);
    }
    const double drift = coMoment / squaresX * 60.0;
    StabilityFigureTexts t;
    t.samples = std::to_string(readings.size());
    t.stability = Fixed(100.0 * (1.0 - (highest - lowest) / (highest + lowest)), 2);
    t.variation = Fixed(100.0 * std::sqrt(squares / (n - 1)) / meanY, 3);
    t.largestDeviation = Fixed(largest, 2);
    t.drift = Fixed(drift, 3);
    if (t.drift.find_first_not_of("-0.") != std::string::npos && drift > 0.0) {
        t.drift = "+" + t.drift;
    }
    return t;
}

// The first column's line as someone fits it from the snapshot export: the first block's rows
// "N%,mW,...", cells written "0.0" being without a reading.
LinearityFigureTexts FirstColumnFromSnapshotExport(const std::string& bytes) {
    std::vector<double> settings;
    std::vector<double> powers;
    const auto rows = CsvLines(bytes);
    for (std::size_t r = 3; r < rows.size() && rows[r][0].back() == '%'; ++r) {
        if (rows[r][1] != "0.0") {
            settings.push_back(std::stod(rows[r][0]));
            powers.push_back(std::stod(rows[r][1]));
        }
    }
    const double n = static_cast<double>(settings.size());
    double meanX = 0.0, meanY = 0.0;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        meanX += settings[i] / n;
        meanY += powers[i] / n;
    }
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        sxx += (settings[i] - meanX) * (settings[i] - meanX);
        syy += (powers[i] - meanY) * (powers[i] - meanY);
        sxy += (settings[i] - meanX) * (powers[i] - meanY);
    }
    LinearityFigureTexts t;
    t.readings = std::to_string(settings.size());
    t.slope = Fixed(sxy / sxx, 5);
    t.intercept = Fixed(meanY - sxy / sxx * meanX, 3);
    t.rSquared = Fixed(sxy * sxy / (sxx * syy), 4);
    return t;
}

class QualityReportBenchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bench_use_simulated_clock(1363262400.0);
        ASSERT_EQ(bench_load(kLampUnderFeedback), 0);
    }
    void TearDown() override { bench_load(""); }
};

TEST_F(QualityReportBenchTest, ReportOfARecordingAndACaptureIsPrintedWithTheFiguresShown) {
    BenchPanel p;
    p.Ticks(2);
    QAction* command = p.window.CommandAction(kCmdQualityReport);
    ASSERT_NE(command, nullptr);
    p.window.RefreshQualityReportCommand();
    EXPECT_FALSE(command->isEnabled()) << "nothing to report yet";

    // Ten minutes at the 10 s interval, the bench's time running with the panel's so the
    // lamp drifts and its reading is noisy.
    p.panel.OnTabPanelEvent(kStabilityCommand, 0);
    ASSERT_TRUE(p.panel.Parts().Recorder().Recording());
    for (int tick = 0; tick < 10 * 600; ++tick) {
        bench_advance_clock(0.1);
        p.Ticks(1);
    }
    p.panel.OnTabPanelEvent(kStabilityCommand, 2);
    ASSERT_GE(p.panel.Parts().Recorder().Record().samples.Count(), 59u);

    // A capture of the whole intensity axis; its dialogs are accepted.
    QStringList messages;
    QTimer acceptDialogs;
    QObject::connect(&acceptDialogs, &QTimer::timeout, &acceptDialogs, [&messages] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click()
                                                    : box->button(QMessageBox::Yes)->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->accept();
        }
    });
    acceptDialogs.start(5);
    p.window.CommandAction(kCmdAutoCapture)->trigger();
    ASSERT_TRUE(p.panel.Parts().Snapshot().Running())
        << messages.join(QStringLiteral(" | ")).toStdString();
    for (int i = 0; i < 60 && p.panel.Parts().Snapshot().Running(); ++i) {
        p.Ticks(10);
    }
    ASSERT_FALSE(p.panel.Parts().Snapshot().Running());
    acceptDialogs.stop();

    TempFolder temp;
    const std::string stabilityFile = temp / "stability.csv";
    const std::string snapshotFile = temp / "snapshot.csv";
    std::string error;
    ASSERT_TRUE(p.panel.Parts().RecordFile().WriteFile(stabilityFile, p.clock.now, error)) << error;
    ASSERT_TRUE(p.panel.Parts().SnapshotFile().WriteFile(
        snapshotFile, p.panel.Parts().SnapshotFile().ReadAxes(), error))
        << error;

    // The report, opened from the menu, writes itself as a PDF and its figures as a file.
    p.window.RefreshQualityReportCommand();
    ASSERT_TRUE(command->isEnabled());
    const std::string pdfFile = temp / "report.pdf";
    const std::string figuresFile = temp / "figures.csv";
    QualityReport shown;
    bool opened = false;
    QTimer::singleShot(10, [&] {
        auto* dialog = qobject_cast<QualityReportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        shown = dialog->Report();
        QString reason;
        EXPECT_TRUE(dialog->SavePdf(QString::fromStdString(pdfFile), reason))
            << reason.toStdString();
        EXPECT_TRUE(dialog->SaveFiguresCsv(QString::fromStdString(figuresFile), reason))
            << reason.toStdString();
        dialog->reject();
    });
    command->trigger();
    ASSERT_TRUE(opened);

    // The figures agree with a computation from the exported record, to the digits printed.
    const std::string exported = ReadFileBytes(stabilityFile);
    for (const auto& [printed, computed] :
         {std::pair{TextsOf(shown.stability.whole), FiguresFromStabilityExport(exported)},
          std::pair{TextsOf(shown.stability.lastMinute),
                    FiguresFromStabilityExport(exported, 1.0)}}) {
        EXPECT_EQ(printed.samples, computed.samples);
        EXPECT_EQ(printed.stability, computed.stability);
        EXPECT_EQ(printed.variation, computed.variation);
        EXPECT_EQ(printed.largestDeviation, computed.largestDeviation);
        EXPECT_EQ(printed.drift, computed.drift);
    }
    EXPECT_NE(TextsOf(shown.stability.whole).drift, "0.000") << "the bench's lamp drifts";
    ASSERT_FALSE(shown.linearity.empty());
    const LinearityFigureTexts fitted = TextsOf(shown.linearity[0].figures);
    const LinearityFigureTexts fromFile =
        FirstColumnFromSnapshotExport(ReadFileBytes(snapshotFile));
    EXPECT_EQ(fitted.readings, "11");
    EXPECT_EQ(fitted.readings, fromFile.readings);
    EXPECT_EQ(fitted.slope, fromFile.slope);
    EXPECT_EQ(fitted.intercept, fromFile.intercept);
    EXPECT_EQ(fitted.rSquared, fromFile.rSquared);

    // Every figure shown is in the PDF's text; the PDF has two pages and no pictures: its
    // plots are drawn as lines.
    const std::string text = RunCommand("pdftotext -layout '" + pdfFile + "' -");
    EXPECT_NE(text.find("Illumination Quality Report"), std::string::npos);
    const std::vector<FigureRow> rows = FigureRows(shown);
    ASSERT_GT(rows.size(), 12u);
    for (const FigureRow& row : rows) {
        EXPECT_NE(text.find(row.value), std::string::npos) << row.part << ": " << row.figure;
    }
    const std::string info = RunCommand("pdfinfo '" + pdfFile + "'");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos);
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2);
    EXPECT_EQ(ReadFileBytes(pdfFile).find("/Subtype /Image"), std::string::npos);

    // The figures file holds the same texts, a figure a row.
    const auto figureLines = ReadFileBytes(figuresFile);
    for (const FigureRow& row : rows) {
        EXPECT_NE(figureLines.find("," + row.value + ","), std::string::npos) << row.figure;
    }
}

}  // namespace
}  // namespace varden::testing
