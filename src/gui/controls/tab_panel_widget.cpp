/*
 * Implements the tab panel that a controller drives through numbered calls and hears from through
 * EventRaised. The constructor builds six pages and adds them as tabs in a fixed order that gives
 * the page numbers. It also turns each page's signals into an event number with up to three
 * arguments. The Show, Enable and Set calls forward to the page that owns the field; the data log
 * calls go to the log page's model, and the capture and axis calls go to the snapshot page's
 * model. Most calls return kDone or kIgnored, and axis lists cross as arrays of 32-bit slots
 * converted by FromSlots and ToSlots.
 */
#include "gui/controls/tab_panel_widget.h"

#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>

#include "gui/controls/data_log_model.h"
#include "gui/controls/data_log_page.h"
#include "gui/controls/meter_dates_page.h"
#include "gui/controls/meter_settings_page.h"
#include "gui/controls/panel_font.h"
#include "gui/controls/power_page.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/snapshot_page.h"
#include "gui/controls/snapshot_table_model.h"
#include "gui/controls/stability_page.h"

namespace varden {

namespace {

// Result of each call that acted on its arguments.
constexpr uint8_t kDone = 0;
// Returned when the arguments name nothing; no caller relies on it.
constexpr uint8_t kIgnored = 1;

// Turns a controller array into an axis list. At most kMaxAxisEntries slots are read, whatever
// count says, and each keeps only its low 16 bits, so a slot holding 70000 becomes 4464. The
// caller must pass non-null slots whenever count is above 0.
std::vector<uint16_t> FromSlots(uint16_t count, const int32_t* slots) {
    std::vector<uint16_t> list;
    const int n = std::min<int>(count, kMaxAxisEntries);
    for (int i = 0; i < n; ++i) {
        list.push_back(static_cast<uint16_t>(slots[i] & 0xFFFF));
    }
    return list;
}

// Copies an axis list out to a controller array of capacity slots. A null count refuses the call.
// A null slots array counts as no room, so count comes back 0. A longer list is cut: five entries
// into capacity 3 write slots 0 to 2, set count to 3 and still return kDone.
uint8_t ToSlots(const std::vector<uint16_t>& list, uint16_t* count, int32_t* slots,
                uint16_t capacity) {
    if (count == nullptr) {
        return kIgnored;
    }
    const std::size_t room = slots == nullptr ? 0 : capacity;
    const std::size_t n = std::min(list.size(), room);
    for (std::size_t i = 0; i < n; ++i) {
        slots[i] = static_cast<int32_t>(list[i]);
    }
    // The count says how many slots were written, so a caller never reads past them.
    *count = static_cast<uint16_t>(n);
    return kDone;
}

// Tabs with less padding, so that all six titles fit across the panel's 354 pixels.
class CompactTabStyle : public QProxyStyle {
  public:
    // Only the horizontal and vertical tab padding change; every other metric comes from the base
    // style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_TabBarTabHSpace: return 12;
            case PM_TabBarTabVSpace: return 6;
            default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

}  // namespace

// The pages get this widget as parent here and are reparented by addTab; the widget tree owns and
// deletes them.
TabPanelWidget::TabPanelWidget(QWidget* parent) : QTabWidget(parent) {
    setAccessibleName(tr("Power meter and stability"));
    setFont(PanelFont(font()));
    // Parenting the style to the tab bar ties its lifetime to the bar, because setStyle does not
    // take ownership. The style applies to the bar only, not to the pages.
    auto* tabStyle = new CompactTabStyle;
    tabStyle->setParent(tabBar());
    tabBar()->setStyle(tabStyle);
    // With no scroll buttons and tabs at their natural width, the smaller padding is what lets all
    // six titles fit.
    setUsesScrollButtons(false);
    tabBar()->setExpanding(false);

    power_ = new PowerPage(this);
    settings_ = new MeterSettingsPage(this);
    dates_ = new MeterDatesPage(this);
    dataLog_ = new DataLogPage(this);
    snapshot_ = new SnapshotPage(this);
    stability_ = new varden::StabilityPage(this);
    struct Page {
        QWidget* widget;
        const char* title;
        const char* tip;
    };
    // Each page's key is a letter that no menu, no button and no field of any page uses, so
    // that Alt and a letter never has two meanings. "Meter" has no letter left: Ctrl+Tab.
    for (const Page& page : {Page{power_, "&Power", "Power meter readings and wavelength"},
                             Page{settings_, "Meter", "Power meter settings"},
                             Page{dates_, "D&ates", "Power meter calibration dates and clock"},
                             Page{dataLog_, "Data &Log", "Readings stored in the power meter"},
                             Page{snapshot_, "S&napshot", "Advanced power snapshot table"},
                             Page{stability_, "Sta&bility", "Power stability recording"}}) {
        // The list's order sets each tab's index, so it must stay the order the header gives to
        // page numbers 0 to 5.
        const int index = addTab(page.widget, tr(page.title));
        setTabToolTip(index, tr(page.tip));
        // The spoken name is the translated title without its mnemonic marker, so "Data &Log" is
        // read as "Data Log".
        page.widget->setAccessibleName(tabText(index).remove(QLatin1Char('&')));
    }

    // This is connected only after every tab is in place, so building the panel raises no page
    // event. From here on, each change of the shown page raises kPageSelected with the new index,
    // whether the operator or setCurrentIndex makes it.
    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        Q_EMIT EventRaised(kPageSelected, static_cast<quint32>(page), 0, 0);
    });
    // Each page signal below becomes one event. Its values are widened to quint32 in the order
    // shown, and the unused arguments are left 0.
    connect(power_, &PowerPage::WavelengthEntered, this,
            [this](quint16 nm) { Q_EMIT EventRaised(kWavelengthChanged, nm, 0, 0); });
    connect(power_, &PowerPage::FavouriteEntered, this, [this](quint8 slot, quint16 nm) {
        Q_EMIT EventRaised(kFavouriteWavelengthSet, slot, nm, 0);
    });
    connect(settings_, &MeterSettingsPage::ContrastEntered, this,
            [this](quint8 level) { Q_EMIT EventRaised(kContrastChanged, level, 0, 0); });
    connect(
        settings_, &MeterSettingsPage::ModeOptionChanged, this,
        [this](quint8 on, quint16 mask) { Q_EMIT EventRaised(kModeOptionChanged, on, mask, 0); });
    // A chosen snapshot cell is reported as wavelength, magnification and row, in that order.
    connect(snapshot_, &SnapshotPage::CellChosen, this, [this](quint8 w, quint8 m, quint8 row) {
        Q_EMIT EventRaised(kCaptureCellRequested, w, m, row);
    });
    connect(stability_, &StabilityPage::CommandRaised, this,
            [this](quint8 action) { Q_EMIT EventRaised(kStabilityCommand, action, 0, 0); });
    connect(stability_, &StabilityPage::IntervalEntered, this,
            [this](quint16 seconds) { Q_EMIT EventRaised(kSampleIntervalChanged, seconds, 0, 0); });
    connect(stability_, &StabilityPage::MeasuredByChosen, this,
            [this](quint8 measuredBy) { Q_EMIT EventRaised(kMeasuredByChosen, measuredBy, 0, 0); });
    connect(stability_, &StabilityPage::StopAfterChosen, this,
            [this](quint32 seconds) { Q_EMIT EventRaised(kStopAfterChanged, seconds, 0, 0); });
}

// Gives the page as a plain QWidget; Stability() gives the typed page.
QWidget* TabPanelWidget::StabilityPage() const {
    return stability_;
}

uint8_t TabPanelWidget::SetCaptionHeight(uint16_t pixels) {
    // The panel lays itself out by its own fonts; the window's caption height is only kept.
    captionHeight_ = pixels;
    return kDone;
}

// Only the upper bound is checked; PageNumber's result is used directly as the tab index.
uint8_t TabPanelWidget::EnablePage(TabPage tabPage, bool on) {
    const int page = PageNumber(tabPage);
    if (page >= kPageCount) {
        return kIgnored;
    }
    // A disabled page stays in front if it was: the panel never changes the page on its own,
    // so the controller's idea of the page shown stays true and no page event is raised
    // behind its back. The tab and the page's controls are greyed.
    const int shown = currentIndex();
    {
        // The tab bar's signals are blocked, so if it moves off a newly disabled current tab it
        // sends no currentChanged. The next line restores its index before the blocker lifts.
        const QSignalBlocker quiet(tabBar());
        tabBar()->setTabEnabled(page, on);
        tabBar()->setCurrentIndex(shown);
    }
    // Disabling the page widget greys every control on it, on top of the greyed tab.
    widget(page)->setEnabled(on);
    return kDone;
}

uint8_t TabPanelWidget::SelectPage(TabPage tabPage) {
    const int page = PageNumber(tabPage);
    if (page >= kPageCount) {
        return kIgnored;
    }
    // The page is reported even when it is already in front, so the meter poll always follows
    // the page a capture brings forward.
    if (currentIndex() == page) {
        Q_EMIT EventRaised(kPageSelected, static_cast<quint32>(page), 0, 0);
    } else {
        // This raises kPageSelected once, through the currentChanged connection, so each branch
        // reports the page exactly once.
        setCurrentIndex(page);
    }
    return kDone;
}

// Each Show call passes its value to the page that displays it and returns kDone; how it is drawn
// is up to that page.
uint8_t TabPanelWidget::ShowPower(float milliwatts) {
    power_->ShowPower(milliwatts);
    return kDone;
}

uint8_t TabPanelWidget::ShowReference(float milliwatts) {
    power_->ShowReference(milliwatts);
    return kDone;
}

uint8_t TabPanelWidget::ShowWavelength(uint16_t nanometres) {
    power_->ShowWavelength(nanometres);
    return kDone;
}

uint8_t TabPanelWidget::ShowMeterState(uint8_t state) {
    power_->ShowMeterState(state);
    return kDone;
}

// The five slots reach the power page as one list, slot0 first.
uint8_t TabPanelWidget::ShowFavouriteWavelengths(uint16_t slot0, uint16_t slot1, uint16_t slot2,
                                                 uint16_t slot3, uint16_t slot4) {
    power_->ShowFavourites({slot0, slot1, slot2, slot3, slot4});
    return kDone;
}

uint8_t TabPanelWidget::ShowSerialNumber(int16_t serial) {
    settings_->ShowSerialNumber(serial);
    return kDone;
}

uint8_t TabPanelWidget::ShowContrast(int16_t contrast) {
    settings_->ShowContrast(contrast);
    return kDone;
}

uint8_t TabPanelWidget::ShowMeterVersion(int16_t version) {
    settings_->ShowVersion(version);
    return kDone;
}

uint8_t TabPanelWidget::ShowUnitStatusValue1(uint8_t value) {
    settings_->ShowStatus1(value);
    return kDone;
}

uint8_t TabPanelWidget::ShowUnitStatusValue2(uint8_t value) {
    settings_->ShowStatus2(value);
    return kDone;
}

// Mode options are numbered 0 to 7 in the order of the ShowModeBit calls below; ShowModeBit8Set,
// for example, is option 4.
uint8_t TabPanelWidget::ShowModeOption(std::size_t option, bool on) {
    settings_->ShowModeOption(option, on);
    return kDone;
}

uint8_t TabPanelWidget::ShowModeBit0Set(bool on) {
    return ShowModeOption(0, on);
}
uint8_t TabPanelWidget::ShowModeBit15Clear(bool on) {
    return ShowModeOption(1, on);
}
uint8_t TabPanelWidget::ShowModeBit3Clear(bool on) {
    return ShowModeOption(2, on);
}
uint8_t TabPanelWidget::ShowModeBit4Clear(bool on) {
    return ShowModeOption(3, on);
}
uint8_t TabPanelWidget::ShowModeBit8Set(bool on) {
    return ShowModeOption(4, on);
}
uint8_t TabPanelWidget::ShowModeBit9Set(bool on) {
    return ShowModeOption(5, on);
}
uint8_t TabPanelWidget::ShowModeBit10Set(bool on) {
    return ShowModeOption(6, on);
}
uint8_t TabPanelWidget::ShowModeBit12Set(bool on) {
    return ShowModeOption(7, on);
}

uint8_t TabPanelWidget::ShowCalibrationDue(uint8_t field1, uint8_t field2, uint8_t field3) {
    dates_->ShowCalibrationDue(field1, field2, field3);
    return kDone;
}

uint8_t TabPanelWidget::ShowSecondCalibrationDue(uint8_t field1, uint8_t field2, uint8_t field3) {
    dates_->ShowSecondCalibrationDue(field1, field2, field3);
    return kDone;
}

uint8_t TabPanelWidget::ShowMeterDateTime(uint8_t date1, uint8_t date2, uint8_t date3,
                                          uint8_t time1, uint8_t time2, uint8_t time3) {
    dates_->ShowDateTime(date1, date2, date3, time1, time2, time3);
    return kDone;
}

// The row number travels as data in the record. kIgnored comes back when the log model's Add
// returns false.
uint8_t TabPanelWidget::AddDataLogRow(uint16_t row, const std::string& timeStamp, float power,
                                      uint8_t input, uint16_t serial) {
    // Rows are appended in arrival order, so a second download adds its readings after the
    // first rather than overwriting any.
    return dataLog_->Model().Add({row, timeStamp, power, input, serial}) ? kDone : kIgnored;
}

uint8_t TabPanelWidget::ClearDataLog() {
    dataLog_->Model().Clear();
    return kDone;
}

// A null pointer refuses the call; the model's count is narrowed to 16 bits.
uint8_t TabPanelWidget::GetDataLogCount(uint16_t* count) {
    if (count == nullptr) {
        return kIgnored;
    }
    *count = static_cast<uint16_t>(dataLog_->Model().Count());
    return kDone;
}

// Looks the row up by its index in the model; an unknown row returns kIgnored and writes nothing.
// Any output may be null to skip it, so a caller can ask for the power alone.
uint8_t TabPanelWidget::GetDataLogRow(uint16_t row, std::string* timeStamp, uint16_t* serial,
                                      float* power, uint16_t* input) {
    const DataLogModel::Row* found = dataLog_->Model().At(row);
    if (found == nullptr) {
        return kIgnored;
    }
    if (timeStamp != nullptr) {
        *timeStamp = found->timeStamp;
    }
    if (serial != nullptr) {
        *serial = found->serial;
    }
    if (power != nullptr) {
        *power = found->power;
    }
    if (input != nullptr) {
        *input = found->input;
    }
    return kDone;
}

// The Start, Pause and Stop buttons are enabled one at a time by separate calls; the controller
// chooses the combination.
uint8_t TabPanelWidget::EnableStabilityStart(bool on) {
    stability_->StartButton()->setEnabled(on);
    return kDone;
}

uint8_t TabPanelWidget::EnableStabilityPause(bool on) {
    stability_->PauseButton()->setEnabled(on);
    return kDone;
}

uint8_t TabPanelWidget::EnableStabilityStop(bool on) {
    stability_->StopButton()->setEnabled(on);
    return kDone;
}

uint16_t TabPanelWidget::GetSampleIntervalSeconds() {
    // Start takes the interval the field shows, also one typed but not yet entered.
    return static_cast<uint16_t>(stability_->Interval()->ShownValue());
}

void TabPanelWidget::ShowSampleInterval(uint16_t seconds) {
    stability_->Interval()->ShowValue(seconds);
}

// State text is decoded with the local 8-bit encoding and the figures below as UTF-8, so each
// string must arrive in its own encoding.
void TabPanelWidget::ShowStabilityState(const std::string& text) {
    stability_->ShowState(QString::fromLocal8Bit(text));
}

void TabPanelWidget::ShowStabilityFigures(const std::string& text) {
    stability_->ShowFigures(QString::fromUtf8(text));
}

void TabPanelWidget::ShowMeasurementChoice(const MeasurementChoice& choice) {
    stability_->ShowMeasurementChoice(choice);
}

// Null slots are refused only when count promises entries, so count 0 with null slots sets an
// empty list. Each Set call replaces the whole list on the snapshot model.
uint8_t TabPanelWidget::SetMagnificationList(uint16_t count, const int32_t* slots) {
    if (slots == nullptr && count > 0) {
        return kIgnored;
    }
    snapshot_->Model().SetMagnifications(FromSlots(count, slots));
    return kDone;
}

uint8_t TabPanelWidget::SetFilterList(uint16_t count, const int32_t* slots) {
    if (slots == nullptr && count > 0) {
        return kIgnored;
    }
    snapshot_->Model().SetWavelengths(FromSlots(count, slots));
    return kDone;
}

// Reads back the list the snapshot table holds now, through ToSlots, so that function's null and
// truncation rules apply.
uint8_t TabPanelWidget::GetMagnificationList(uint16_t* count, int32_t* slots, uint16_t capacity) {
    return ToSlots(snapshot_->Model().Table().Magnifications(), count, slots, capacity);
}

uint8_t TabPanelWidget::GetFilterList(uint16_t* count, int32_t* slots, uint16_t capacity) {
    return ToSlots(snapshot_->Model().Table().Wavelengths(), count, slots, capacity);
}

// The intensity axis word is passed through unchanged both ways; the snapshot table decides what
// it means.
uint16_t TabPanelWidget::GetIntensityAxis() {
    return snapshot_->Model().Table().IntensityAxis();
}

uint8_t TabPanelWidget::SetIntensityAxis(uint16_t word) {
    snapshot_->Model().SetIntensityAxis(word);
    return kDone;
}

// kIgnored when the model's SetIntensityLabel returns false for this row or text.
uint8_t TabPanelWidget::SetIntensityLabel(uint8_t row, const std::string& text) {
    return snapshot_->Model().SetIntensityLabel(row, text) ? kDone : kIgnored;
}

uint8_t TabPanelWidget::ClearCaptures() {
    snapshot_->Model().ClearPoints();
    return kDone;
}

uint8_t TabPanelWidget::BeginCapture() {
    snapshot_->Model().BeginCapture();
    return kDone;
}

uint8_t TabPanelWidget::EndCapture() {
    snapshot_->Model().EndCapture();
    return kDone;
}

uint8_t TabPanelWidget::SelectCaptureColumn(int16_t wavelengthIndex, int16_t magnificationIndex) {
    snapshot_->Model().SelectColumn(wavelengthIndex, magnificationIndex);
    return kDone;
}

// kIgnored when the snapshot model's AddPoint returns false.
uint8_t TabPanelWidget::AddCapturePoint(int16_t level, float watts) {
    return snapshot_->Model().AddPoint(level, watts) ? kDone : kIgnored;
}

uint8_t TabPanelWidget::SetCaptureState(uint8_t) {
    // The state byte (always 0) needs nothing shown: the capture's transaction shows the capture.
    return kDone;
}

// Unlike the other calls, the result is 1 when the point exists and 0 when it does not. A missing
// point writes SnapshotTable::kNoReading to watts, and a null watts skips only that write.
uint8_t TabPanelWidget::GetCapturePoint(uint16_t wavelengthIndex, uint16_t magnificationIndex,
                                        uint16_t row, float* watts) {
    const std::optional<float> point =
        snapshot_->Model().Table().Point(wavelengthIndex, magnificationIndex, row);
    if (watts != nullptr) {
        *watts = point.value_or(SnapshotTable::kNoReading);
    }
    return point ? 1 : 0;
}

}  // namespace varden
