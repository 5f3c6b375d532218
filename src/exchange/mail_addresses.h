// E-mail addresses in a line of text, wherever they stand: "anna@example.org",
// "<a.weiss@mail.example.com>", "mail a@b.org, c@d.org.".
#pragma once

#include <string_view>
#include <vector>

namespace exchange {

// The addresses in `text` in their order: a local part of the characters
// an address may hold, "@", and a domain of at least two labels of
// letters, digits and hyphens. Dots that end a sentence or start the text
// are not taken.
std::vector<std::string_view> mailAddressesIn(std::string_view text);

}  // namespace exchange
