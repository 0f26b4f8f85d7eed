// What every harness shares: the libFuzzer entry point, a scratch file for the readers that
// take a path, and a check that stops the run with the input kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// A file of this process (in /dev/shm where there is one) named with the suffix, holding
// exactly the bytes; the same name on every call, so nothing piles up. Paths are UTF-8.
std::string ScratchFile(const char* suffix, std::span<const std::uint8_t> bytes);
// A path for output of this process, removed first.
std::string ScratchOutput(const char* suffix);
// Removes the file if it is there.
void RemoveScratch(const std::string& path);
// The path percent-encoded as in a file:// URI: every byte but the unreserved ones and '/'
// escaped (escapeAll: every byte but '/'), with upper- or lower-case hex digits.
std::string PercentEncoded(const std::string& path, bool escapeAll = false, bool lowerHex = false);

}  // namespace fuzz

// A broken promise of the code under test: print and abort, so the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
