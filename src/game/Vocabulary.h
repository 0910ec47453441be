#pragma once
// The words the viewer uses for health, posture, owners, leader classes and ratings, and other
// small helpers without state.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Loc3D.h"

namespace ov {

std::string HealthWord(int32_t h);
/// A leader's health as the leader window and the data grid show it, from the leader line's
/// health field: "Good" at 100 or more and when the field holds no health (empty, not a number or
/// negative), else HealthWord.
std::string LeaderHealthText(std::string_view healthField);
std::string PostureWord(int32_t p);
std::string LeaderClassSuffix(int32_t c);
/// The map's transfer line kind of a commodity: "Credits" 1 ... "Colonists" 6, else 0.
int32_t CommodityLineKind(std::string_view name);
/// (credits, skill gain in percent) of training with u universities at the leader's place.
std::pair<int32_t, int32_t> TrainingCost(int32_t u);
/// Background of a rating label: red below 50, yellow from 50 to 99, lime from 100.
TColor RatingColor(int32_t percent);

/// Message kind of a result text: 3 relationship, 2 message, 1 anything else.
int32_t MessageKind(std::string_view text);

/// The program's version as "major.minor.release".
std::string VersionText();

/// Appends text as one line to OVError.txt in the folder SetErrorFileFolder named (the current
/// folder until then). Never throws.
void AppendErrorLine(const std::string& text);
/// The folder of OVError.txt (with or without a final "/"); the viewer names its diagnostics
/// folder at start.
void SetErrorFileFolder(const std::string& folder);
/// The path AppendErrorLine writes to.
std::string ErrorFilePath();

/// Removes every entry equal to text.
void RemoveComboItem(std::vector<std::string>& list, std::string_view text);

/// Removes the unit and module types the tech level does not allow yet.
void ApplyTechLevelLimits(int32_t techLevel, std::vector<std::string>& unitTypes,
                          std::vector<std::string>& moduleTypes);

/// A list of the go-to dialog: "name|x|y|z" entries, in one text buffer (a large turn has tens
/// of thousands of them, and a string each made reading and replacing a turn slow).
class GotoList {
  public:
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::string_view operator[](size_t i) const {
        return std::string_view(text_).substr(entries_[i].At, entries_[i].Size);
    }
    /// Appends the entry "name|x|y|z".
    void Add(std::string_view name, int32_t x, int32_t y, int32_t z);
    /// Appends text as an entry, as it is.
    void AddText(std::string_view text);
    /// The entries as strings, in order.
    std::vector<std::string> Strings() const;
    /// Sorts the entries by their text, ignoring the case of ASCII letters; equal ones keep
    /// their order (the empty first entry stays first).
    void Sort();

  private:
    struct Entry {
        size_t At, Size;
    };
    std::string text_;
    std::vector<Entry> entries_;
};

}  // namespace ov
