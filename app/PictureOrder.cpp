/*
 * Walks one list of names in two ways: by a plain index that wraps at the end, or by positions
 * that IndexAt turns into indices. Peek and TakeNext make the same search, so the name Peek gives
 * is the one TakeNext moves past, as long as no failure or start comes between. Advance and
 * MarkFailed both move on through TakeNext, but only Advance records the shown position, from
 * which Back searches.
 */
#include "app/PictureOrder.h"

#include <algorithm>
#include <utility>

namespace vemlo {

TPictureOrder::TPictureOrder(TKind kind, uint64_t seed) : FKind(kind), FSeed(seed) {}

void TPictureOrder::SetNames(std::vector<std::string> names) {
  FPictureNames = std::move(names);
  FFailedNames.clear();
  FIndex = 0;
  FShownPosition = FNextPosition = 0;
  FShuffle.reset();
  if (FKind == TKind::Shuffled) FShuffle.emplace(FPictureNames.size(), FSeed);
}

int TPictureOrder::AdvancedIndex(int index) const {
  const int count = int(FPictureNames.size());
  do {
    if (++index > count - 1) index = 0;
    // A list of one name would never leave the loop once that name has started.
    if (count < 2) return index;
  } while (Repeats(FPictureNames[size_t(index)]));
  return index;
}

bool TPictureOrder::SkipFailed(int& index) const {
  // A picture that failed to load was reported once; pass over it now.
  for (size_t tries = 0; Failed(FPictureNames[size_t(index)]); ++tries) {
    if (tries == FPictureNames.size()) return false;  // none of them loads
    index = AdvancedIndex(index);
  }
  return true;
}

int TPictureOrder::IndexAt(int64_t position) const {
  if (FShuffle) return int(FShuffle->At(size_t(position)));
  const int64_t count = int64_t(FPictureNames.size());
  // The second remainder brings positions below zero into range: with three names, position -1
  // gives (-1 + 3) % 3 = 2, the last one.
  return int((position % count + count) % count);
}

std::optional<int64_t> TPictureOrder::ComingPosition(int64_t from, int step) const {
  // The name last started may come again only when nothing else can.
  const bool another =
      std::any_of(FPictureNames.begin(), FPictureNames.end(),
                  [this](const std::string& n) { return !Failed(n) && !Repeats(n); });
  // Any run of twice the count of positions holds every picture: a shuffled
  // order's passes each hold them all.
  const int64_t tries = 2 * int64_t(FPictureNames.size());
  for (int64_t position = from, n = 0; n < tries; position += step, ++n) {
    if (FShuffle && position < 0) return std::nullopt;  // no position before the first
    const std::string& name = FPictureNames[size_t(IndexAt(position))];
    if (!Failed(name) && !(another && Repeats(name))) return position;
  }
  return std::nullopt;
}

std::string TPictureOrder::Peek() const {
  if (FPictureNames.empty()) return {};
  if (FKind == TKind::Plain) {
    int index = FIndex;
    return SkipFailed(index) ? FPictureNames[size_t(index)] : std::string();
  }
  const std::optional<int64_t> position = ComingPosition(FNextPosition, 1);
  return position ? FPictureNames[size_t(IndexAt(*position))] : std::string();
}

std::optional<int64_t> TPictureOrder::TakeNext() {
  if (FPictureNames.empty()) return std::nullopt;
  if (FKind == TKind::Plain) {
    if (SkipFailed(FIndex)) FIndex = AdvancedIndex(FIndex);
    return std::nullopt;
  }
  const std::optional<int64_t> position = ComingPosition(FNextPosition, 1);
  if (position) FNextPosition = *position + 1;
  return position;
}

void TPictureOrder::Advance() {
  if (const std::optional<int64_t> position = TakeNext()) FShownPosition = *position;
}

void TPictureOrder::MarkFailed(const std::string& name) {
  // This comes before the insert: once the name counts as failed, Peek no longer gives it and the
  // test could not match. The position TakeNext returns is dropped, so Back still counts from the
  // picture shown.
  if (!name.empty() && name == Peek()) TakeNext();
  FFailedNames.insert(name);
}

bool TPictureOrder::Back() {
  if (FPictureNames.empty() || FKind == TKind::Plain) return false;
  const std::optional<int64_t> position = ComingPosition(FShownPosition - 1, -1);
  if (!position) return false;
  // FShownPosition waits for Advance, so a second Back before the load starts from the same place
  // and does not go further back.
  FNextPosition = *position;
  return true;
}

int TPictureOrder::NextIndex() const {
  if (FKind == TKind::Plain || FPictureNames.empty()) return FIndex;
  return IndexAt(FNextPosition);
}

}  // namespace vemlo
