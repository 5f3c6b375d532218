// E-mail addresses found in a line, wherever they stand.
#include "exchange/mail_addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MailAddresses, AreFoundInTheirPlaceAndNothingElse) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"anna@example.org", {"anna@example.org"}},
      {"Mail: <a.weiss+cards@mail.example.com>", {"a.weiss+cards@mail.example.com"}},
      {"work a@b.org, home c_d@e-f.example.net.", {"a@b.org", "c_d@e-f.example.net"}},
      {"(x@y.io)", {"x@y.io"}},
      {".lead@example.org", {"lead@example.org"}},
      {"no address here", {}},
      {"user@localhost", {}},       // a domain of one label
      {"@example.org", {}},         // no local part
      {"a@-x.org b@x-.org", {}},    // a label with a hyphen at an end
      {"a@x..org", {}},             // an empty label
      {"a.@x.org", {}},             // a local part that ends in a dot
      {"a@@x.org", {}},
      {"one@x.org@two", {"one@x.org"}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<std::string> found;
    for (const std::string_view address : exchange::mailAddressesIn(text)) found.emplace_back(address);
    EXPECT_EQ(found, expected) << text;
  }
}

}  // namespace
