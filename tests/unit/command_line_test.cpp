// The command line: the grey switch in either place and the name to load.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

TEST(CommandLine, TableOfArgumentForms) {
  struct Case {
    std::vector<std::string> arguments;
    bool grey;
    std::optional<std::string> name;
  };
  // A switch counts in the first or second place but not in the third, as "phone", "books", "/M"
  // shows. A name that begins with a slash stands while the switch is absent, so "/X" alone is a
  // name, yet "/X", "/M" gives none. "/Mono" turns grey on as well, so letters after the M do not
  // matter.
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
    const app::CommandLine result = app::parseCommandLine(c.arguments);
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    EXPECT_EQ(result.greySwitch, c.grey) << shown;
    EXPECT_EQ(result.name, c.name) << shown;
  }
}

TEST(CommandLine, HostPathWithADirectoryNamesDriveC) {
  const auto split = app::splitHostPath("/home/ann/cards/phone.edk");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->directory, "/home/ann/cards");
  EXPECT_EQ(split->name, "phone.edk");
  EXPECT_EQ(app::splitHostPath("cards/phone")->directory, "cards");
  // A bare name has no directory to split off, so the result is empty and nothing is mapped.
  EXPECT_FALSE(app::splitHostPath("phone"));
  EXPECT_FALSE(app::splitHostPath("/X"));  // a DOS-style name, not a host path
}

}  // namespace
