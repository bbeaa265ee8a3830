/*
 * Expands the operation list into one table, built on the first call, and answers lookups against
 * it. A second table maps member numbers to pointers into the first, which works because the first
 * is static and const. takesMotorList and argumentCount read an entry's rules.
 */
#include "BrickOperations.h"

#include <algorithm>

namespace spirit {

namespace {

constexpr bool Recorded = true;
constexpr bool Immediate = false;

#define KIWA_RULES(...) \
    { __VA_ARGS__ }

// Member numbers reach 85; a table indexed by number finds each operation at once.
constexpr std::size_t kNumberLimit = 128;

std::array<const Operation*, kNumberLimit> byNumber() {
    std::array<const Operation*, kNumberLimit> index{};
    for (const Operation& entry : operations()) {
        // Numbers without an operation keep their null pointer; at() throws for 128 or more.
        index.at(static_cast<std::size_t>(entry.op)) = &entry;
    }
    return index;
}

}  // namespace

const std::vector<Operation>& operations() {
    static const std::vector<Operation> table{
#define KIWA_SPIRIT_ROW(name, number, result, params, names, when, rules, listing) \
    {Op::name, #name, when, std::vector<ArgumentRule> KIWA_RULES rules, listing},
        KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_ROW)
#undef KIWA_SPIRIT_ROW
    };
    return table;
}

const Operation* findOperation(int number) {
    static const auto index = byNumber();
    if (number < 0 || static_cast<std::size_t>(number) >= index.size()) return nullptr;
    return index[static_cast<std::size_t>(number)];
}

std::size_t operationIndex(const Operation& operation) {
    // The reference must point into operations() itself; a copy's address gives no valid index.
    return static_cast<std::size_t>(&operation - operations().data());
}

const Operation& operation(Op op) {
    return *findOperation(static_cast<int>(op));
}

bool takesMotorList(Op op) {
    const auto& rules = operation(op).rules;
    return !rules.empty() && rules.front().kind == ArgumentRule::Kind::Motors;
}

int argumentCount(Op op) {
    const auto& rules = operation(op).rules;
    int count = 0;
    // IfBlockBegin has the rules source, number, source: 2 + 1 + 2 = 5 arguments.
    for (const ArgumentRule& rule : rules) count += rule.width();
    return count;
}

}  // namespace spirit
