// Module states put back to their start by the one reset.
#include <gtest/gtest.h>

#include <string>

#include "cardfile/current_file.h"
#include "console/screen.h"
#include "platform/module_state.h"

namespace {

struct CounterState {
  int count = 7;
  std::string text = "start";
};

CounterState counter;
// Must stay below counter: objects in one source file are constructed in order, so the state
// registered here already holds 7 and "start".
const platform::StartState<CounterState> counterStart(counter);

TEST(ModuleState, TheResetPutsEveryRegisteredStateBackToItsStart) {
  counter = {42, "changed"};
  // A state registered elsewhere must go back with the same call.
  console::screen.promptRow = 5;
  platform::resetModuleStates();
  EXPECT_EQ(counter.count, 7);
  EXPECT_EQ(counter.text, "start");
  EXPECT_EQ(console::screen.promptRow, 0);
  EXPECT_FALSE(cardfile::cardFile.loaded);
}

}  // namespace
