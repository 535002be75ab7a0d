// Vorl::CurrencyFormatter: one row of a number-abbreviation table for Vorl::String::toCurrency
// ("1.50K", "2.00M"). A row applies to values below maxValue and writes its output as suffix.
#pragma once

#include <string>
#include <vector>

namespace Vorl {

struct CurrencyFormatter {
    double maxValue = 0.0;
    std::string output;

    // The table used by the game: (1e3, " "), (1e6, "K"), (1e9, "M"), (1e12, "B").
    // Built on first use and kept for the run; reading it is safe from any thread.
    static const std::vector<CurrencyFormatter>& Standard();
};

} // namespace Vorl
