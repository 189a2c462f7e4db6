/*
 * Pins the effect table and its name lookup to fixed values. Entry 0 has the name Custom but no
 * procedure, so the procedure check starts at 1 while the pixel flag is checked from 0 on. Names
 * are compared letter by letter against the table's own spellings, and the lookup has to go back
 * from those same spellings to a style number.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "effects/EffectTable.h"

namespace vemlo {
namespace {

TEST(EffectTable, EveryStyleHasAProcedureAndTheListedName) {
  const std::pair<int, const char*> samples[] = {
      {1, "Expand from right"},        {18, "Expand from bottom"},
      {33, "Expand from bottom"},      {34, "Expand in from top"},
      {76, "Unven shred from bottom"}, {116, "Starburst clockwise from center"},
      {134, "Push and sqeeze down"},   {145, "Rectangles apear from left and disapear to right"},
      {150, "Rotational star"},
  };
  for (const auto& [style, name] : samples) EXPECT_EQ(StyleName(style), name) << style;
  EXPECT_EQ(StyleName(0), "Custom");
  EXPECT_EQ(EffectTable[0].Proc, nullptr);
  // Sets drop duplicates, so their sizes count distinct entries; std::string makes that a
  // comparison of texts.
  std::set<std::string> names;
  std::set<TEffectDrawProc> procs;
  for (int style = 1; style <= EffectCount; ++style) {
    ASSERT_NE(EffectTable[size_t(style)].Proc, nullptr) << style;
    names.insert(EffectTable[size_t(style)].Name);
    procs.insert(EffectTable[size_t(style)].Proc);
  }
  EXPECT_EQ(names.size(), 148u);  // styles 33 and 34 repeat two names
  EXPECT_EQ(procs.size(), 150u);  // but every style draws with its own procedure
}

TEST(EffectTable, OnlyFadeAndThePivotsWorkOn32BitPixels) {
  for (int style = 0; style <= EffectCount; ++style)
    EXPECT_EQ(EffectTable[size_t(style)].Uses32BitPixels, style >= 118 && style <= 122)
        << style << " " << EffectTable[size_t(style)].Name;
}

TEST(StyleOfName, FirstMatchInTableOrderWithoutRegardToCase) {
  // Style 0 is a valid answer, so a text without a match has to give nullopt and not 0.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"Custom", 0},
      {"cUSTOM", 0},
      {"Expand from right", 1},
      {"EXPAND FROM RIGHT", 1},
      {"Expand from bottom", 18},  // never 33
      {"expand FROM bottom", 18},
      {"Expand in from top", 25},  // never 34
      {"Rotational star", 150},
      {"Unven shred from bottom", 76},
      {"Uneven shred from bottom", std::nullopt},
      {"Expand from right ", std::nullopt},  // a trailing blank matches nothing
      {"", std::nullopt},
  };
  for (const auto& [text, style] : cases) EXPECT_EQ(StyleOfName(text), style) << text;
}

}  // namespace
}  // namespace vemlo
