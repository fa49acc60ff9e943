#pragma once

#include <cstdio>
#include <cstdlib>

// An oracle that fails names itself, the condition and its line, and stops the fuzzer,
// which keeps the input as a finding.
#define Require(condition)                                                          \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "oracle failed at line %d: %s\n", __LINE__, #condition); \
      std::abort();                                                                 \
    }                                                                               \
  } while (false)
