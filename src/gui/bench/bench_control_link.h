#pragma once

#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

namespace varden {

// The steering control of the simulated bench, when the driver libraries the panel loaded are
// the simulated bench's: found through exports of the bench library behind them, so that the
// panel itself depends on nothing of the bench.
class BenchControlLink {
  public:
    // Looks behind the libraries holding these driver entries (null ones are skipped); nothing
    // when none of them is the simulated bench's.
    static std::optional<BenchControlLink> Find(std::initializer_list<void*> driverEntries);

    struct Answer {
        int status = 2;  // 0 done, 2 refused: nothing changed
        QString text;
    };
    // A steering command as varden-bench sends it ("detach meter 0").
    Answer Command(const QString& line) const;
    // The unit numbers of a family (0 lamp, 1 meter, 2 LED) the bench knows.
    std::vector<int> Units(int family) const;
    // A named value of a unit, as the bench description names it; nothing when unknown.
    std::optional<double> Value(int family, int unit, const char* name) const;

  private:
    int (*command_)(const char*, char*, int) = nullptr;
    int (*units_)(int, unsigned short*, int) = nullptr;
    int (*get_)(int, unsigned short, const char*, double*) = nullptr;
};

}  // namespace varden
