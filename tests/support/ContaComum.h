#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace testing_support {

// The ordinary account ("nobody") the tests become to see what a user may not do: CI runs them as
// the superuser, whom file modes do not stop.
constexpr uid_t kContaComum = 65534;

// Makes this process (a test's child) that account, without supplementary groups. False when the
// system refuses (the test does not run as the superuser).
inline bool tornarContaComum()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kContaComum, kContaComum, kContaComum) == 0 &&
           ::setresuid(kContaComum, kContaComum, kContaComum) == 0;
}

} // namespace testing_support
