/*
 * Declares the tab panel widget, which is both the Qt tab widget on screen and the TabPanel
 * interface the controller calls. The controller sends values in through the Set, Show, Enable and
 * Add calls and reads stored data back through the Get calls. The operator's actions come back out
 * as EventRaised with an event number. The constructor fills all six page pointers, and they live
 * as long as the widget, so the page accessors work at any time after construction.
 */
#pragma once

#include <QTabWidget>

#include "core/controls/tab_panel.h"

namespace varden {

// Only named here; the source file includes the full page types.
class DataLogPage;
class MeterDatesPage;
class MeterSettingsPage;
class PowerPage;
class SnapshotPage;
class StabilityPage;

// The tab panel: six pages (0 meter readings, 1 meter settings, 2 dates, 3 stored data log,
// 4 power snapshot table, 5 stability graph). It holds the data log and the snapshot table
// with their axes; the operator's actions on the pages raise the numbered events.
class TabPanelWidget : public QTabWidget, public TabPanel {
    Q_OBJECT
  public:
    // EnablePage and SelectPage refuse page numbers at or above this.
    static constexpr int kPageCount = 6;

    explicit TabPanelWidget(QWidget* parent = nullptr);

    // The page that holds the strip chart.
    QWidget* StabilityPage() const;

    PowerPage& Power() const { return *power_; }
    MeterSettingsPage& Settings() const { return *settings_; }
    MeterDatesPage& Dates() const { return *dates_; }
    DataLogPage& DataLog() const { return *dataLog_; }
    SnapshotPage& Snapshot() const { return *snapshot_; }
    // Qualified because the StabilityPage member function hides the class name inside this class.
    varden::StabilityPage& Stability() const { return *stability_; }
    // Only the value last given to SetCaptionHeight; the panel's layout does not use it.
    uint16_t CaptionHeight() const { return captionHeight_; }

    // Each uint8_t result is kDone (0) when the call acted and kIgnored (1) when it was refused.
    // GetCapturePoint is the exception: it returns 1 for a stored point and 0 for none.
    uint8_t SetCaptionHeight(uint16_t pixels) override;
    uint8_t EnablePage(TabPage page, bool on) override;
    uint8_t SelectPage(TabPage page) override;
    uint8_t ShowPower(float milliwatts) override;
    uint8_t ShowReference(float milliwatts) override;
    uint8_t ShowWavelength(uint16_t nanometres) override;
    uint8_t ShowMeterState(uint8_t state) override;
    uint8_t ShowFavouriteWavelengths(uint16_t slot0, uint16_t slot1, uint16_t slot2, uint16_t slot3,
                                     uint16_t slot4) override;
    uint8_t ShowSerialNumber(int16_t serial) override;
    uint8_t ShowContrast(int16_t contrast) override;
    uint8_t ShowMeterVersion(int16_t version) override;
    uint8_t ShowUnitStatusValue1(uint8_t value) override;
    uint8_t ShowUnitStatusValue2(uint8_t value) override;
    uint8_t ShowModeBit0Set(bool on) override;
    uint8_t ShowModeBit15Clear(bool on) override;
    uint8_t ShowModeBit3Clear(bool on) override;
    uint8_t ShowModeBit4Clear(bool on) override;
    uint8_t ShowModeBit8Set(bool on) override;
    uint8_t ShowModeBit9Set(bool on) override;
    uint8_t ShowModeBit10Set(bool on) override;
    uint8_t ShowModeBit12Set(bool on) override;
    uint8_t ShowCalibrationDue(uint8_t field1, uint8_t field2, uint8_t field3) override;
    uint8_t ShowSecondCalibrationDue(uint8_t field1, uint8_t field2, uint8_t field3) override;
    uint8_t ShowMeterDateTime(uint8_t date1, uint8_t date2, uint8_t date3, uint8_t time1,
                              uint8_t time2, uint8_t time3) override;
    uint8_t AddDataLogRow(uint16_t row, const std::string& timeStamp, float power, uint8_t input,
                          uint16_t serial) override;
    uint8_t ClearDataLog() override;
    uint8_t GetDataLogCount(uint16_t* count) override;
    uint8_t GetDataLogRow(uint16_t row, std::string* timeStamp, uint16_t* serial, float* power,
                          uint16_t* input) override;
    uint8_t EnableStabilityStart(bool on) override;
    uint8_t EnableStabilityPause(bool on) override;
    uint8_t EnableStabilityStop(bool on) override;
    uint16_t GetSampleIntervalSeconds() override;
    void ShowSampleInterval(uint16_t seconds) override;
    void ShowStabilityState(const std::string& text) override;
    void ShowStabilityFigures(const std::string& text) override;
    void ShowMeasurementChoice(const MeasurementChoice& choice) override;
    uint8_t SetMagnificationList(uint16_t count, const int32_t* slots) override;
    uint8_t SetFilterList(uint16_t count, const int32_t* slots) override;
    uint8_t GetMagnificationList(uint16_t* count, int32_t* slots, uint16_t capacity) override;
    uint8_t GetFilterList(uint16_t* count, int32_t* slots, uint16_t capacity) override;
    uint16_t GetIntensityAxis() override;
    uint8_t SetIntensityAxis(uint16_t word) override;
    uint8_t SetIntensityLabel(uint8_t row, const std::string& text) override;
    uint8_t ClearCaptures() override;
    uint8_t BeginCapture() override;
    uint8_t EndCapture() override;
    uint8_t SelectCaptureColumn(int16_t wavelengthIndex, int16_t magnificationIndex) override;
    uint8_t AddCapturePoint(int16_t level, float watts) override;
    uint8_t SetCaptureState(uint8_t state) override;
    uint8_t GetCapturePoint(uint16_t wavelengthIndex, uint16_t magnificationIndex, uint16_t row,
                            float* watts) override;

  Q_SIGNALS:
    // Event number and its arguments (unused ones are 0).
    void EventRaised(int event, quint32 arg1, quint32 arg2, quint32 arg3);

  private:
    // Shared by the eight ShowModeBit calls, which map to options 0 to 7.
    uint8_t ShowModeOption(std::size_t option, bool on);

    // Created and parented in the constructor; the widget tree owns the pages, so they are never
    // deleted through these pointers.
    PowerPage* power_ = nullptr;
    MeterSettingsPage* settings_ = nullptr;
    MeterDatesPage* dates_ = nullptr;
    DataLogPage* dataLog_ = nullptr;
    SnapshotPage* snapshot_ = nullptr;
    varden::StabilityPage* stability_ = nullptr;
    uint16_t captionHeight_ = 0;
};

}  // namespace varden
