// The keys of the toolkit's pools: each member's name is the `key` of a pool in the "Pool"
// settings asset (Assets/Resources/Pool.json). A C++ enumeration carries no names, so a member is
// a named constant of this small type, declared next to the pool it names:
//     inline constexpr Vorl::PoolList Sparks{"Sparks"};
// The shipped settings hold no pools yet, so there are no members.
#pragma once

#include <string_view>

namespace Vorl {

class PoolList {
public:
    constexpr explicit PoolList(std::string_view name) : _name(name) {}
    constexpr std::string_view Name() const { return _name; }
    friend constexpr bool operator==(PoolList, PoolList) = default;

private:
    std::string_view _name;
};

} // namespace Vorl
