#include "SpiritOperations.h"

#include <algorithm>

const std::vector<SpiritOperationInfo>& spiritOperations() {
    static const std::vector<SpiritOperationInfo> table{
#define KIWA_SPIRIT_INFO(name, number, result, params, names, when, rules, listing) \
    {number, QStringLiteral(#name), wireTypeOf<result>(),                           \
     FunctionTraits<SpiritSignature<spirit::Op::name>::Function>::argumentTypes()},
        KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_INFO)
#undef KIWA_SPIRIT_INFO
    };
    return table;
}

const SpiritOperationInfo* findSpiritOperation(DispId number) {
    const auto& table = spiritOperations();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [number](const auto& op) { return op.number == number; });
    return found == table.end() ? nullptr : &*found;
}
