// Vorl::CurrencyFormatter: the cached standard table.
#include "Vorl/CurrencyFormatter.h"

namespace Vorl {

const std::vector<CurrencyFormatter>& CurrencyFormatter::Standard() {
    static const std::vector<CurrencyFormatter> table{
        {1000.0, " "}, {1000000.0, "K"}, {1000000000.0, "M"}, {1000000000000.0, "B"}};
    return table;
}

} // namespace Vorl
