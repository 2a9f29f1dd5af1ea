#pragma once

#include <string>
#include <vector>

namespace varden {

// The intensity editor: either an increment (the one-line increment box) or a list of labels
// (the multi-line labels box, lines ending with CR LF). The two boxes exclude each other: the
// view shows `incrementBox` and `labelsBox`, writes a box's text back into them when it loses
// the focus, calls the matching handler and shows both boxes again.
class IntensityAxisEditor {
  public:
    // An intensity-axis word: above 100 the labels are edited.
    int increment = 0;
    std::string labelsText;

    // What the two boxes hold.
    std::string incrementBox;
    std::string labelsBox;

    // Fills the boxes for opening: the labels when `increment` is above 100, otherwise the
    // increment in decimal.
    void Open();
    // A non-empty increment box wins over the labels: they are emptied and the increment is
    // read from the box. An empty increment box changes nothing.
    void TakeIncrementBox();
    // The labels box's text becomes the labels text; labels empty the increment box.
    void TakeLabelsBox();

    // The number at the start of a text: optional blanks and sign, then decimal digits; 0 when
    // there are none. Values too large for an int stop at its limits.
    static int LeadingNumber(const std::string& text);

    // One label per non-blank line of `labelsText`, at most ten, each cut to at most 99
    // bytes (never inside a UTF-8 character). Blank lines and line breaks make no label.
    std::vector<std::string> Labels() const;

    // Why OK cannot take what the boxes hold, naming what was typed; empty when it can. An
    // increment is a whole number from 1 to 100 (a trailing "%" is allowed), never rounded.
    std::string Refusal() const;
};

}  // namespace varden
