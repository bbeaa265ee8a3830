/*
 * Pairs each operation with the wire kinds of its answer and arguments, derived from its declared
 * C++ types.
 */
#include "SpiritOperations.h"

const std::vector<SpiritOperationInfo>& spiritOperations() {
    static const std::vector<SpiritOperationInfo> table{
#define KIWA_SPIRIT_INFO(name, number, result, params, names, when, rules, listing)            \
    {spirit::operation(spirit::Op::name), number, QStringLiteral(#name), wireTypeOf<result>(), \
     FunctionTraits<SpiritSignature<spirit::Op::name>::Function>::argumentTypes()},
        KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_INFO)
#undef KIWA_SPIRIT_INFO
    };
    return table;
}

const SpiritOperationInfo* findSpiritOperation(DispId number) {
    const spirit::Operation* operation = spirit::findOperation(number);
    // Both tables expand the same list in the same order, so an index from one fits the other.
    return operation ? &spiritOperations()[spirit::operationIndex(*operation)] : nullptr;
}
