// The command line: the grey switch in either place and the name to load.
#include <gtest/gtest.h>

#include "shell/app.h"

namespace {

TEST(CommandLine, TableOfArgumentForms) {
  struct Case {
    std::vector<std::string> arguments;
    bool grey;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {{}, false, std::nullopt},
      {{"/M"}, true, std::nullopt},
      {{"/m"}, true, std::nullopt},
      {{"phone"}, false, "phone"},
      {{"/X"}, false, "/X"},
      {{"phone", "/M"}, true, "phone"},
      {{"/M", "phone"}, true, "phone"},
      {{"/m", "/X"}, true, std::nullopt},
      {{"/M", "/M"}, true, std::nullopt},
      {{"/X", "/M"}, true, std::nullopt},
      {{"phone", "books"}, false, "phone"},
      {{"/X", "books"}, false, "/X"},
      {{"phone", "books", "/M"}, false, "phone"},
      {{"/Mono"}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    const shell::CommandLine result = shell::parseCommandLine(c.arguments);
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    EXPECT_EQ(result.greySwitch, c.grey) << shown;
    EXPECT_EQ(result.name, c.name) << shown;
  }
}

TEST(CommandLine, HostPathWithADirectoryNamesDriveC) {
  const auto split = shell::splitHostPath("/home/ann/cards/phone.edk");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->directory, "/home/ann/cards");
  EXPECT_EQ(split->name, "phone.edk");
  EXPECT_EQ(shell::splitHostPath("cards/phone")->directory, "cards");
  EXPECT_FALSE(shell::splitHostPath("phone"));
  EXPECT_FALSE(shell::splitHostPath("/X"));  // a DOS-style name, not a host path
}

}  // namespace
