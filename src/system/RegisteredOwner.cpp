/*
 * Answers from a test's replacement source while one is set, otherwise from the system.
 */
#include "RegisteredOwner.h"

namespace {

OwnerSource source = nullptr;

} // namespace

std::optional<QString> RegisteredOwner()
{
    return source ? source() : SystemRegisteredOwner();
}

void SetRegisteredOwnerSource(OwnerSource replacement)
{
    source = replacement;
}
