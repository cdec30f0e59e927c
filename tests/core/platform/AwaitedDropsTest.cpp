/*
 * Drives AwaitedDrops through scripts of drag events and window replies, and checks which drop
 * each reply, called a word, is matched to. RunSteps turns each Step into a call: Begin, Answered,
 * Sent, Ended and Forget directly, Sent followed by Dropped for a drop, and Finished for a word.
 * Drops are recorded by name as they are made, so a later word can check that Finished returned
 * that same drop and that it no longer waits. Each case's name states the rule that its script
 * exercises.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/AwaitedDrops.h"

using namespace skein;

namespace {

// What happens to the drags and the windows, in turn, and what each step must give.
struct Step {
  // Only the fields that a kind uses are read: window for Over and Word, moved for Word, drop for
  // Drop, Word and Forget, and early for Drop.
  enum class Kind { Drag, Over, Release, Drop, Cancel, Word, Forget } kind;
  uint32_t window = 0;
  bool moved = false;
  std::string drop;  // Drop: the name of the drop it makes ("" none); Word: of the drop it answers ("" none)
  std::optional<bool> early = std::nullopt;  // Drop: its word, come before the drag ended
};
// Drag, Over, Cancel and Forget leave the fields they do not use at their defaults.
Step Drag() { return {Step::Kind::Drag, 0, false, ""}; }
Step Over(uint32_t window) { return {Step::Kind::Over, window, false, ""}; }
// The button let go: the toolkit sends the drop to the window that answered last; the drag
// ends a little later (Drop, which lets go of the button first where no Release came).
Step Release() { return {Step::Kind::Release, 0, false, ""}; }
Step Drop(std::string name, std::optional<bool> early = std::nullopt) {
  return {Step::Kind::Drop, 0, false, std::move(name), early};
}
Step Cancel() { return {Step::Kind::Cancel, 0, false, ""}; }
// An empty name means the word is expected to answer no drop.
Step Word(uint32_t window, bool moved, std::string answers) { return {Step::Kind::Word, window, moved, std::move(answers)}; }
Step Forget(std::string name) { return {Step::Kind::Forget, 0, false, std::move(name)}; }

void RunSteps(const std::vector<Step>& steps) {
  // Each script starts from a new AwaitedDrops, so no state carries over between cases.
  AwaitedDrops drops;
  // The drops made, by script name; made.at throws if a script names a drop that it never made.
  std::map<std::string, AwaitedDrops::Drop> made;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const Step& s = steps[i];
    switch (s.kind) {
      case Step::Kind::Drag: drops.Begin(); break;
      case Step::Kind::Over: drops.Answered(s.window); break;
      case Step::Kind::Release: drops.Sent(); break;
      case Step::Kind::Cancel: drops.Ended(); break;
      case Step::Kind::Forget: drops.Forget(made.at(s.drop)); break;
      case Step::Kind::Drop: {
        // A Drop after a Release therefore calls Sent a second time.
        drops.Sent();
        const std::optional<AwaitedDrops::Ending> ending = drops.Dropped();
        // A drop is expected exactly when the script names one; a failed ASSERT ends only this
        // RunSteps call.
        ASSERT_EQ(ending.has_value(), !s.drop.empty());
        if (!ending) break;
        made[s.drop] = ending->drop;
        // moved holds a value only when a word arrived between the send and the drag's end; that
        // drop then no longer waits.
        EXPECT_EQ(ending->moved, s.early);
        EXPECT_EQ(drops.Waits(ending->drop), !s.early.has_value());
        break;
      }
      case Step::Kind::Word: {
        // The window and its moved flag are passed in; a returned word must carry that same flag.
        const std::optional<AwaitedDrops::Word> word = drops.Finished(s.window, s.moved);
        ASSERT_EQ(word.has_value(), !s.drop.empty());
        if (!word) break;
        EXPECT_EQ(word->drop, made.at(s.drop));
        EXPECT_EQ(word->moved, s.moved);
        // Once answered the drop stops waiting, so a second word from that window returns nothing.
        EXPECT_FALSE(drops.Waits(word->drop));
        break;
      }
    }
  }
}

// Worked through "a drag over another window": A lands on 7, the next drag answers only on 8, so
// 7's word still finds A and B waits on 8.
TEST(AwaitedDrops, AWordAnswersOnlyTheLatestDropOnItsWindow) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a window's word answers the drop on it, once",
       {Drag(), Over(7), Drop("A"), Word(7, true, "A"), Word(7, true, "")}},
      {"each window's word answers the drop on it",
       {Drag(), Over(7), Drop("A"), Drag(), Over(8), Drop("B"), Word(8, false, "B"), Word(9, true, ""),
        Word(7, true, "A")}},
      {"a drop that never had its word, given up by the next drop there",
       {Drag(), Over(7), Drop("A"), Drag(), Over(7), Drop("B"), Word(7, true, "B"), Word(7, true, "")}},
      {"refused, then moved, on a window given up",
       {Drag(), Over(7), Drop("A"), Drag(), Over(7), Drop("B"), Word(7, false, "B"), Drag(), Over(7), Drop("C"),
        Word(7, true, "C")}},
      {"the given-up drop's word while the next drag is over its window",
       {Drag(), Over(7), Drop("A"), Drag(), Over(7), Word(7, true, ""), Drop("B"), Word(7, true, "B")}},
      {"a drag that only passed over the window gives its drop up",
       {Drag(), Over(7), Drop("A"), Drag(), Over(7), Over(8), Drop("B"), Word(7, true, ""), Word(8, true, "B")}},
      {"a drag that passed over the window and was given up itself",
       {Drag(), Over(7), Drop("A"), Drag(), Over(7), Cancel(), Word(7, true, "")}},
      {"a drag over another window leaves the drop waiting",
       {Drag(), Over(7), Drop("A"), Drag(), Over(8), Word(7, true, "A"), Drop("B"), Word(8, false, "B")}},
      {"a word after the drop was sent, before the drag ended",
       {Drag(), Over(7), Release(), Word(7, true, ""), Drop("A", true), Word(7, true, "")}},
      {"a word before the drag ended, from a window it left",
       {Drag(), Over(7), Word(7, true, ""), Over(8), Drop("A"), Word(8, false, "A")}},
      {"a drop that the toolkit let go", {Drag(), Over(7), Drop("A"), Forget("A"), Word(7, true, "")}},
      {"a drag that no window answered", {Drag(), Drop(""), Word(7, true, "")}},
      {"a window's answer with no drag running", {Drag(), Over(7), Drop("A"), Over(7), Word(7, true, "A")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunSteps(c.steps);
  }
}

// A window may send its word when no drop waits for it, or send it twice. Only its first word
// after a drop was sent to it is that drop's.
TEST(AwaitedDrops, OnlyTheFirstWordAfterTheDropWasSentAnswersIt) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a word before the drop, refused at it",
       {Drag(), Over(7), Word(7, true, ""), Drop("A"), Word(7, false, "A")}},
      {"the word on a drop again as the next drag hovers there, refused at its drop",
       {Drag(), Over(7), Drop("A"), Word(7, true, "A"), Drag(), Over(7), Word(7, true, ""), Drop("B"),
        Word(7, false, "B")}},
      {"two given-up drops' words as a third drag hovers there, none at its drop",
       {Drag(), Over(7), Drop("A"), Drag(), Over(7), Drop("B"), Drag(), Over(7), Word(7, true, ""), Word(7, true, ""),
        Drop("C"), Word(7, false, "C")}},
      {"two words after the drop was sent, before the drag ended",
       {Drag(), Over(7), Release(), Word(7, true, ""), Word(7, false, ""), Drop("A", true), Word(7, false, "")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunSteps(c.steps);
  }
}

}  // namespace
