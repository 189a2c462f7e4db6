#pragma once

// What the slideshow shows next, without a window: the list of names, the
// pictures that failed to load, and the way through the list.
//
// Plain, the list's index moves on once a picture has been loaded, past the
// name that the last transition started with: with two pictures A and B the
// show goes A, B, A, A, B, B, A, A, ... (the index moves on while the picture
// just loaded has not started yet); with three or more none is passed over.
//
// By positions (--keys, --shuffle), the list's own order round and round or
// a shuffled one (ShuffleOrder.h), whose earlier positions Back goes through.
// The next position is looked for when the next picture is asked for.
//
// One rule for all of them: a picture that failed to load is passed over
// from then on, and the next picture is not the name the last transition
// started with, where another can come (plain: where the list has two names
// or more).

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ShuffleOrder.h"

namespace vemlo {

// The way a picture comes in: its transition runs forwards, or backwards
// when the show goes back to it.
enum class TDirection { Forward, Backward };

class TPictureOrder {
 public:
  enum class TKind {
    Plain,     // the index moved on after each load
    Round,     // the list's order by positions, round and round
    Shuffled,  // a shuffled order of positions from Seed
  };

  explicit TPictureOrder(TKind kind = TKind::Plain, uint64_t seed = 0);

  TKind Kind() const { return FKind; }
  // A new list: from its first picture, none failed; a shuffled order is
  // drawn again from the seed.
  void SetNames(std::vector<std::string> names);
  const std::vector<std::string>& Names() const { return FPictureNames; }

  // The picture the next load takes (and the read-ahead reads); empty when
  // none can be shown: no list, or none that has not failed.
  std::string Peek() const;
  // The picture Peek gave has been loaded: it is the one shown, and the
  // order moves past it.
  void Advance();
  // The picture named failed to load: passed over from then on. When it is
  // the one Peek gave, the order moves past it; the one shown stays.
  void MarkFailed(const std::string& name);
  // By positions: the next picture becomes the one before the one shown.
  // False, and nothing changes, when there is none (before the first
  // picture of a shuffled show) or the order is plain.
  bool Back();
  // A transition started with this picture.
  void Started(const std::string& name) { FLastStartedName = name; }
  const std::string& LastStartedName() const { return FLastStartedName; }
  bool Failed(const std::string& name) const { return FFailedNames.count(name) > 0; }

  // Index in Names() of the picture the order goes on from: plain, the
  // index the next load starts from; by positions, the next position's.
  int NextIndex() const;

 private:
  bool Repeats(const std::string& name) const { return name == FLastStartedName; }
  // Plain: the index after index, past the name last started.
  int AdvancedIndex(int index) const;
  // Plain: moves index past the pictures that failed; false when all have.
  bool SkipFailed(int& index) const;
  int IndexAt(int64_t position) const;
  // By positions: the first from "from" on, by step (1 or -1), whose
  // picture may come next; none when there is no such position.
  std::optional<int64_t> ComingPosition(int64_t from, int step) const;
  // Moves past the picture Peek gives; by positions, returns its position.
  std::optional<int64_t> TakeNext();

  TKind FKind;
  uint64_t FSeed;
  std::vector<std::string> FPictureNames;
  std::set<std::string> FFailedNames;
  std::string FLastStartedName;
  int FIndex = 0;              // plain: of the picture the next load starts from
  int64_t FShownPosition = 0;  // by positions: of the picture loaded last
  int64_t FNextPosition = 0;   // by positions: where the next load starts looking
  // Drawn pass by pass as positions are asked for.
  mutable std::optional<TShuffleOrder> FShuffle;
};

}  // namespace vemlo
