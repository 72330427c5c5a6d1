// Test helper: a call made while the process may write no file past a few bytes, so that a write fails part way as
// on a full disk, whoever runs the test.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <optional>

namespace kestrel_test {

// The result of `call` made while no file may grow past `bytes` (a write past it fails instead of ending the
// process); none when the limit cannot be set. The limit and the signal's handling are as before afterwards.
template <class Call>
auto withFileSizeLimit(rlim_t bytes, Call call) -> std::optional<decltype(call())> {
    rlimit old{};
    if (getrlimit(RLIMIT_FSIZE, &old) != 0) return std::nullopt;
    rlimit small = old;
    small.rlim_cur = bytes;
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    std::optional<decltype(call())> result;
    if (setrlimit(RLIMIT_FSIZE, &small) == 0) {
        result = call();
        setrlimit(RLIMIT_FSIZE, &old);
    }
    std::signal(SIGXFSZ, oldSignal);
    return result;
}

}  // namespace kestrel_test
