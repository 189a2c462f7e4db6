// What the slideshow shows next, without a window: a table of picture
// counts, damaged pictures, orders and directions, driven as the slideshow
// drives it (the next picture loaded or failed, then its transition
// started).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/PictureOrder.h"

namespace vemlo {
namespace {

using TKind = TPictureOrder::TKind;

const char* KindName(TKind kind) {
  return kind == TKind::Plain ? "plain" : kind == TKind::Round ? "round" : "shuffled";
}

// Pictures "a", "b", ... of which those in damaged fail to load.
struct TShow {
  TShow(int count, const std::string& damaged, TKind kind, uint64_t seed)
      : Order(kind, seed), Damaged(damaged) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(std::string(1, char('a' + i)));
    Order.SetNames(names);
  }
  // One step of the show, as a tick takes it: the next picture loads and its
  // transition starts, or none is left and a transition starts with no name
  // (the picture shown stays), or it fails and is reported. The first
  // picture's transition starts as the window shows, without telling the
  // order. Returns the name shown, empty when none.
  std::string Step() {
    const std::string name = Order.Peek();
    if (!name.empty() && Damaged.find(name[0]) != std::string::npos) {
      ++Reports[name];
      Order.MarkFailed(name);
      return {};
    }
    if (!name.empty()) Order.Advance();
    if (!First) Order.Started(name);
    First = false;
    return name;
  }
  // The pictures shown in so many steps, failures left out.
  std::vector<std::string> Run(int steps) {
    std::vector<std::string> shown;
    for (int i = 0; i < steps; ++i)
      if (const std::string name = Step(); !name.empty()) shown.push_back(name);
    return shown;
  }

  TPictureOrder Order;
  std::string Damaged;
  std::map<std::string, int> Reports;
  bool First = true;
};

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += n;
  return s;
}

TEST(PictureOrder, TheTableOfCountsDamagedPicturesOrdersAndDirections) {
  struct TCase {
    int Count;
    std::string Damaged;
    TKind Kind;
    // The first pictures shown forwards; for a shuffled order, empty: it
    // follows from the seed.
    std::string Forward;
  };
  const TCase cases[] = {
      // Plain: the index moves on past the name started before the one just
      // loaded, so that two pictures go in pairs after the first.
      {1, "", TKind::Plain, "aaaaaa"},
      {2, "", TKind::Plain, "abaabbaabbaa"},
      {3, "", TKind::Plain, "abcabcabc"},
      {5, "", TKind::Plain, "abcdeabcde"},
      {3, "a", TKind::Plain, "bcbcbc"},
      {3, "b", TKind::Plain, "acacac"},
      {4, "c", TKind::Plain, "abdabdabd"},
      {3, "bc", TKind::Plain, "aaaa"},
      {2, "b", TKind::Plain, "aaaa"},  // every other tick: the one left was the one last started
      {2, "ab", TKind::Plain, ""},
      // Round: the list's order, none passed over but those that failed.
      {1, "", TKind::Round, "aaaaaa"},
      {2, "", TKind::Round, "ababab"},
      {3, "b", TKind::Round, "acacac"},
      {4, "c", TKind::Round, "abdabdabd"},
      {3, "bc", TKind::Round, "aaaa"},
      {2, "ab", TKind::Round, ""},
      // Shuffled.
      {1, "", TKind::Shuffled, "aaaaaa"},
      {2, "", TKind::Shuffled, ""},
      {3, "", TKind::Shuffled, ""},
      {3, "a", TKind::Shuffled, ""},
      {3, "c", TKind::Shuffled, ""},
      {4, "bd", TKind::Shuffled, ""},
      {6, "c", TKind::Shuffled, ""},
      {3, "bc", TKind::Shuffled, "aaaa"},
      {3, "abc", TKind::Shuffled, ""},
  };
  constexpr int Steps = 40;
  for (const TCase& c : cases) {
    for (uint64_t seed = 0; seed < (c.Kind == TKind::Shuffled ? 40u : 1u); ++seed) {
      SCOPED_TRACE(std::to_string(c.Count) + " pictures, damaged \"" + c.Damaged + "\", " +
                   KindName(c.Kind) + ", seed " + std::to_string(seed));
      TShow show(c.Count, c.Damaged, c.Kind, seed);
      const std::vector<std::string> forward = show.Run(Steps);
      std::set<std::string> loadable;
      for (int i = 0; i < c.Count; ++i)
        if (c.Damaged.find(char('a' + i)) == std::string::npos)
          loadable.insert(std::string(1, char('a' + i)));

      if (!c.Forward.empty() || loadable.empty()) {
        EXPECT_EQ(Joined(forward).substr(0, c.Forward.size()), c.Forward);
      }
      // Each damaged picture is tried once, reported, and passed over.
      for (const char d : c.Damaged) EXPECT_EQ(show.Reports[std::string(1, d)], 1) << d;
      for (const std::string& name : forward) EXPECT_TRUE(loadable.count(name)) << name;
      // Every picture that loads comes, and by positions never the same
      // twice in a row while there is another.
      EXPECT_EQ(std::set<std::string>(forward.begin(), forward.end()), loadable);
      for (size_t i = 1; c.Kind != TKind::Plain && loadable.size() >= 2 && i < forward.size(); ++i)
        ASSERT_NE(forward[i], forward[i - 1]) << "at " << i << ": " << Joined(forward);

      // Backwards: back through the pictures shown, as far as the first of a
      // shuffled show; a plain order has no way back.
      std::vector<std::string> backward;
      while (backward.size() < forward.size() && show.Order.Back()) {
        const std::string name = show.Step();
        ASSERT_FALSE(name.empty());
        backward.push_back(name);
      }
      if (c.Kind == TKind::Plain || forward.empty()) {
        EXPECT_TRUE(backward.empty());
        continue;
      }
      const std::vector<std::string> expected(forward.rbegin() + 1, forward.rend());
      if (c.Kind == TKind::Round) {
        EXPECT_EQ(backward.size(), forward.size());  // on round the list's end
        backward.resize(std::min(backward.size(), expected.size()));
      }
      EXPECT_EQ(Joined(backward), Joined(expected));
      if (c.Kind == TKind::Shuffled) {
        EXPECT_FALSE(show.Order.Back());  // at the first
        // And forwards again through the same pictures.
        EXPECT_EQ(Joined(show.Run(Steps / 2)).substr(0, 4),
                  Joined(forward).substr(1, std::min<size_t>(4, forward.size() - 1)));
      }
    }
  }
}

TEST(PictureOrder, APeekIsWhatTheNextLoadTakes) {
  // The read-ahead reads what Peek gives; the load that follows takes it.
  for (const TKind kind : {TKind::Plain, TKind::Round, TKind::Shuffled}) {
    SCOPED_TRACE(KindName(kind));
    TShow show(4, "b", kind, 7);
    for (int i = 0; i < 20; ++i) {
      const std::string peeked = show.Order.Peek();
      EXPECT_EQ(show.Order.Peek(), peeked);  // asking again changes nothing
      const std::string shown = show.Step();
      if (!shown.empty()) {
        EXPECT_EQ(shown, peeked) << i;
      }
    }
  }
}

TEST(PictureOrder, ANewListStartsAgainWithNoneFailed) {
  TShow show(3, "a", TKind::Plain, 0);
  EXPECT_EQ(Joined(show.Run(3)), "bc");
  EXPECT_TRUE(show.Order.Failed("a"));
  show.Order.SetNames({"a", "x"});
  EXPECT_FALSE(show.Order.Failed("a"));
  EXPECT_EQ(show.Order.NextIndex(), 0);
  EXPECT_EQ(show.Order.Peek(), "a");
}

}  // namespace
}  // namespace vemlo
